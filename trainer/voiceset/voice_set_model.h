#pragma once
// The speech window `VoiceSet` without its widgets: the one speech voice of the program, the
// voice, output and format lists, the speak flags, the speaking state, the log, the file menu and
// the public face other windows and the battle use (trainer::VoiceFace). The Qt window is a thin
// view over it; tests drive it directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/speech/speech_engine.h"
#include "trainer/core/voice_face.h"
#include "trainer/voiceset/voice_set_host.h"

namespace trainer {

// The check boxes of the "Speak Flags" frame.
enum class FlagBox { Async, PurgeBeforeSpeak, IsFilename, IsXML, PersistXML, NLPSpeakPunc };

struct VoiceSetButtons {
    bool speak = true;
    bool stop = false;
    bool pause = false;
    bool skip = false;
    bool menuOpenText = true;
    bool menuSpeakWave = true;
    bool menuSaveToWave = true;
    std::string pauseCaption = "暂停";
};

// The advice text for a speech engine that cannot be set up, with the error's description.
std::string SpeechAdviceMessage(const std::string& description);

class VoiceSetModel : public VoiceFace {
public:
    using EngineFactory = std::function<std::unique_ptr<speech::Engine>()>;

    // The factory makes the voice each time the window loads (it may throw SpeechError or return
    // nullptr when no engine can be had). The host must outlive the model.
    VoiceSetModel(EngineFactory factory, VoiceSetHost& host);
    ~VoiceSetModel() override;
    VoiceSetModel(const VoiceSetModel&) = delete;
    VoiceSetModel& operator=(const VoiceSetModel&) = delete;

    // Window lifecycle: Load is the start-up (it shows the advice window when the engine cannot
    // be set up); Unload releases the voice; any later use loads the window again.
    void Load();
    void Unload();
    bool IsLoaded() const { return loaded_; }
    void EnsureLoaded();

    // trainer::VoiceFace. SelectVoice throws std::out_of_range for an index outside the list
    // (-1 clears the selection).
    int VoiceCount() const override;
    std::string VoiceName(int index) const override;
    int SelectedVoice() const override;
    void SelectVoice(int index) override;
    void SetSpeakText(const std::string& text) override;
    void SpeakBtn_Click() override;
    void FileSaveToWave(const std::string& StrWord, const std::string& StrFile) override;

    // The controls.
    void SelectAudioOutput(int index);  // runs AudioOutputCB_Click
    void SelectFormat(int index);       // runs FormatCB_Click
    // Binds the voice to the chosen output. A device that cannot be opened, like one that goes
    // away later, is logged in one line, and the speech plays on the default output, the list's
    // first entry, which the list (listed afresh) then shows.
    void AudioOutputCB_Click();
    void FormatCB_Click();
    // The learner opens the output list: the devices are listed again (they are listed once at
    // start-up, not each time the voice is bound to its output). The chosen device keeps its
    // entry; one no longer listed is logged and the default output taken.
    void RefreshAudioOutputs();
    void SetRateSlider(int value);            // -10..10; runs the rate handler on a change
    void SetVolumeSlider(int value);          // 0..100
    void SetFlag(FlagBox box, bool checked);  // runs the box's handler on a change
    void SetShowEvents(bool checked);
    void SetMainText(const std::string& text);  // the learner's typing
    void SetSkipText(const std::string& text);
    void SkipSpin(int step);  // the spin buttons beside the skip count: +1 or -1
    void StopBtn_Click();
    void PauseBtn_Click();
    void SkipBtn_Click();
    void ResetBtn_Click();
    void menuFileOpenText_Click();
    void menuFileSaveToWave_Click();
    void menuFileSpeakWave_Click();
    void menuFileExit_Click();
    void Form_DblClick();

    // The speech SDK's sample folder; this platform has none.
    std::string GetDirectory() const { return ""; }
    // One log line: Text1 & Text2 & CR LF, after cutting the log's first 10240 characters once it
    // holds more than 64000.
    void AddDebugInfo(const std::string& text1, const std::string& text2);
    // A voice event (the engine delivers them here).
    void OnVoiceEvent(const speech::Event& e);

    // What the view shows.
    const std::vector<std::string>& voiceItems() const { return voiceItems_; }
    int voiceIndex() const { return voiceIndex_; }  // SelectedVoice() without loading
    const std::vector<std::string>& outputItems() const { return outputItems_; }
    bool outputEnabled() const { return outputEnabled_; }
    int outputIndex() const { return outputIndex_; }
    const std::vector<std::string>& formatItems() const { return formatItems_; }
    int formatCodeAt(int index) const;
    int formatIndex() const { return formatIndex_; }
    long speakFlags() const { return speakFlags_; }
    bool flag(FlagBox box) const { return flags_[static_cast<int>(box)]; }
    bool showEvents() const { return showEvents_; }
    const std::string& mainText() const { return mainText_; }
    long selStart() const { return selStart_; }
    long selLength() const { return selLength_; }
    const std::string& debugText() const { return debugText_; }
    size_t debugLength() const { return debugChars_; }  // in characters
    const std::string& skipText() const { return skipText_; }
    int rateSlider() const { return rate_; }
    int volumeSlider() const { return volume_; }
    bool isSpeaking() const { return isSpeaking_; }
    bool isPaused() const { return isPaused_; }
    const VoiceSetButtons& buttons() const { return buttons_; }
    // The voice (nullptr after a failed start-up or while unloaded).
    speech::Engine* Voice() const { return engine_.get(); }

private:
    void ResetToDesign();
    void SetVoiceIndex(int index);
    void VoiceCB_Click();
    void FillFormats();
    void SetButtonState(bool speaking, bool paused);
    void TakeAudioOutputs(const std::vector<std::string>& outputs);
    // The device the output list shows as chosen; empty for the default output or none.
    std::string ChosenDevice() const;
    // Lists the outputs afresh and binds the voice to the default output, the first entry.
    void UseDefaultOutput();
    // The engine has lost output (a device's name) for the reason given.
    void OnOutputLost(const std::string& output, const std::string& reason);
    void ShowEvent(const std::vector<std::string>& items);
    void HighlightWords(long pos, long length);
    void FlagChanged(FlagBox box);
    void RenderToFile(const std::string& text, const std::string& file, int flags);
    speech::Engine& RequireVoice();
    void Notify(VoiceSetAspect aspect) { host_.Changed(aspect); }

    EngineFactory factory_;
    VoiceSetHost& host_;
    std::unique_ptr<speech::Engine> engine_;
    bool loaded_ = false;

    std::vector<std::string> voiceItems_;
    int voiceIndex_ = -1;
    std::vector<std::string> outputItems_;
    int outputIndex_ = -1;
    bool outputEnabled_ = true;
    std::vector<std::string> formatItems_;
    std::vector<int> formatCodes_;
    int formatIndex_ = -1;

    long speakFlags_ = 0;
    bool flags_[6] = {};
    bool showEvents_ = false;
    std::string mainText_;
    long selStart_ = 0;
    long selLength_ = 0;
    std::string debugText_;
    size_t debugChars_ = 0;
    std::string skipText_;
    int rate_ = 0;
    int volume_ = 0;
    bool isSpeaking_ = false;
    bool isPaused_ = false;
    VoiceSetButtons buttons_;

    long lastStream_ = 0;            // the stream of the last Speak
    bool voiceChosenSince_ = false;  // a voice was chosen after that Speak
};

}  // namespace trainer
