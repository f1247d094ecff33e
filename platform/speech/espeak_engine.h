#pragma once
// The speech engine over espeak-ng. Speech is synthesised whole when it is asked for and played,
// in the chosen wave format, on the chosen playback device, or through the SDL mixer on a channel
// of its own when the default output is chosen; its events are timed by the playing position and
// delivered from the Qt event loop. Rendering into a wave file is synchronous and delivers nothing
// while it runs (its events are posted for later).
//
// espeak-ng is process-wide: one EspeakEngine at a time (the speech window owns it); making a
// second while the first lives throws SpeechError. Each engine speaks through the mixer it is
// given on a channel it reserves there.
#include <QElapsedTimer>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/playback_device.h"
#include "platform/speech/espeak_session.h"
#include "platform/speech/event_timeline.h"
#include "platform/speech/mixer_pieces.h"
#include "platform/speech/speech_engine.h"
#include "platform/speech/wave_format.h"

class QObject;
class QTimer;

namespace audio {
class Mixer;
class Sound;
}  // namespace audio

namespace speech {

// The espeak-ng voices behind the voice list, in its order.
struct EspeakVoice {
    VoiceInfo info;
    std::string espeakName;
};
const std::vector<EspeakVoice>& EspeakVoices();

class EspeakEngine : public Engine {
public:
    // Speaks through the process's mixer and espeak-ng session; the audio outputs are the system's
    // playback devices (SDL's, unless a test gives its own). Throws SpeechError when espeak-ng
    // cannot start or another engine is alive.
    EspeakEngine(audio::Mixer& mixer, EspeakSessionHolder& speech,
                 std::unique_ptr<audio::PlaybackDevices> devices = nullptr);
    ~EspeakEngine() override;

    std::vector<VoiceInfo> GetVoices() const override;
    // Lists the devices afresh (listing starts and stops the audio system when nothing else has it
    // started); SetAudioOutput checks its index against the last list.
    std::vector<std::string> GetAudioOutputs() const override;
    int Voice() const override { return voice_; }
    void SetVoice(int index) override;
    // Output 0 (the system's default) and -1 play through the mixer; any other output's device is
    // opened by name in the current format, beside the mixer's. Speech being spoken goes on there. Binding
    // again to the device already open opens nothing. Throws SpeechError, keeping the output it had, when the
    // device cannot be opened. A device that goes away (found when it is given sound, while it
    // plays, or when it is opened again) leaves the speech to the default output, and the
    // output-lost sink is told.
    void SetAudioOutput(int index) override;
    // Opens the chosen device again in the new format; throws SpeechError, keeping the format it
    // had, when it cannot.
    void SetAudioFormat(int code) override;
    int AudioFormat() const override { return formatCode_; }
    void SetOutputFile(WaveFile* file) override { file_ = file; }
    int Rate() const override { return rate_; }
    void SetRate(int rate) override;
    int Volume() const override { return volume_; }
    void SetVolume(int volume) override;
    long Speak(const std::string& text, int flags) override;
    void Pause() override;
    void Resume() override;
    long Skip(const std::string& type, long count) override;
    bool WaitUntilDone(long timeoutMs) override;
    bool IsBusy() const override { return !queue_.empty(); }
    void DeliverPending() override;

    // espeak-ng words per minute for a rate of -10..10 (0 is espeak-ng's normal 175).
    static int WordsPerMinute(int rate);

private:
    using Timed = detail::TimedEvent;
    struct Utterance {
        std::vector<int16_t> samples;
        std::vector<Timed> events;  // ends with EndStream
        size_t next = 0;
    };

    detail::Synthesis Render(const std::string& text, int flags);
    std::vector<Timed> MakeEvents(const detail::Synthesis& s, long stream, const PcmFormat& fmt,
                                  int64_t baseBytes, bool withLevels);
    void Post(const Event& e);
    void Purge();
    void StartFront();
    void PlayFrom(int64_t sample);
    void StopSound();
    // Makes the piece that follows the one the mixer plays, and queues it there.
    void QueueNextPiece();
    // Queues the piece after the one the mixer plays; once the mixer has started it, the one
    // before has played out and goes, and the piece after that is queued.
    void FollowPieces();
    // Whether the mixer still plays the front utterance's pieces (it may be a little behind the
    // clock that delivers the events).
    bool MixerPlaysOn();
    void DropPieces();
    // Plays on the named device (none: through the mixer) in the format of code from now on, the
    // speech under way going on there from where it is. Throws SpeechError, back on the output
    // it had, when the device cannot be opened.
    void ChangeOutput(std::string name, int code);
    // The chosen device has gone: it is let go, the speech plays through the mixer from now on,
    // and the loss is told.
    void LoseDevice();
    // Tells the output-lost sink, from the event loop, that the named device has gone.
    void TellLost(const std::string& name);
    void Advance();
    int64_t PlayedSamples() const;

    audio::Mixer& mixer_;
    detail::EspeakSession& session_;
    std::unique_ptr<audio::PlaybackDevices> devices_;
    mutable std::optional<std::vector<std::string>> outputs_;  // the last list of devices
    std::unique_ptr<audio::PlaybackDevice> device_;            // the chosen output; none: the mixer
    std::string deviceName_;
    std::unique_ptr<QObject> context_;
    QTimer* timer_ = nullptr;  // owned by context_
    int voice_ = 0;
    int lastStreamVoice_ = -1;
    int formatCode_ = kDefaultFormatCode;
    int rate_ = 0;
    int volume_ = 100;
    WaveFile* file_ = nullptr;
    long streams_ = 0;
    int channel_ = -1;

    std::deque<Utterance> queue_;
    bool started_ = false;  // the front utterance is playing (or paused)
    bool paused_ = false;
    int64_t baseSample_ = 0;  // played position when the clock last started
    QElapsedTimer clock_;
    // The front utterance through the mixer: the pieces still to make, the one playing and the
    // one queued after it, and the mixer's count of queued pieces started when it was queued.
    std::unique_ptr<MixerPieces> pieces_;
    std::unique_ptr<audio::Sound> playing_;
    std::unique_ptr<audio::Sound> queued_;
    uint64_t queuedStarts_ = 0;
};

}  // namespace speech
