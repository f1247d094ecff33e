#pragma once
// The trainer for one run of the application: the main window and its controller, and the
// companions the main window wires together (the speech window, the character host with the
// character's menu and the reading timer, the dictation, the word filter, the character settings,
// the readme window, the about box). It lives as long as the process, so what must
// outlive the main window (the speech window, the readme window the battle borrows fonts from)
// stays when the main window closes for the battle.
#include <functional>
#include <memory>

#include "platform/basic/vb.h"
#include "platform/character/host.h"
#include "platform/messages/messages.h"
#include "trainer/boot/boot_controller.h"
#include "trainer/core/character_source.h"
#include "trainer/core/trainer_state.h"
#include "trainer/core/voice_source.h"
#include "trainer/dictation/dictation_host.h"
#include "trainer/setjl/setjl_host.h"
#include "trainer/voiceset/voice_set_model.h"

namespace audio {
class Mixer;
}

namespace speech {
class EspeakSessionHolder;
}

namespace trainer {

class AgentController;
class AgentPopupMenu;
class Boot;
class FileDialog;
class HelpKey;
class ReadAloud;
class VoiceSetWindow;

class TrainerApp : private CharacterSource,
                   public VoiceSource,
                   private dictation::DictationHost,
                   private setjl::SetJlHost {
public:
    // mixer and speech are the process's. With no host given, the character stands on the desktop
    // and plays its sounds through mixer, and with no voice engine given the speech window speaks
    // through espeak-ng and mixer; tests pass a recording host and a scripted engine. With no way
    // to end the application given, ending it leaves the event loop; tests record it.
    TrainerApp(audio::Mixer& mixer, speech::EspeakSessionHolder& speech,
               std::unique_ptr<agent::Host> host = nullptr,
               VoiceSetModel::EngineFactory voiceEngine = nullptr,
               std::function<void()> endApplication = nullptr);
    ~TrainerApp() override;
    TrainerApp(const TrainerApp&) = delete;
    TrainerApp& operator=(const TrainerApp&) = delete;

    // Runs the start-up and shows the main window. False when there is nothing to study and the
    // application should end.
    bool Start();

    BootController& Controller() { return controller_; }
    Boot& MainWindow() { return *boot_; }
    AgentController& Agent() { return *agent_; }
    AgentPopupMenu& AgentMenu() { return *menu_; }
    ReadAloud& Reading() { return *reading_; }
    // The speech window; nullptr until the start-up has loaded it.
    VoiceSetWindow* VoiceSet() { return voiceSet_.get(); }
    // The loaded speech window's voices (nullptr until the start-up has loaded it), for the
    // windows and the battle.
    VoiceFace* CurrentVoices() const override;
    // F1 in the trainer's windows: opens the help file the character's start-up set.
    HelpKey& Help() { return *helpKey_; }

private:
    // The character the agent has loaded, for the windows.
    agent::Character* CurrentCharacter() const override;
    // What the dictation asks of the main window and the character.
    void StopReadingTimer() override;
    void ShowMainWindow() override;
    void PlayAgentAnimation(std::string& name) override;
    // What the character settings ask of the character code.
    void LoadAgentCharacter(int index, bool readSex) override;
    void SaveAgentSex(int index) override;

    void LoadVoiceSet();
    void WireMenu();
    void MoveCharacterBesideWindow();

    // The process's one trainer state, message service and random sequence, looked up here once
    // and handed to every part that needs them.
    TrainerState& state_;
    messages::MessageService& messages_;
    vb::Random& random_;
    // What the main window asks of its companions, answered by this trainer.
    class Companions;
    std::unique_ptr<Companions> companions_;
    BootController controller_;
    VoiceSetModel::EngineFactory voiceEngine_;
    // Loaded hidden at start-up; stays for the battle, which renders its word files through it.
    std::unique_ptr<VoiceSetWindow> voiceSet_;
    std::unique_ptr<agent::Host> host_;
    std::unique_ptr<FileDialog> dialog_;
    std::unique_ptr<AgentController> agent_;
    std::unique_ptr<AgentPopupMenu> menu_;
    std::unique_ptr<ReadAloud> reading_;
    std::unique_ptr<Boot> boot_;
    std::unique_ptr<HelpKey> helpKey_;
};

}  // namespace trainer
