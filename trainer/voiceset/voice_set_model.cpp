/*
 * Holds the state of a speech settings window without any Qt code: the voice, output and format
 * lists, the speak flags, the sliders, the main text and its selection, the log and the button
 * states. Every change is announced through Notify with the VoiceSetAspect it touches, and dialogs
 * and advice go through VoiceSetHost. Load resets to design values, builds the engine from the
 * factory, wires its event and output-lost sinks, fills the lists and applies defaults; if any
 * step throws, the engine is dropped and the advice message is shown. Public entry points call
 * EnsureLoaded, so using a closed model loads it again. Engine events come back through
 * OnVoiceEvent, which logs them, highlights spoken words and moves the buttons between speaking
 * and idle.
 */
#include "trainer/voiceset/voice_set_model.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"
#include "platform/files/read_file.h"
#include "platform/speech/wave_file.h"
#include "platform/speech/wave_format.h"
#include "platform/text/byte_order_mark.h"
#include "trainer/showmsg/show_msg_links.h"

namespace trainer {
namespace {

// The log lines and the initial text use CR LF, matching what the window converts to and from.
constexpr const char* kCrLf = "\r\n";
constexpr const char* kInitialText = "Long Long ago\r\n";
constexpr const char* kResetText = "Enter text you wish spoken here.";
constexpr const char* kNoOutput = "No audio ouput object available";
constexpr const char* kSetOutputError = "Set audio output error: ";
constexpr const char* kNoVoice = "no speech voice is available";
constexpr const char* kHighlightFailed =
    "Failed to high light words. This may be caused by too many charaters in the main text box.";
constexpr const char* kWaveFilter = "All Files (*.*)|*.*|Wave Files (*.wav)|*.wav";
constexpr const char* kTextFilter = "All Files (*.*)|*.*|Text, XML Files (*.txt;*.xml)|*.txt;*.xml";
// The log limit and cut are counted in characters (vb::Len), not bytes.
constexpr size_t kLogLimit = 64000;
constexpr size_t kLogCut = 10240;
// Used by both Load and ResetBtn_Click as the flag word before the boxes are ticked.
constexpr int kDefaultFlags = speech::kFlagsAsync | speech::kPurgeBeforeSpeak | speech::kIsXML;

// IsXML is mapped here, but FlagChanged handles it on its own because it also swaps the not-XML
// bit. A value outside the enum gives 0, which changes no bit.
int BitOf(FlagBox box) {
    switch (box) {
        case FlagBox::Async:
            return speech::kFlagsAsync;
        case FlagBox::PurgeBeforeSpeak:
            return speech::kPurgeBeforeSpeak;
        case FlagBox::IsFilename:
            return speech::kIsFilename;
        case FlagBox::IsXML:
            return speech::kIsXML;
        case FlagBox::PersistXML:
            return speech::kPersistXML;
        case FlagBox::NLPSpeakPunc:
            return speech::kNLPSpeakPunc;
    }
    return 0;
}

// For example, value true with flags 0b0100 and bit 0b0001 gives 0b0101; value false with flags
// 0b0101 gives 0b0100.
long SetSpeakFlag(bool value, long flags, long bit) {
    return value ? (flags | bit) : (flags & ~bit);
}

// The whole number a text box holds, as a Long conversion reads it: blanks around a number are
// allowed, a fraction is rounded half to even, anything else is a type mismatch.
long TextToLong(const std::string& text) {
    const std::string t = vb::Trim(text);
    double value = 0;
    // from_chars must consume the whole trimmed text. " 3 " parses to 3, while "3x" stops early
    // and counts as a type mismatch, as does an empty box.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw std::invalid_argument("Type mismatch");
    // Checked before the cast, so a value outside the 32-bit signed range throws Overflow instead
    // of wrapping.
    if (value > 2147483647.0 || value < -2147483648.0)
        throw std::out_of_range("Overflow");
    return static_cast<long>(vb::Round(value));
}

// A file name typed without an extension gets ".wav", as a save dialog with a filter gives it.
std::string WithWaveExtension(const std::string& name) {
    // "take" becomes "take.wav" and "take.txt" is kept. A name such as "dir.x/take" has no
    // extension of its own, so it also gets ".wav".
    return std::filesystem::path(name).extension().empty() ? name + ".wav" : name;
}

}  // namespace

// The fixed advice text, a blank line, the description, another blank line, then the help link.
// Form_DblClick passes an empty description.
std::string SpeechAdviceMessage(const std::string& description) {
    return std::string(
               "TTS语音程序初始化错误，您仍可以运行本软件，但是不能听到英语单词的发音，建议您安装TTS语音引擎)"
               " ") +
           kCrLf + kCrLf + description + kCrLf + kCrLf +
           "建议您安装TTS语音引擎，可提高英语听力,详细说明请访问 " + kSpeechEngineHelpUrl;
}

// The host is held by reference and must outlive the model.
VoiceSetModel::VoiceSetModel(EngineFactory factory, VoiceSetHost& host)
    : factory_(std::move(factory)), host_(host) {}

VoiceSetModel::~VoiceSetModel() = default;

// ---- lifecycle ----

void VoiceSetModel::ResetToDesign() {
    voiceItems_.clear();
    voiceIndex_ = -1;
    outputItems_.clear();
    outputIndex_ = -1;
    outputEnabled_ = true;
    formatItems_.clear();
    formatCodes_.clear();
    formatIndex_ = -1;
    speakFlags_ = 0;
    std::fill(std::begin(flags_), std::end(flags_), false);
    showEvents_ = false;
    mainText_ = kInitialText;
    selStart_ = selLength_ = 0;
    debugText_.clear();
    debugChars_ = 0;
    skipText_ = "0";
    rate_ = 0;
    volume_ = 0;
    isSpeaking_ = isPaused_ = false;
    buttons_ = VoiceSetButtons{};
    lastStream_ = 0;
    voiceChosenSince_ = false;
}

void VoiceSetModel::Load() {
    // Loading an already loaded model first unloads it, which purges speech and tells the host
    // Unloaded.
    if (loaded_)
        Unload();
    ResetToDesign();
    // loaded_ is set and Loaded announced before the engine is made. After a failed load the model
    // still counts as loaded, so EnsureLoaded does not retry on every call; voice calls then fail
    // in RequireVoice.
    loaded_ = true;
    Notify(VoiceSetAspect::Loaded);
    try {
        engine_ = factory_();
        if (!engine_)
            throw speech::SpeechError(kNoVoice);
        engine_->SetEventSink([this](const speech::Event& e) { OnVoiceEvent(e); });
        engine_->SetOutputLostSink(
            [this](const std::string& output, const std::string& reason) { OnOutputLost(output, reason); });
        for (const auto& v : engine_->GetVoices()) voiceItems_.push_back(v.description);
        Notify(VoiceSetAspect::Lists);
        // With an empty voice list, index 0 is out of range and throws, which ends the load
        // through the advice path below.
        SetVoiceIndex(0);
        FillFormats();
        SetRateSlider(engine_->Rate());
        SetVolumeSlider(engine_->Volume());
        // The format list starts at the first code, so the default code's list position is its
        // offset from that code.
        SelectFormat(speech::kDefaultFormatCode - speech::kFirstFormatCode);
        TakeAudioOutputs(engine_->GetAudioOutputs());
        SelectAudioOutput(0);
        // The word is set directly and the boxes are ticked afterwards. Each tick passes through
        // FlagChanged and recomputes the same bits; the IsXML tick also keeps the not-XML bit
        // clear.
        speakFlags_ = kDefaultFlags;
        SetFlag(FlagBox::Async, true);
        SetFlag(FlagBox::PurgeBeforeSpeak, true);
        SetFlag(FlagBox::IsXML, true);
        SetButtonState(false, false);
        // The load leaves the second list entry as the chosen voice and marks it as chosen since
        // the last Speak.
        SetVoiceIndex(1);
    } catch (const std::exception& e) {
        // Lists filled before the failure stay as they are; only the engine goes.
        engine_.reset();
        host_.ShowAdvice(SpeechAdviceMessage(e.what()));
    }
}

void VoiceSetModel::Unload() {
    // A second Unload does nothing, so the host is never told twice.
    if (!loaded_)
        return;
    if (engine_) {
        try {
            // An empty purging Speak stops any speech before the engine is destroyed.
            engine_->Speak("", speech::kPurgeBeforeSpeak);
        } catch (const std::exception&) {
            // The voice goes away either way.
        }
    }
    engine_.reset();
    loaded_ = false;
    host_.Unloaded();
}

void VoiceSetModel::EnsureLoaded() {
    if (!loaded_)
        Load();
}

speech::Engine& VoiceSetModel::RequireVoice() {
    if (!engine_)
        throw speech::SpeechError(kNoVoice);
    return *engine_;
}

// ---- voices, outputs, formats ----

int VoiceSetModel::VoiceCount() const {
    // const accessors reach EnsureLoaded through const_cast, so reading a count after a close
    // reloads the model.
    const_cast<VoiceSetModel*>(this)->EnsureLoaded();
    return static_cast<int>(voiceItems_.size());
}

std::string VoiceSetModel::VoiceName(int index) const {
    const_cast<VoiceSetModel*>(this)->EnsureLoaded();
    if (index < 0 || index >= static_cast<int>(voiceItems_.size()))
        return "";
    return voiceItems_[static_cast<size_t>(index)];
}

int VoiceSetModel::SelectedVoice() const {
    const_cast<VoiceSetModel*>(this)->EnsureLoaded();
    return voiceIndex_;
}

void VoiceSetModel::SelectVoice(int index) {
    EnsureLoaded();
    SetVoiceIndex(index);
}

void VoiceSetModel::SetVoiceIndex(int index) {
    // -1 is allowed and clears the selection without touching the engine; any other out-of-range
    // index throws.
    if (index < -1 || index >= static_cast<int>(voiceItems_.size()))
        throw std::out_of_range("Invalid property value");
    voiceIndex_ = index;
    // Marks a choice made after the latest Speak, so a late VoiceChange event from that stream
    // cannot overwrite it.
    voiceChosenSince_ = true;
    Notify(VoiceSetAspect::Lists);
    if (index >= 0)
        VoiceCB_Click();
}

void VoiceSetModel::VoiceCB_Click() {
    if (engine_)
        engine_->SetVoice(voiceIndex_);
}

void VoiceSetModel::FillFormats() {
    formatItems_.clear();
    formatCodes_.clear();
    // One item per code from first to last, so list position equals code minus the first code.
    for (int code = speech::kFirstFormatCode; code <= speech::kLastFormatCode; ++code) {
        formatItems_.push_back(speech::FormatName(code));
        formatCodes_.push_back(code);
    }
    Notify(VoiceSetAspect::Lists);
}

// Index -1 or an out-of-range index gives code 0.
int VoiceSetModel::formatCodeAt(int index) const {
    if (index < 0 || index >= static_cast<int>(formatCodes_.size()))
        return 0;
    return formatCodes_[static_cast<size_t>(index)];
}

void VoiceSetModel::TakeAudioOutputs(const std::vector<std::string>& outputs) {
    if (!outputs.empty()) {
        outputItems_ = outputs;
        outputEnabled_ = true;
    } else {
        // With no outputs, the list holds a single placeholder and is disabled, and
        // AudioOutputCB_Click logs an error instead of calling the engine.
        outputItems_ = {kNoOutput};
        outputEnabled_ = false;
    }
    Notify(VoiceSetAspect::Lists);
}

void VoiceSetModel::RefreshAudioOutputs() {
    if (!engine_)
        return;
    // The chosen device is remembered by name before the list is replaced, because the positions
    // may shift.
    const std::string chosen = ChosenDevice();
    try {
        TakeAudioOutputs(engine_->GetAudioOutputs());
    } catch (const std::exception& e) {
        AddDebugInfo(kSetOutputError, e.what());
        return;
    }
    if (!chosen.empty()) {
        // The chosen device keeps its place in the list wherever the list now shows it.
        const auto at = std::find(outputItems_.begin(), outputItems_.end(), chosen);
        // If "Headphones" was at 2 and the new list is {"Default", "Headphones"}, the selection
        // moves to 1.
        if (outputEnabled_ && at != outputItems_.end()) {
            outputIndex_ = static_cast<int>(at - outputItems_.begin());
            Notify(VoiceSetAspect::Lists);
        } else {
            AddDebugInfo(kSetOutputError, chosen + " has gone");
            UseDefaultOutput();
        }
    } else if (outputIndex_ >= static_cast<int>(outputItems_.size())) {
        SelectAudioOutput(0);
    }
}

std::string VoiceSetModel::ChosenDevice() const {
    // Position 0 is the default entry, so only positions from 1 up name a device.
    if (!outputEnabled_ || outputIndex_ <= 0 || outputIndex_ >= static_cast<int>(outputItems_.size()))
        return {};
    return outputItems_[static_cast<size_t>(outputIndex_)];
}

void VoiceSetModel::UseDefaultOutput() {
    if (!engine_)
        return;
    try {
        TakeAudioOutputs(engine_->GetAudioOutputs());
    } catch (const std::exception&) {
        // The list stays as it was; its first entry is still the default output.
    }
    // The selection becomes the first entry even when the refresh above failed.
    outputIndex_ = 0;
    Notify(VoiceSetAspect::Lists);
    try {
        // -1 is passed when only the placeholder is listed.
        engine_->SetAudioOutput(outputEnabled_ ? 0 : -1);
    } catch (const std::exception&) {
        // The default output is the mixer's, which is always there.
    }
    // The format is applied again after the output changes.
    FormatCB_Click();
}

void VoiceSetModel::OnOutputLost(const std::string& output, const std::string& reason) {
    // Told from the event loop, where nothing may be thrown, once the speech has moved to the
    // default output already; only a loss of the output the list shows as chosen is news.
    try {
        // A lost device that the list does not show as chosen is ignored.
        if (output.empty() || output != ChosenDevice())
            return;
        AddDebugInfo(kSetOutputError, reason);
        UseDefaultOutput();
    } catch (const std::exception&) {
        // The speech plays on the default output whatever the list shows.
    }
}

void VoiceSetModel::SelectAudioOutput(int index) {
    // Unlike SetVoiceIndex, an out-of-range index is ignored silently.
    if (index < -1 || index >= static_cast<int>(outputItems_.size()))
        return;
    outputIndex_ = index;
    Notify(VoiceSetAspect::Lists);
    AudioOutputCB_Click();
}

void VoiceSetModel::AudioOutputCB_Click() {
    try {
        if (!outputEnabled_)
            throw speech::SpeechError("there is no audio output");
        RequireVoice().SetAudioOutput(outputIndex_);
    } catch (const std::exception& e) {
        AddDebugInfo(kSetOutputError, e.what());
        // A device that cannot be opened leaves the speech to the default output.
        if (!ChosenDevice().empty())
            UseDefaultOutput();
        return;
    }
    FormatCB_Click();
}

void VoiceSetModel::SelectFormat(int index) {
    if (index < -1 || index >= static_cast<int>(formatItems_.size()))
        return;
    formatIndex_ = index;
    Notify(VoiceSetAspect::Lists);
    FormatCB_Click();
}

void VoiceSetModel::FormatCB_Click() {
    try {
        // With no format selected, code 0 is passed.
        RequireVoice().SetAudioFormat(formatCodeAt(formatIndex_));
    } catch (const std::exception& e) {
        AddDebugInfo("Set format error: ", e.what());
    }
}

// ---- sliders, flags, texts ----

void VoiceSetModel::SetRateSlider(int value) {
    // For example, 15 becomes 10. An unchanged value returns early, so the engine is not set
    // again.
    value = std::clamp(value, -10, 10);
    if (value == rate_)
        return;
    rate_ = value;
    Notify(VoiceSetAspect::Sliders);
    try {
        if (engine_)
            engine_->SetRate(rate_);
    } catch (const std::exception&) {
        // A slider has nowhere to report to; the voice keeps its rate.
    }
}

void VoiceSetModel::SetVolumeSlider(int value) {
    // The volume is held in 0..100; ResetToDesign starts it at 0, so a load from an engine at 0
    // makes no engine call.
    value = std::clamp(value, 0, 100);
    if (value == volume_)
        return;
    volume_ = value;
    Notify(VoiceSetAspect::Sliders);
    try {
        if (engine_)
            engine_->SetVolume(volume_);
    } catch (const std::exception&) {
        // As for the rate.
    }
}

void VoiceSetModel::SetFlag(FlagBox box, bool checked) {
    // flags_ is indexed by the enum's value.
    bool& f = flags_[static_cast<int>(box)];
    // An unchanged box returns early, so the flag word is not recomputed.
    if (f == checked)
        return;
    f = checked;
    FlagChanged(box);
    Notify(VoiceSetAspect::Flags);
}

void VoiceSetModel::FlagChanged(FlagBox box) {
    const bool on = flag(box);
    if (box == FlagBox::IsXML) {
        // After this, exactly one of the XML and not-XML bits is set.
        speakFlags_ = on ? ((speakFlags_ & ~speech::kIsNotXML) | speech::kIsXML)
                         : ((speakFlags_ & ~speech::kIsXML) | speech::kIsNotXML);
        return;
    }
    speakFlags_ = SetSpeakFlag(on, speakFlags_, BitOf(box));
}

void VoiceSetModel::SetShowEvents(bool checked) {
    if (showEvents_ == checked)
        return;
    showEvents_ = checked;
    Notify(VoiceSetAspect::Flags);
}

void VoiceSetModel::SetMainText(const std::string& text) {
    // An identical text returns without notifying. Because the box and the model echo each other's
    // changes, this stops the echo from going round again.
    if (text == mainText_)
        return;
    mainText_ = text;
    // The selection start is kept within the new length in characters, and any selection length is
    // dropped.
    selStart_ = std::min<long>(selStart_, static_cast<long>(vb::Len(mainText_)));
    selLength_ = 0;
    Notify(VoiceSetAspect::MainText);
}

void VoiceSetModel::SetSpeakText(const std::string& text) {
    // Unlike SetMainText, this entry point reloads a closed model first.
    EnsureLoaded();
    SetMainText(text);
}

void VoiceSetModel::SetSkipText(const std::string& text) {
    if (text == skipText_)
        return;
    skipText_ = text;
    Notify(VoiceSetAspect::Sliders);
}

// Text that cannot be read counts as 0, and the result is held in -20..20. For example, "19" with
// step 3 gives "20", and "abc" with step -1 gives "-1".
void VoiceSetModel::SkipSpin(int step) {
    long value = 0;
    try {
        value = TextToLong(skipText_);
    } catch (const std::exception&) {
        value = 0;
    }
    SetSkipText(std::to_string(std::clamp<long>(value + step, -20, 20)));
}

// ---- log and events ----

void VoiceSetModel::AddDebugInfo(const std::string& text1, const std::string& text2) {
    // The check comes before the append, so the log can pass the limit by one line. The cut is
    // taken at a character boundary, which keeps multibyte text whole.
    if (debugChars_ > kLogLimit) {
        debugText_.erase(0, vb::ByteOffsetOfChar(debugText_, kLogCut));
        debugChars_ -= kLogCut;
    }
    const std::string line = text1 + text2 + kCrLf;
    debugText_ += line;
    debugChars_ += vb::Len(line);
    Notify(VoiceSetAspect::Log);
}

void VoiceSetModel::ShowEvent(const std::vector<std::string>& items) {
    if (!showEvents_)
        return;
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) joined += (i ? ", " : "") + items[i];
    AddDebugInfo("  Event: ", joined);
}

void VoiceSetModel::HighlightWords(long pos, long length) {
    // When the main text is a file name, there is nothing to highlight.
    if (flag(FlagBox::IsFilename))
        return;
    const long len = static_cast<long>(vb::Len(mainText_));
    // A negative position or length is logged as a highlight failure and leaves the selection
    // alone.
    if (pos < 0 || length < 0) {
        AddDebugInfo(kHighlightFailed, "");
        return;
    }
    // Both values are clamped into the text. With length 8, position 5 and length 10 give start 5
    // and length 3.
    selStart_ = std::min(pos, len);
    selLength_ = std::min(length, len - selStart_);
    Notify(VoiceSetAspect::MainText);
}

void VoiceSetModel::OnVoiceEvent(const speech::Event& e) {
    using speech::EventType;
    const std::string n = std::to_string(e.stream);
    const std::string p = std::to_string(e.position);
    try {
        switch (e.type) {
            case EventType::AudioLevel:
                ShowEvent({"AudioLevel", "StreamNumber=" + n, "StreamPosition=" + p,
                           "AudioLevel=" + std::to_string(e.level)});
                break;
            case EventType::Bookmark:
                ShowEvent({"BookMark", "StreamNumber=" + n, "StreamPosition=" + p, "Bookmark=" + e.text,
                           "BookmarkId=" + std::to_string(e.id)});
                break;
            case EventType::EndStream:
                ShowEvent({"EndStream", "StreamNum=" + n, "StreamPos=" + p});
                // At the end of a stream the whole text is selected and the buttons go idle,
                // keeping the pause state.
                HighlightWords(0, static_cast<long>(vb::Len(mainText_)));
                SetButtonState(false, isPaused_);
                break;
            case EventType::EnginePrivate:
                ShowEvent({"EnginePrivate", "StreamNumber=" + n, "StreamPosition=" + p,
                           "lParam=" + std::to_string(e.lParam)});
                break;
            case EventType::Phoneme:
                ShowEvent({"Phoneme", "StreamNumber=" + n, "StreamPosition=" + p,
                           "NextPhoneId=" + std::to_string(e.nextId), "Feature=" + std::to_string(e.feature),
                           "CurrentPhoneId=" + std::to_string(e.id)});
                break;
            case EventType::Sentence:
                ShowEvent({"Sentence", "StreamNum=" + n, "StreamPos=" + p, "Pos=" + std::to_string(e.textPos),
                           "Length=" + std::to_string(e.length)});
                break;
            case EventType::StartStream:
                ShowEvent({"StartStream", "StreamNum=" + n, "StreamPos=" + p});
                SetButtonState(true, isPaused_);
                break;
            case EventType::Viseme:
                ShowEvent({"Viseme", "StreamNum=" + n, "StreamPos=" + p,
                           "Duration=" + std::to_string(e.duration),
                           "VisemeType=" + std::to_string(e.visemeType),
                           "Feature=" + std::to_string(e.feature), "VisemeId=" + std::to_string(e.id)});
                break;
            case EventType::VoiceChange: {
                ShowEvent({"VoiceChange", "StreamNum=" + n, "StreamPos=" + p, "Token=" + e.text});
                // Events arrive late: one from an earlier stream, or from before the voice was
                // chosen again, must not undo a later choice.
                if (e.stream != lastStream_ || voiceChosenSince_)
                    break;
                // The token text is matched against the voice descriptions; the first match wins.
                for (size_t i = 0; i < voiceItems_.size(); ++i) {
                    if (voiceItems_[i] != e.text)
                        continue;
                    if (static_cast<int>(i) != voiceIndex_)
                        SetVoiceIndex(static_cast<int>(i));
                    break;
                }
                break;
            }
            case EventType::Word:
                ShowEvent({"Word", "StreamNum=" + n, "StreamPos=" + p, "Pos=" + std::to_string(e.textPos),
                           "Length=" + std::to_string(e.length)});
                HighlightWords(e.textPos, e.length);
                break;
        }
    } catch (const std::exception& ex) {
        AddDebugInfo("Event error: ", ex.what());
    }
}

void VoiceSetModel::SetButtonState(bool speaking, bool paused) {
    // The file menu items are enabled only while idle, Speak is always enabled, and Skip needs
    // speech that is not paused.
    buttons_.menuOpenText = buttons_.menuSpeakWave = buttons_.menuSaveToWave = !speaking;
    buttons_.speak = true;
    buttons_.stop = buttons_.pause = speaking;
    buttons_.skip = speaking && !paused;
    // PauseBtn_Click reads this caption to decide between pausing and resuming.
    buttons_.pauseCaption = paused ? "继续" : "暂停";
    isSpeaking_ = speaking;
    isPaused_ = paused;
    Notify(VoiceSetAspect::Buttons);
}

// ---- speaking ----

void VoiceSetModel::SpeakBtn_Click() {
    EnsureLoaded();
    try {
        AddDebugInfo("Speak", "");
        // "Speak" is logged even for empty text, which then returns without changing the buttons.
        if (mainText_.empty())
            return;
        // Speaking while paused only resumes. Paused but no longer speaking, as when the stream
        // ended during a pause, starts a new Speak and then resumes.
        if (!(isPaused_ && isSpeaking_)) {
            lastStream_ = RequireVoice().Speak(mainText_, static_cast<int>(speakFlags_));
            // Clearing the mark lets this stream's VoiceChange events update the voice list.
            voiceChosenSince_ = false;
        }
        if (isPaused_)
            RequireVoice().Resume();
        SetButtonState(true, false);
    } catch (const std::exception& e) {
        AddDebugInfo("Speak Error: ", e.what());
        // After a failure the buttons go idle, keeping the pause state.
        SetButtonState(false, isPaused_);
    }
}

void VoiceSetModel::RenderToFile(const std::string& text, const std::string& file, int flags) {
    speech::Engine& voice = RequireVoice();
    // The file uses the currently selected format.
    speech::WaveFile stream(formatCodeAt(formatIndex_));
    stream.Open(file);
    // Whatever happens below, the voice leaves the file before the file is closed.
    struct Binding {
        speech::Engine* voice;
        void Release() {
            if (voice)
                voice->SetOutputFile(nullptr);
            voice = nullptr;
        }
        ~Binding() { Release(); }
    } binding{&voice};
    voice.SetOutputFile(&stream);
    AddDebugInfo("Save to .wav file", "");
    lastStream_ = voice.Speak(text, flags);
    voiceChosenSince_ = false;
    // Blocks until rendering finishes, so the file is complete before it is closed.
    voice.WaitUntilDone(-1);
    // Applies the listed output and format to the voice again after the file render.
    AudioOutputCB_Click();
    binding.Release();
    stream.Close();
}

void VoiceSetModel::FileSaveToWave(const std::string& StrWord, const std::string& StrFile) {
    EnsureLoaded();
    try {
        // A word is always text: a ticked "IsFilename" would make it name a file that is not there.
        RenderToFile(StrWord, StrFile, static_cast<int>(speakFlags_ & ~speech::kIsFilename));
        // Callers render word after word without returning to the event loop: the file's events
        // are handled now rather than piling up.
        if (engine_)
            engine_->DeliverPending();
    } catch (const std::exception& e) {
        AddDebugInfo("Save to Wave file Error: ", e.what());
    }
}

void VoiceSetModel::StopBtn_Click() {
    try {
        AddDebugInfo("Stop", "");
        // An empty purging Speak stops the current speech.
        RequireVoice().Speak("", speech::kPurgeBeforeSpeak);
        // A paused engine is resumed so that it is not left paused with nothing queued.
        if (isPaused_)
            RequireVoice().Resume();
        SetButtonState(false, false);
    } catch (const std::exception& e) {
        AddDebugInfo("Speak Error: ", e.what());
    }
}

void VoiceSetModel::PauseBtn_Click() {
    try {
        if (buttons_.pauseCaption == "暂停") {
            AddDebugInfo("暂停", "");
            RequireVoice().Pause();
            SetButtonState(isSpeaking_, true);
        } else if (buttons_.pauseCaption == "继续") {
            AddDebugInfo("继续", "");
            RequireVoice().Resume();
            SetButtonState(isSpeaking_, false);
        }
    } catch (const std::exception& e) {
        AddDebugInfo("Speak Error: ", e.what());
    }
}

void VoiceSetModel::SkipBtn_Click() {
    try {
        AddDebugInfo("Skip", "");
        // Text that is not a whole number throws here and is logged as a skip error.
        const long count = TextToLong(skipText_);
        RequireVoice().Skip("Sentence", count);
    } catch (const std::exception& e) {
        AddDebugInfo("Skip Error: ", e.what());
    }
}

void VoiceSetModel::ResetBtn_Click() {
    // The list shows the first entry, and then the engine is set to -1 explicitly.
    SelectAudioOutput(0);
    if (engine_) {
        try {
            engine_->SetAudioOutput(-1);
        } catch (const std::exception&) {
            // The default output is always there; nothing to undo.
        }
    }
    try {
        if (!voiceItems_.empty())
            SetVoiceIndex(0);
    } catch (const std::exception&) {
        // The list shows the choice even when the voice refuses it.
    }
    SelectFormat(speech::kDefaultFormatCode - speech::kFirstFormatCode);
    SetMainText(kResetText);
    SetVolumeSlider(100);
    SetRateSlider(0);
    // SetFlag skips boxes that are already ticked, so the default word is assigned directly;
    // otherwise stray bits could survive the reset.
    speakFlags_ = kDefaultFlags;
    SetFlag(FlagBox::Async, true);
    SetFlag(FlagBox::PurgeBeforeSpeak, true);
    SetFlag(FlagBox::IsXML, true);
    SetFlag(FlagBox::IsFilename, false);
    SetFlag(FlagBox::NLPSpeakPunc, false);
    SetFlag(FlagBox::PersistXML, false);
    // Flags are announced even when no box changed.
    Notify(VoiceSetAspect::Flags);
    debugText_.clear();
    debugChars_ = 0;
    Notify(VoiceSetAspect::Log);
    SetSkipText("0");
    // A paused engine is resumed before the state is reset to idle.
    if (isPaused_ && engine_) {
        try {
            engine_->Resume();
        } catch (const std::exception&) {
            // The state below is reset either way.
        }
    }
    SetButtonState(false, false);
}

// ---- file menu ----

void VoiceSetModel::menuFileOpenText_Click() {
    // Filter index 2 preselects text and XML files; the dialog opens in GetDirectory().
    const auto name = host_.AskOpenFile({"Open a Text File", kTextFilter, 2, GetDirectory()});
    if (!name)
        return;
    try {
        // What the box may hold is what can be spoken.
        const files::FileBytes read = files::ReadFileBytes(*name, speech::kMostSpokenFileBytes);
        if (!read)
            throw std::runtime_error((read.TooLarge() ? "File too large: " : "File not found: ") + *name);
        const std::string& bytes = *read;
        // Text with a UTF-8 byte order mark is kept as it is, without the mark; anything else is
        // read as GBK.
        if (const size_t mark = text::Utf8MarkLength(bytes))
            SetMainText(bytes.substr(mark));
        else
            SetMainText(codepage::GbkToUtf8Lossy(bytes));
    } catch (const std::exception& e) {
        AddDebugInfo("Open file: ", e.what());
    }
}

void VoiceSetModel::menuFileSaveToWave_Click() {
    // The save dialog adds "wav", and WithWaveExtension covers a name that comes back without one.
    const auto name = host_.AskSaveFile({"Save to a Wave File", kWaveFilter, 2, "", "wav"});
    if (!name)
        return;
    try {
        RenderToFile(mainText_, WithWaveExtension(*name), static_cast<int>(speakFlags_));
    } catch (const std::exception& e) {
        AddDebugInfo("Save to Wave file Error: ", e.what());
        return;
    }
    // The saved notice appears only when rendering succeeded.
    host_.ShowFileSaved();
}

void VoiceSetModel::menuFileSpeakWave_Click() {
    const auto name = host_.AskOpenFile({"Speak a Wave File", kWaveFilter, 2, ""});
    if (!name) {
        // A cancelled dialog leaves the buttons idle.
        SetButtonState(false, isPaused_);
        return;
    }
    try {
        AddDebugInfo("Speak .wav file", "");
        // The file name becomes the main text and IsFilename is ticked, so Speak reads the file.
        // The tick stays on afterwards.
        SetMainText(*name);
        SetFlag(FlagBox::IsFilename, true);
        SpeakBtn_Click();
    } catch (const std::exception& e) {
        AddDebugInfo("Speak Wave Error: ", e.what());
        SetButtonState(false, isPaused_);
    }
}

void VoiceSetModel::menuFileExit_Click() {
    // Exit only unloads the model; the host hides the view when told Unloaded.
    Unload();
}

void VoiceSetModel::Form_DblClick() {
    host_.ShowAdvice(SpeechAdviceMessage(""));
}

}  // namespace trainer
