#pragma once
// The main window "林间追风赛" without its widgets: the start-up of the whole trainer, the book,
// unit, screen-mode and stage choices, the hand-over to the battle and the confirmed exits. The
// Qt window mirrors it; tests drive it directly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages/messages.h"
#include "trainer/books/book_list.h"
#include "trainer/boot/boot_hooks.h"
#include "trainer/core/character_source.h"
#include "trainer/core/trainer_state.h"
#include "trainer/core/voice_source.h"
#include "trainer/words/word_loading.h"

namespace trainer {

inline constexpr const char* kBootTitle = "林间追风赛";
inline constexpr const char* kExitQuestion = "您确认退出本软件吗？";
inline constexpr const char* kEndAppQuestion = "您真的确认要退出程序吗？";
inline constexpr const char* kBadStageMessage = "关卡只能是 1、2 或 3，请重新选择关卡。";
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

// A battle screen mode offered in the resolution list.
struct ScreenMode {
    const char* Caption;
    int Width;
    int Height;
};
const std::vector<ScreenMode>& ScreenModes();

// The paths start-up takes from the program folder (given with its closing "/"): save.log, the
// character files, the marks folder, the help file and the laser's two waves.
void SetProgramPaths(TrainerState& state, const std::string& folder);

class BootController {
public:
    // The start-up fills state and the choices land in it; the learner is told and asked through
    // messages. progress shows the making of a unit's wave files (none when empty).
    BootController(const CharacterSource& character, const VoiceSource& voices, BootHooks& hooks,
                   TrainerState& state, messages::MessageService& messages, WaveProgressMaker progress = {});

    // The book, unit size and unit lists.
    BookSelection& Lists() { return lists_; }
    const BookSelection& Lists() const { return lists_; }

    // The resolution list: its rows and the selected row (-1 for none).
    const std::vector<std::string>& ResolutionRows() const { return resolutionRows_; }
    int ResolutionRow() const { return resolutionRow_; }
    void SetResolutionRow(int row);

    // The stage combo box: its items and its text (an item picked, or what the learner typed).
    const std::vector<std::string>& GateRows() const { return gateRows_; }
    const std::string& GateText() const { return gateText_; }
    void SetGateText(const std::string& text) { gateText_ = text; }

    // What the name and rank boxes show.
    const std::string& TxtUserName() const { return txtUserName_; }
    const std::string& TxtZw() const { return txtZw_; }

    // True once the hand-over to the battle has begun: closing then asks nothing.
    int16_t LeavingForGame = 0;

    // Start-up, in its fixed order. False when there is no word book to study (the learner has
    // been told and the application ends).
    bool Boot_Form_Load();

    // "确定选书": loads the chosen unit and points reading at it. Reading waits while the unit
    // loads and then starts at its first word.
    void CmdOk_Click();

    // The hand-over. The enter button takes the whole choice; the resolution list's double-click
    // and Enter start with the unit last loaded and the stage as it stands.
    void EnterProgramButton_Click();
    void ResolutionSelectionList_DblClick();
    void ResolutionSelectionList_KeyDown(int keyCode);
    void StartGame(int row);

    // The exits.
    enum class CloseAnswer { Cancel, Close, Ended };
    void Boot_Form_KeyDown(int keyCode);
    // Every attempt to close the window. Cancel: the window stays. Close: go on closing (then
    // Boot_Form_Unload). Ended: the application has been ended.
    CloseAnswer Boot_Form_QueryUnload();
    void Boot_Form_Unload();

    // The character's pop-up menu.
    void menu_closecd_Click();
    void menu_filter_Click();
    void menu_tx_Click();
    void menu_selbook_Click() {}
    void menu_setvoice_Click();
    void menu_help_Click();
    void menu_about_Click();
    void menu_endapp_Click();

    // The buttons of Frame2 besides the enter button.
    void Command1_Click();
    void Command2_Click();
    // "拾语灯塔": the character stops everything it is doing.
    void Label2_Click();

    // The stage the combo box's text gives, as the battle counts it (stage 1 is 0): the leading
    // number minus one, rounded half to even. Nothing when that is not a stage of the battle.
    static std::optional<int16_t> GameLevelOf(const std::string& gateText);

private:
    const CharacterSource& character_;
    const VoiceSource& voices_;
    BootHooks& hooks_;
    TrainerState& state_;
    messages::MessageService& messages_;
    WaveProgressMaker progress_;

    void Save();
    void End();
    void HideCharacter();
    void CloseMainWindow();
    std::optional<UnitChoice> ChosenUnit() const;

    BookSelection lists_;
    std::vector<std::string> resolutionRows_;
    int resolutionRow_ = -1;
    std::vector<std::string> gateRows_;
    std::string gateText_;
    std::string txtUserName_;
    std::string txtZw_;
    bool toldSettingsNotWritten_ = false;
};

}  // namespace trainer
