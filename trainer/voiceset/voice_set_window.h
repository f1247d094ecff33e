#pragma once
// The speech window `VoiceSet`: a thin Qt view over VoiceSetModel. One instance lives for the
// whole run; it is loaded hidden at start-up and shown modally on demand. Closing it unloads the
// model (the voice is released); any later use loads it again.
#include <QDialog>

#include <memory>
#include <string>

#include "trainer/voiceset/voice_set_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace audio {
class Mixer;
}

namespace speech {
class EspeakSessionHolder;
}

namespace trainer {

// Makes espeak-ng engines that speak through the process's mixer and speech session.
VoiceSetModel::EngineFactory EspeakEngines(audio::Mixer& mixer, speech::EspeakSessionHolder& speech);

class VoiceSetWindow : public QDialog, private VoiceSetHost {
    Q_OBJECT
public:
    // factory makes the engine the window speaks through (EspeakEngines for espeak-ng).
    explicit VoiceSetWindow(VoiceSetModel::EngineFactory factory, QWidget* parent = nullptr);
    ~VoiceSetWindow() override;

    VoiceSetModel& model() { return *model_; }
    // Loads the window if needed and shows it modally; returns when it is closed.
    void ShowModal();

    // The controls, by their names (for tests and the look of the window).
    QComboBox* VoiceCB = nullptr;
    QComboBox* AudioOutputCB = nullptr;
    QComboBox* FormatCB = nullptr;
    QPlainTextEdit* MainTxtBox = nullptr;
    QPlainTextEdit* DebugTxtBox = nullptr;
    QCheckBox* chkShowEvents = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkSpFlagAync = nullptr;
    QCheckBox* chkSpFlagPurgeBeforeSpeak = nullptr;
    QCheckBox* chkSpFlagIsFilename = nullptr;
    QCheckBox* chkSpFlagIsXML = nullptr;
    QCheckBox* chkSpFlagPersistXML = nullptr;
    QCheckBox* chkSpFlagNLPSpeakPunc = nullptr;
    QPushButton* SpeakBtn = nullptr;
    QPushButton* StopBtn = nullptr;
    QPushButton* PauseBtn = nullptr;
    QPushButton* SkipBtn = nullptr;
    QPushButton* ResetBtn = nullptr;
    QLineEdit* SkipTxtBox = nullptr;
    QToolButton* UpDownUp = nullptr;
    QToolButton* UpDownDown = nullptr;
    QSlider* RateSldr = nullptr;
    QSlider* VolumeSldr = nullptr;
    QMenu* menuFile = nullptr;
    QAction* menuFileOpenText = nullptr;
    QAction* menuFileSpeakWave = nullptr;
    QAction* menuFileSaveToWave = nullptr;
    QAction* menuFileExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // VoiceSetHost
    void ShowAdvice(const std::string& message) override;
    std::optional<std::string> AskOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileDialogRequest& request) override;
    void ShowFileSaved() override;
    void Changed(VoiceSetAspect aspect) override;
    void Unloaded() override;

    void BuildControls();
    void Connect();
    void Refresh(VoiceSetAspect aspect);
    void RefreshAll();
    void RefreshLog();
    void RefreshMainText();
    QCheckBox* Box(FlagBox box) const;
    template <typename F>
    void Guarded(F&& f);

    std::unique_ptr<VoiceSetModel> model_;
    std::string shownLog_;
    bool refreshing_ = false;
    bool typing_ = false;  // the main text box is handing the learner's edit to the model
};

// Creates the speech window with the engines of factory and loads it hidden; its owner hands its
// model to whoever speaks through it.
std::unique_ptr<VoiceSetWindow> LoadVoiceSet(VoiceSetModel::EngineFactory factory, QWidget* parent = nullptr);

}  // namespace trainer
