#pragma once
// The speech engine the trainer talks to: a voice with a stable list of installed voices, rate,
// volume, asynchronous speaking with purge, pause/resume/skip, events delivered on the UI thread,
// and rendering into a wave file. EspeakEngine is the real one; FakeEngine serves the tests.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace speech {

class WaveFile;

// Flags of Speak(), as bits.
enum SpeakFlag : int {
    kFlagsAsync = 1,        // return at once; the speech goes on in the background
    kPurgeBeforeSpeak = 2,  // cut off whatever is still being spoken or queued
    kIsFilename = 4,        // the text names a file: a wave file is played, a text file is read
    kIsXML = 8,             // the text is SSML
    kIsNotXML = 16,         // the text is plain text
    kPersistXML = 32,       // accepted; markup state does not outlive a call here
    kNLPSpeakPunc = 64,     // punctuation is spoken
};

// The most a text file to be spoken may hold: 64 KiB, some ten thousand words, about an hour of
// speech (its sound is made whole before it plays: an hour at 22,050 Hz takes 160 MB).
inline constexpr uint64_t kMostSpokenFileBytes = 64 * 1024;

// Every failure of the engine: what() is the description the speech window logs.
class SpeechError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct VoiceInfo {
    std::string description;  // what the voice list shows, e.g. "Mike (English male)"
    std::string language;     // e.g. "en-US", "zh-CN"
    bool female = false;
};

enum class EventType {
    StartStream,
    EndStream,
    VoiceChange,
    Bookmark,
    Word,
    Sentence,
    Phoneme,
    Viseme,
    AudioLevel,
    EnginePrivate,
};

// One voice event. Positions in the stream are bytes of the output format; text positions
// count characters of the spoken text from 0.
struct Event {
    EventType type = EventType::StartStream;
    long stream = 0;       // stream number: one per Speak call, counted from 1
    int64_t position = 0;  // stream position in bytes
    long textPos = 0;      // Word, Sentence: first character
    long length = 0;       // Word, Sentence: number of characters
    std::string text;      // Bookmark: its name; VoiceChange: description of the new voice
    long id = 0;           // Bookmark: numeric value of its name; Phoneme: current phone id
    long nextId = 0;       // Phoneme: the next phone id (0 at the end)
    long feature = 0;      // Phoneme, Viseme
    long duration = 0;     // Phoneme, Viseme: milliseconds
    long visemeType = 0;   // Viseme
    long level = 0;        // AudioLevel: 0 to 100
    long lParam = 0;       // EnginePrivate
};

class Engine {
public:
    using EventSink = std::function<void(const Event&)>;
    virtual ~Engine() = default;

    // The installed voices, always in the same order.
    virtual std::vector<VoiceInfo> GetVoices() const = 0;
    // The audio outputs (playback devices), in the system's order.
    virtual std::vector<std::string> GetAudioOutputs() const = 0;

    // The current voice (index into GetVoices()); SetVoice throws on a bad index.
    virtual int Voice() const = 0;
    virtual void SetVoice(int index) = 0;
    // Binds the voice to an audio output again (unbinding any wave file); -1 is the default
    // output. Throws on a bad index.
    virtual void SetAudioOutput(int index) = 0;
    // The wave format code (4 to 39) of the audio output stream; throws on an unknown code.
    virtual void SetAudioFormat(int code) = 0;
    virtual int AudioFormat() const = 0;
    // Binds the voice to a wave file: later Speak calls render into it, synchronously, until
    // the voice is bound to an audio output again. The file must outlive the binding.
    virtual void SetOutputFile(WaveFile* file) = 0;

    // -10 to 10 (0 is the normal rate) and 0 to 100; values outside are clamped.
    virtual int Rate() const = 0;
    virtual void SetRate(int rate) = 0;
    virtual int Volume() const = 0;
    virtual void SetVolume(int volume) = 0;

    // Speaks text with the SpeakFlag bits; returns the stream number (0 when there was nothing to
    // speak). Throws SpeechError.
    virtual long Speak(const std::string& text, int flags) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Skips count sentences (negative: back) of the stream being spoken; type must be
    // "Sentence". Returns the number skipped.
    virtual long Skip(const std::string& type, long count) = 0;
    // Blocks (without delivering events) until everything queued is spoken, or the time is up
    // (-1: no limit). True when done.
    virtual bool WaitUntilDone(long timeoutMs) = 0;
    virtual bool IsBusy() const = 0;

    // Where events go; they are always delivered later, from the UI thread's event loop.
    void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
    // Where the engine tells that the audio output the voice was bound to (by its name) has gone,
    // with the reason; the speech has gone on on the default output. Told later, from the UI
    // thread's event loop, as events are.
    using OutputLostSink = std::function<void(const std::string& output, const std::string& reason)>;
    void SetOutputLostSink(OutputLostSink sink) { lostSink_ = std::move(sink); }
    // Delivers now the events still waiting for the event loop (those of rendered files), so a
    // long run of renderings that never returns to the loop does not pile them up.
    virtual void DeliverPending() {}

protected:
    void Deliver(const Event& e) const {
        if (sink_)
            sink_(e);
    }
    void TellOutputLost(const std::string& output, const std::string& reason) const {
        if (lostSink_)
            lostSink_(output, reason);
    }

private:
    EventSink sink_;
    OutputLostSink lostSink_;
};

}  // namespace speech
