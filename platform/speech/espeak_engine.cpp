#include "platform/speech/espeak_engine.h"

#include <SDL.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/audio/mixer.h"
#include "platform/audio/playback_device.h"
#include "platform/audio/sound_limits.h"
#include "platform/audio/wave_samples.h"
#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"
#include "platform/files/read_file.h"
#include "platform/speech/pcm_converter.h"
#include "platform/speech/wave_file.h"
#include "platform/wave/wave.h"

namespace speech {
namespace {

constexpr int kTickMs = 15;

// How far the clock that times the events may run ahead of the mixer, which plays out the speech
// after its last event: the sound card's clock and the system's drift apart by far less. Past it
// the mixer is taken to be stuck, and the utterance ends.
constexpr int64_t kMostMixerLagSeconds = 5;

// espeak-ng is the process's; one engine uses it at a time.
bool g_engineAlive = false;

// The session for a new engine, started if it was not; throws SpeechError while another engine lives.
detail::EspeakSession& SessionForNewEngine(EspeakSessionHolder& speech) {
    if (g_engineAlive)
        throw SpeechError("another speech engine is already in use");
    return speech.Session();
}

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                return false;
        i += n;
    }
    return true;
}

audio::PcmSpec SpecOf(const PcmFormat& f) {
    return {f.rate, f.bits, f.channels};
}

// Samples of the synthesiser as PCM of the chosen format.
std::string InFormat(const int16_t* samples, size_t count, int rate, const PcmFormat& f) {
    return ConvertPcm(samples, count * sizeof(int16_t), AUDIO_S16SYS, 1, rate,
                      f.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, f.channels, f.rate);
}

}  // namespace

const std::vector<EspeakVoice>& EspeakVoices() {
    static const std::vector<EspeakVoice> voices = {
        {{"English (America)", "en-US", false}, "en-us"},
        {{"English (Britain)", "en-GB", false}, "en"},
        {{"Mike (English male)", "en-US", false}, "en-us+Mike"},
        {{"Mary (English female)", "en-US", true}, "en-us+f3"},
        {{"Chinese (Mandarin)", "zh-CN", false}, "cmn-latn-pinyin"},
    };
    return voices;
}

EspeakEngine::EspeakEngine(audio::Mixer& mixer, EspeakSessionHolder& speech,
                           std::unique_ptr<audio::PlaybackDevices> devices)
    : mixer_(mixer),
      session_(SessionForNewEngine(speech)),
      devices_(devices ? std::move(devices) : std::make_unique<audio::SdlPlaybackDevices>()),
      context_(std::make_unique<QObject>()) {
    g_engineAlive = true;
    channel_ = mixer_.ReserveChannels(1);
    timer_ = new QTimer(context_.get());
    timer_->setInterval(kTickMs);
    QObject::connect(timer_, &QTimer::timeout, context_.get(), [this] { Advance(); });
}

EspeakEngine::~EspeakEngine() {
    context_.reset();  // drops events not yet delivered
    if (started_)
        StopSound();
    device_.reset();
    g_engineAlive = false;
}

std::vector<VoiceInfo> EspeakEngine::GetVoices() const {
    std::vector<VoiceInfo> out;
    for (const auto& v : EspeakVoices()) out.push_back(v.info);
    return out;
}

std::vector<std::string> EspeakEngine::GetAudioOutputs() const {
    outputs_ = devices_->Names();
    return *outputs_;
}

void EspeakEngine::SetVoice(int index) {
    if (index < 0 || index >= static_cast<int>(EspeakVoices().size()))
        throw SpeechError("no voice number " + std::to_string(index));
    voice_ = index;
}

void EspeakEngine::SetAudioOutput(int index) {
    // Bound again after every rendered file: the devices are listed once, not each time.
    if (!outputs_)
        GetAudioOutputs();
    if (index < -1 || index >= static_cast<int>(outputs_->size()))
        throw SpeechError("no audio output number " + std::to_string(index));
    file_ = nullptr;
    // The first output is the system's default, where the mixer already plays: speech goes through
    // the mixer there, so it never takes the device from the character's and the battle's sounds.
    // Another output is opened by name beside it (listed again since it was opened, the same
    // device may stand at another index).
    const std::string name = index <= 0 ? std::string() : (*outputs_)[static_cast<size_t>(index)];
    if (name != deviceName_)
        ChangeOutput(name, formatCode_);
}

void EspeakEngine::SetAudioFormat(int code) {
    if (!FormatFromCode(code))
        throw SpeechError("unknown wave format " + std::to_string(code));
    if (code != formatCode_)
        ChangeOutput(deviceName_, code);
}

void EspeakEngine::ChangeOutput(std::string name, int code) {
    const bool playing = started_;
    const int64_t at = PlayedSamples();
    if (playing)
        StopSound();
    DropPieces();
    // A system may let only one user at a time have a device: the old one closes first.
    const std::string oldName = deviceName_;
    const int oldCode = formatCode_;
    device_.reset();
    deviceName_.clear();
    std::string failure;
    auto open = [this](const std::string& device, int format) {
        if (!device.empty()) {
            device_ = devices_->Open(device, SpecOf(*FormatFromCode(format)));
            deviceName_ = device;
        }
        formatCode_ = format;
    };
    try {
        open(name, code);
    } catch (const std::runtime_error& e) {
        failure = e.what();
        try {
            open(oldName, oldCode);
        } catch (const std::runtime_error&) {
            // Gone meanwhile: the speech goes to the default output.
            formatCode_ = oldCode;
            TellLost(oldName);
        }
    }
    if (device_ && paused_)
        device_->Pause();
    if (playing)
        PlayFrom(at);
    if (!failure.empty())
        throw SpeechError(failure);
}

void EspeakEngine::SetRate(int rate) {
    rate_ = std::clamp(rate, -10, 10);
}

void EspeakEngine::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
}

int EspeakEngine::WordsPerMinute(int rate) {
    // Each step is a tenth of a tripling: -10 is a third of the normal rate, 10 three times it.
    return static_cast<int>(std::lround(175.0 * std::pow(3.0, std::clamp(rate, -10, 10) / 10.0)));
}

detail::Synthesis EspeakEngine::Render(const std::string& text, int flags) {
    std::string spoken = text;
    if (flags & kIsFilename) {
        // The file is a wave file, or a text to speak.
        const std::string path = vb::Trim(text);
        const files::FileBytes read = files::ReadFileBytes(path, audio::kMostSoundFileBytes);
        if (!read)
            throw SpeechError("cannot open " + path + (read.TooLarge() ? std::string(": ") + read.why : ""));
        const std::string& bytes = *read;
        if (wave::LooksLikeWave(bytes)) {
            // Read and converted as every sound is, to what the synthesiser makes: 16-bit mono.
            const audio::OutputFormat samples{session_.SampleRate(), 1};
            std::string refusal;
            const std::optional<audio::WaveSamples> wave = audio::WaveSamples::Read(bytes, samples, &refusal);
            if (!wave)
                throw SpeechError("cannot play " + path + ": " + refusal);
            detail::Synthesis s;
            s.rate = samples.rate;
            s.samples.resize(wave->ConvertedFrames(s.rate));
            if (!wave->ConvertInto(samples, s.samples.data()))
                throw SpeechError("cannot play " + path + ": " + SDL_GetError());
            return s;
        }
        if (bytes.size() > kMostSpokenFileBytes)
            throw SpeechError("cannot open " + path + ": " + files::kTooLarge);
        spoken = IsValidUtf8(bytes) ? bytes : codepage::GbkToUtf8Lossy(bytes);
    }
    detail::SynthSettings settings;
    settings.voiceName = EspeakVoices()[static_cast<size_t>(voice_)].espeakName;
    settings.wordsPerMinute = WordsPerMinute(rate_);
    settings.volume = volume_;
    settings.ssml = (flags & kIsXML) != 0;
    settings.speakPunctuation = (flags & kNLPSpeakPunc) != 0;
    return session_.Synthesize(spoken, settings);
}

std::vector<EspeakEngine::Timed> EspeakEngine::MakeEvents(const detail::Synthesis& s, long stream,
                                                          const PcmFormat& fmt, int64_t baseBytes,
                                                          bool withLevels) {
    detail::TimelineRequest request;
    request.stream = stream;
    request.format = fmt;
    request.baseBytes = baseBytes;
    request.withLevels = withLevels;
    if (voice_ != lastStreamVoice_) {
        request.voiceChange = EspeakVoices()[static_cast<size_t>(voice_)].info.description;
        lastStreamVoice_ = voice_;
    }
    request.phoneId = [this](const std::string& mnemonic) { return session_.PhoneId(mnemonic); };
    return detail::MakeEventTimeline(s, request);
}

void EspeakEngine::Post(const Event& e) {
    QMetaObject::invokeMethod(
        context_.get(), [this, e] { Deliver(e); }, Qt::QueuedConnection);
}

void EspeakEngine::DeliverPending() {
    QCoreApplication::sendPostedEvents(context_.get(), QEvent::MetaCall);
}

void EspeakEngine::Purge() {
    if (started_)
        StopSound();
    DropPieces();
    queue_.clear();
    started_ = false;
    timer_->stop();
}

long EspeakEngine::Speak(const std::string& text, int flags) {
    if (flags & kPurgeBeforeSpeak)
        Purge();
    if (text.empty())
        return 0;
    detail::Synthesis s = Render(text, flags);
    const long stream = ++streams_;
    if (file_) {
        const int64_t base = file_->DataBytes();
        auto events = MakeEvents(s, stream, file_->format(), base, false);
        file_->AppendPcm16Mono(s.samples.data(), s.samples.size(), s.rate);
        for (const auto& t : events) Post(t.event);
        return stream;
    }
    Utterance u;
    u.events = MakeEvents(s, stream, *FormatFromCode(formatCode_), 0, true);
    u.samples = std::move(s.samples);
    queue_.push_back(std::move(u));
    if (!started_)
        StartFront();
    if (!(flags & kFlagsAsync))
        WaitUntilDone(-1);
    return stream;
}

void EspeakEngine::StartFront() {
    started_ = true;
    baseSample_ = 0;
    PlayFrom(0);
    timer_->start();
}

void EspeakEngine::PlayFrom(int64_t sample) {
    const auto& u = queue_.front();
    const auto rate = session_.SampleRate();
    const int64_t total = static_cast<int64_t>(u.samples.size());
    const PcmFormat format = *FormatFromCode(formatCode_);
    // The samples from sample up to end, in the chosen format.
    auto pcmTo = [&](int64_t end) {
        return InFormat(u.samples.data() + sample, static_cast<size_t>(end - sample), rate, format);
    };
    DropPieces();
    if (sample < total && device_ && !device_->Play(pcmTo(total)))
        LoseDevice();  // the mixer plays it instead, below
    if (sample >= total) {
        StopSound();
    } else if (!device_) {
        pieces_ = std::make_unique<MixerPieces>(mixer_, u.samples, rate, sample, format);
        playing_ = pieces_->Next();
        if (playing_) {
            mixer_.SetVolume(channel_, 128);
            mixer_.Play(channel_, *playing_);
            if (paused_)
                mixer_.Pause(channel_);
            // The piece after it is made on the next turn, so that starting to play makes one.
        } else {
            mixer_.Stop(channel_);
        }
    }
    baseSample_ = sample;
    clock_.restart();
}

void EspeakEngine::QueueNextPiece() {
    queuedStarts_ = mixer_.QueuedStarts(channel_);
    queued_ = pieces_->Next();
    if (!queued_)
        return;
    mixer_.Queue(channel_, *queued_);
    // Where nothing played any more (the window was held up past the end of the piece before),
    // it has started at once: paused, it holds.
    if (paused_)
        mixer_.Pause(channel_);
}

void EspeakEngine::FollowPieces() {
    while (playing_) {
        if (queued_ && mixer_.QueuedStarts(channel_) != queuedStarts_) {
            // The queued piece has taken over: the one before has played out.
            playing_ = std::move(queued_);
        } else if (!queued_ && !pieces_->Done()) {
            QueueNextPiece();
            if (!queued_)
                return;
        } else {
            return;
        }
    }
}

bool EspeakEngine::MixerPlaysOn() {
    if (device_ || !playing_)
        return false;
    const int64_t behind = PlayedSamples() - static_cast<int64_t>(queue_.front().samples.size());
    // A piece queued has started by the time the channel is silent, unless the mixer has closed.
    return behind <= kMostMixerLagSeconds * session_.SampleRate() && mixer_.IsPlaying(channel_);
}

void EspeakEngine::DropPieces() {
    queued_.reset();
    playing_.reset();
    pieces_.reset();
}

void EspeakEngine::StopSound() {
    if (device_)
        device_->Stop();
    else
        mixer_.Stop(channel_);
}

int64_t EspeakEngine::PlayedSamples() const {
    if (!started_)
        return 0;
    if (paused_)
        return baseSample_;
    const auto rate = session_.SampleRate();
    return baseSample_ + clock_.elapsed() * rate / 1000;
}

void EspeakEngine::LoseDevice() {
    device_.reset();
    TellLost(std::exchange(deviceName_, {}));
}

void EspeakEngine::TellLost(const std::string& name) {
    QMetaObject::invokeMethod(
        context_.get(), [this, name] { TellOutputLost(name, name + " has gone"); }, Qt::QueuedConnection);
}

void EspeakEngine::Advance() {
    if (device_ && device_->HasGone()) {
        const int64_t at = PlayedSamples();
        LoseDevice();
        if (started_)
            PlayFrom(at);
    }
    while (!queue_.empty()) {
        if (!started_)
            StartFront();
        auto& u = queue_.front();
        if (!device_)
            FollowPieces();
        const int64_t now = PlayedSamples();
        while (u.next < u.events.size() && u.events[u.next].at <= now) {
            // The events follow the clock; the mixer may be a little behind it with the sound. The
            // stream's end is told once the mixer has played it out, when the engine is done with it.
            if (u.next + 1 == u.events.size() && MixerPlaysOn())
                return;
            Post(u.events[u.next++].event);
        }
        if (u.next < u.events.size())
            return;
        DropPieces();
        queue_.pop_front();
        started_ = false;
    }
    timer_->stop();
}

void EspeakEngine::Pause() {
    if (paused_)
        return;
    baseSample_ = PlayedSamples();
    paused_ = true;
    if (device_)
        device_->Pause();
    else if (started_)
        mixer_.Pause(channel_);
}

void EspeakEngine::Resume() {
    if (!paused_)
        return;
    paused_ = false;
    clock_.restart();
    if (device_)
        device_->Resume();
    else if (started_)
        mixer_.Resume(channel_);
}

long EspeakEngine::Skip(const std::string& type, long count) {
    if (vb::UCase(vb::Trim(type)) != "SENTENCE")
        throw SpeechError("only sentences can be skipped");
    if (queue_.empty() || !started_)
        return 0;
    auto& u = queue_.front();
    std::vector<int64_t> starts;
    for (const auto& t : u.events)
        if (t.event.type == EventType::Sentence)
            starts.push_back(t.at);
    if (starts.empty() || starts.front() > 0)
        starts.insert(starts.begin(), 0);
    const int64_t now = PlayedSamples();
    long current = 0;
    while (current + 1 < static_cast<long>(starts.size()) && starts[static_cast<size_t>(current + 1)] <= now)
        ++current;
    const long target = std::max(0L, current + count);
    const int64_t total = static_cast<int64_t>(u.samples.size());
    const int64_t to =
        target < static_cast<long>(starts.size()) ? starts[static_cast<size_t>(target)] : total;
    // Events of the passage skipped over are not delivered; those from the new position are. The
    // stream's opening events are never delivered twice.
    size_t first = 0;
    while (first < u.events.size() && (u.events[first].event.type == EventType::StartStream ||
                                       u.events[first].event.type == EventType::VoiceChange))
        ++first;
    while (u.next < first) Post(u.events[u.next++].event);
    u.next = first;
    while (u.next + 1 < u.events.size() && u.events[u.next].at < to) ++u.next;
    PlayFrom(to);
    return target - current;
}

bool EspeakEngine::WaitUntilDone(long timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!queue_.empty()) {
        if (paused_ && timeoutMs < 0)
            return false;  // nothing would ever end the wait
        if (timeoutMs >= 0 && waited.elapsed() >= timeoutMs)
            return false;
        Advance();
        if (queue_.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace speech
