#pragma once
// espeak-ng's library state is process-wide: one session starts it on first use and stops it when
// its holder goes; the application's root object holds the holder and hands it to the speech
// engines. Synthesis is synchronous: the call returns with the whole sound.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace speech {
class EspeakSessionHolder;
}

namespace speech::detail {

struct SynthMark {
    enum Kind { Word, Sentence, Bookmark, Phoneme };
    Kind kind = Word;
    int64_t sample = 0;  // where it falls in the sound
    long textPos = 0;    // characters from the start of the text (0-based)
    long length = 0;
    std::string name;  // bookmark name or phoneme mnemonic
};

struct Synthesis {
    int rate = 22050;
    std::vector<int16_t> samples;  // mono
    std::vector<SynthMark> marks;  // in order of their samples
};

struct SynthSettings {
    std::string voiceName;  // espeak-ng voice, optionally "+variant"
    int wordsPerMinute = 175;
    int volume = 100;  // espeak-ng's scale: 100 is normal
    bool ssml = false;
    bool speakPunctuation = false;
};

// The running espeak-ng, which its holder starts.
class EspeakSession {
public:
    ~EspeakSession();
    EspeakSession(const EspeakSession&) = delete;
    EspeakSession& operator=(const EspeakSession&) = delete;

    int SampleRate() const { return rate_; }
    // Throws SpeechError when the voice is missing or synthesis fails.
    Synthesis Synthesize(const std::string& utf8Text, const SynthSettings& settings);
    // A stable number for a phoneme mnemonic (1, 2, ... in order of first use).
    long PhoneId(const std::string& mnemonic);

private:
    friend class speech::EspeakSessionHolder;
    explicit EspeakSession(int rate) : rate_(rate) {}
    int rate_;
    std::map<std::string, long> phoneIds_;
};

}  // namespace speech::detail

namespace speech {

// Holds the process's espeak-ng session while it lives: one at a time (a second while the first
// lives throws std::logic_error).
class EspeakSessionHolder {
public:
    EspeakSessionHolder();
    ~EspeakSessionHolder();
    EspeakSessionHolder(const EspeakSessionHolder&) = delete;
    EspeakSessionHolder& operator=(const EspeakSessionHolder&) = delete;

    // Starts espeak-ng on first use; a start that failed is not tried again. Throws SpeechError
    // when it cannot start (no data found).
    detail::EspeakSession& Session();

private:
    std::unique_ptr<detail::EspeakSession> session_;
    std::string failure_;
};

}  // namespace speech
