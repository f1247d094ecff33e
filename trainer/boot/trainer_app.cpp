/*
 * Builds the trainer from the process's trainer state, message service and random sequence, and
 * wires its parts together. The main window's controller asks Companions for its needs, and
 * Companions passes each BootHooks request on to the trainer's members. The popup menu's actions
 * reach the controller through queued, guarded connections. Members are built in their declared
 * order, so companions_ exists before controller_ takes it, and agent_ exists before the menu, the
 * reading and the help key that use it.
 */
#include "trainer/boot/trainer_app.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/character/character.h"
#include "platform/character/qt_host.h"
#include "platform/messages/messages.h"
#include "trainer/about/about_box.h"
#include "trainer/agent/agent_controller.h"
#include "trainer/agent/agent_menu.h"
#include "trainer/boot/boot_window.h"
#include "trainer/core/guarded.h"
#include "trainer/core/trainer_state.h"
#include "trainer/dictation/tx_window.h"
#include "trainer/filter/filter_window.h"
#include "trainer/help/help_key.h"
#include "trainer/reading/read_aloud.h"
#include "trainer/readme/tmp_window.h"
#include "trainer/setjl/setjl_window.h"
#include "trainer/settings/settings.h"
#include "trainer/voiceset/voice_set_window.h"
#include "trainer/words/wave_cache.h"
#include "trainer/words/wave_progress_dialog.h"

namespace trainer {

// Holds a reference to the trainer, which owns it through companions_, so it never outlives the
// trainer.
class TrainerApp::Companions : public BootHooks {
public:
    Companions(TrainerApp& app, std::function<void()> endApplication)
        : app_(app), endApplication_(std::move(endApplication)) {}

    void LoadVoiceSet() override { app_.LoadVoiceSet(); }
    int FindVoiceIndex(const std::string& name, int fallback) override {
        return trainer::FindVoiceIndex(app_.CurrentVoices(), name, fallback);
    }
    void InitMenu(bool run) override { app_.agent_->InitMenu(run); }
    void MoveCharacterBesideWindow() override { app_.MoveCharacterBesideWindow(); }
    void HoldReading() override { app_.reading_->Hold(); }
    void ReadFromFirstWord() override { app_.reading_->StartOver(); }
    // Before the start-up has called LoadVoiceSet there is no speech window, and this request does
    // nothing.
    void ShowVoiceSet() override {
        if (app_.voiceSet_)
            app_.voiceSet_->ShowModal();
    }
    void ShowReadmeModeless() override { Tmp::Default().ShowModeless(app_.boot_.get()); }
    void ShowReadmeModal() override { Tmp::Default().ShowModal(app_.boot_.get()); }
    void ShowMainWindow() override {
        if (app_.boot_) {
            app_.boot_->show();
            app_.boot_->raise();
        }
    }
    void ShowFilter() override { filter::RunFilter(app_, app_.state_, app_.messages_, app_.boot_.get()); }
    void ShowDictation() override {
        dictation::RunDictation(app_, app_, app_.state_, app_.messages_, app_.random_, app_.boot_.get());
    }
    void ShowCharacterSettings() override { setjl::RunSetJl(app_, app_, app_.state_, app_.boot_.get()); }
    void ShowAbout() override { AboutBox::ShowModal(app_.random_, app_.boot_.get()); }
    void CloseMenu() override { app_.menu_->menu_xm()->hide(); }
    // Stops the reading timer so it no longer fires against the unloaded windows.
    void Unloaded() override {
        app_.reading_->Timer1().stop();
        app_.helpKey_->SetEnabled(false);  // the trainer's windows are gone
    }
    // False when the main window is already gone; otherwise asks it to close and reports true.
    bool CloseWindow() override {
        if (!app_.boot_)
            return false;
        app_.boot_->close();
        return true;
    }
    // A function given to the constructor takes over ending the application; with none, exit(0)
    // makes the running event loop return 0.
    void EndApplication() override {
        if (endApplication_)
            endApplication_();
        else
            QCoreApplication::exit(0);
    }
    bool SaveSettings(const BookSelection& lists) override {
        return trainer::SaveSettings(app_.state_, lists);
    }

private:
    TrainerApp& app_;
    std::function<void()> endApplication_;
};

// A null host falls back to a desktop QtHost on the mixer, and a null engine factory to espeak
// engines on mixer and speech. The progress-dialog factory reads boot_ only when it is called,
// because controller_ is built before boot_ exists.
TrainerApp::TrainerApp(audio::Mixer& mixer, speech::EspeakSessionHolder& speech,
                       std::unique_ptr<agent::Host> host, VoiceSetModel::EngineFactory voiceEngine,
                       std::function<void()> endApplication)
    : state_(State()),
      messages_(messages::Messages()),
      random_(vb::GlobalRandom()),
      companions_(std::make_unique<Companions>(*this, std::move(endApplication))),
      controller_(*this, *this, *companions_, state_, messages_,
                  [this] { return std::make_unique<WaveProgressDialog>(boot_.get()); }),
      voiceEngine_(voiceEngine ? std::move(voiceEngine) : EspeakEngines(mixer, speech)),
      host_(host ? std::move(host) : std::make_unique<agent::QtHost>(mixer)),
      dialog_(std::make_unique<QtFileDialog>()),
      agent_(std::make_unique<AgentController>(*host_, *dialog_, state_, messages_, random_)),
      menu_(std::make_unique<AgentPopupMenu>(*agent_)),
      reading_(std::make_unique<ReadAloud>(*agent_, static_cast<const VoiceSource&>(*this), state_, messages_,
                                           random_)),
      boot_(std::make_unique<Boot>(controller_)),
      helpKey_(std::make_unique<HelpKey>([this] { return agent_->HelpFile(); })) {
    agent_->SetWordWavPaths = [this] { SetWordWavPaths(state_); };
    reading_->ConnectMenu(*menu_);
    menu_->InstallRightClickHook(boot_.get());
    WireMenu();
}

// Stops the reading timer before anything is torn down, then destroys the main window while the
// agent still exists, then unloads the character and drops the speech window. The remaining
// members then go in reverse declaration order.
TrainerApp::~TrainerApp() {
    reading_->Timer1().stop();
    boot_.reset();
    agent_->UnloadCharacter();
    voiceSet_.reset();
}

void TrainerApp::LoadVoiceSet() {
    // Replaces any earlier speech window with a fresh one on the engine factory, then loads its
    // model.
    voiceSet_ = std::make_unique<VoiceSetWindow>(voiceEngine_);
    voiceSet_->model().Load();
}

bool TrainerApp::Start() {
    // Shown first, so the character, which comes in at the end of the start-up, stands in front
    // of it even on a desktop that keeps no windows on top; and the learner sees the window while
    // the unit's wave files are made.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the frame on the primary screen's free area: a 400 x 300 frame on a 1920 x 1080
        // area at the origin gets the centre (959, 539) and the top-left (760, 390).
        QRect frame = boot_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        boot_->move(frame.topLeft());
    }
    boot_->show();
    // When the start-up finds nothing to study, the window is hidden again and the caller should
    // end the application.
    if (!boot_->Boot_Form_Load()) {
        boot_->hide();
        return false;
    }
    return true;
}

VoiceFace* TrainerApp::CurrentVoices() const {
    return voiceSet_ ? &voiceSet_->model() : nullptr;
}

agent::Character* TrainerApp::CurrentCharacter() const {
    return agent_ ? agent_->CurrentCharacter() : nullptr;
}

void TrainerApp::StopReadingTimer() {
    reading_->Timer1().stop();
}

void TrainerApp::ShowMainWindow() {
    boot_->show();
}

void TrainerApp::PlayAgentAnimation(std::string& name) {
    agent_->PlayAgentAnimation(name);
}

void TrainerApp::LoadAgentCharacter(int index, bool readSex) {
    agent_->LoadAgentCharacter(index, readSex);
}

void TrainerApp::SaveAgentSex(int index) {
    agent_->SaveAgentSex(index);
}

void TrainerApp::WireMenu() {
    AgentPopupMenu& m = *menu_;
    // Each action calls the given BootController handler on controller_, and Guarded turns
    // anything it throws into a message.
    auto on = [this](QAction* action, void (BootController::*handler)()) {
        // Queued, so the menu has closed before a window opens or the application ends.
        QObject::connect(
            action, &QAction::triggered, menu_.get(),
            [this, handler] { Guarded([this, handler] { (controller_.*handler)(); }); },
            Qt::QueuedConnection);
    };
    on(m.menu_closecd, &BootController::menu_closecd_Click);
    // Both close entries lead to the same handler.
    on(m.menu_closecd2, &BootController::menu_closecd_Click);
    on(m.menu_filter, &BootController::menu_filter_Click);
    on(m.menu_tx, &BootController::menu_tx_Click);
    on(m.menu_selbook, &BootController::menu_selbook_Click);
    on(m.menu_setvoice, &BootController::menu_setvoice_Click);
    on(m.menu_help, &BootController::menu_help_Click);
    on(m.menu_about, &BootController::menu_about_Click);
    on(m.menu_endapp, &BootController::menu_endapp_Click);
}

void TrainerApp::MoveCharacterBesideWindow() {
    // With no loaded character nothing moves; otherwise the character goes to the spot the popup
    // menu computes beside the main window.
    if (agent::Character* c = agent_->CurrentCharacter())
        c->MoveTo(AgentPopupMenu::AgentLeftOfForm(boot_.get()), AgentPopupMenu::AgentTopOfForm(boot_.get()));
}

}  // namespace trainer
