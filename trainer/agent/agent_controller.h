#pragma once
// The animated character as the trainer uses it: the list of character files and the character
// menu built from it, loading and switching the one character (always under the ID "JL"), adding
// a character file, the per-character male/female setting in save.log, animations, the
// character's click and command events, and the hide and stop items.
//
// Without a loaded character (no files, or a file that cannot be read) every call that would make
// the character act is a quiet no-op.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic/vb.h"
#include "platform/character/host.h"
#include "platform/messages/messages.h"
#include "trainer/core/character_source.h"
#include "trainer/core/trainer_state.h"

namespace trainer {

// The file-open dialog. Returns the chosen path, "" for an empty name, nothing when cancelled.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    // filter: "description|pattern[;pattern...]" pairs joined by "|"; "" for no filter.
    virtual std::optional<std::string> Open(const std::string& startFolder, const std::string& filter) = 0;
};

inline constexpr const char* kAgentId = "JL";

// The character files of state.AcsPath, added to state.AgentCharacters in the character menu's
// order, and the one in use (AgentIndex): the saved one (SavedAgentIndex) when it names one of
// them, else the first.
void ListAgentCharacters(TrainerState& state);

// Reads whether character index speaks with the male voice from section "sex" of save.log, under
// the character's name: 1 is male, anything else (or nothing) female.
void ReadAgentSexOf(TrainerState& state, int index);
inline constexpr const char* kAddCharacterCaption = "添加卡通人物……";

class AgentController : public agent::HostListener, public CharacterSource {
public:
    // The characters' list, the one in use and the help file live in state; the learner is told
    // and asked through messages; random picks animations and places.
    AgentController(agent::Host& host, FileDialog& dialog, TrainerState& state,
                    messages::MessageService& messages, vb::Random& random);
    ~AgentController() override;

    // Hooks the main window fills in.
    std::function<void()> SetWordWavPaths;        // refresh the unit's wave paths (male/female)
    std::function<void()> StartReading;           // "朗读单词": start reading aloud
    std::function<void(int x, int y)> PopupMenu;  // pop up the character's menu at a screen point
    // Current date and time as text ("SAYTIME"); unset: the system's short date and long time.
    std::function<std::string()> NowText;

    // Screen size in pixels, for "FLY".
    void SetScreenSize(int width, int height);

    // The shared folders searched for further character files, in order; the first that exists
    // is where the add dialog opens, else in HomeFolder.
    std::vector<std::string> SystemFolders;
    std::string HomeFolder;

    void InitMenu(bool bRun = false);
    void Menu_Acs_Click(int index);
    // Captions of the character menu: one per character, then the add item.
    std::vector<std::string> AcsMenuCaptions() const;
    void LoadAgentCharacter(int index, bool readSex);

    static std::string AcsDisplayName(const std::string& file, bool* isMale = nullptr);
    bool CharacterNameExists(const std::string& name) const;
    std::string AcsCopyTarget(const std::string& path) const;
    void ReadAgentSex(int index);
    void SaveAgentSex(int index);
    static int16_t BoolToInt(bool value) { return value ? 1 : 0; }
    static bool IntToBool(int16_t value) { return value == 1; }

    // Animations the random pick draws from and named animations are checked against: the loaded
    // character's own, apart from appearing, leaving and talking.
    std::vector<std::string> AgentAnimations;
    std::string RandomAnimationName();
    // Plays the named animation, or a random one for ""; name comes back trimmed and upper-cased.
    void PlayAgentAnimation(std::string& name);

    // A window's right edge and bottom edge on an 800 x 600 scale.
    static int AgentLeftOfForm(int left, int width, int screenWidth);
    static int AgentTopOfForm(int top, int height, int screenHeight);

    std::string ChooseFile(const std::string& kind, const std::string& start);
    // Where the add dialog opens: the first existing SystemFolders entry, else HomeFolder.
    std::string AddDialogFolder() const;

    void Agent1_Click(const std::string& id, int button, int shift, int x, int y);
    void Agent1_Command(const std::string& cmd);
    void menu_hide_Click();
    void Label2_Click();
    // "更换动画" brings a hidden character back.
    void ShowIfHidden();

    // The loaded character; nullptr while none is loaded.
    agent::Character* CurrentCharacter() const override { return character_; }
    // Unloads the character (the trainer ends).
    void UnloadCharacter();

    // The help file when it exists, "" otherwise.
    const std::string& HelpFile() const { return helpFile_; }

    // agent::HostListener
    void Click(const std::string& id, int button, int shift, int x, int y) override {
        Agent1_Click(id, button, shift, x, y);
    }
    void Command(const std::string& name) override { Agent1_Command(name); }

private:
    // Loads the file as "JL", places and shows it; false (with a message) when it cannot be read.
    bool LoadAndShow(const std::string& file);
    void RefreshWavPaths();

    agent::Host& host_;
    FileDialog& dialog_;
    TrainerState& state_;
    messages::MessageService& messages_;
    vb::Random& random_;
    int screenWidth_ = 800;
    int screenHeight_ = 600;
    std::string helpFile_;
    agent::Character* character_ = nullptr;
};

}  // namespace trainer
