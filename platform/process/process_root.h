#pragma once
// What must stay process-wide, owned in one place: the mixer and the espeak-ng session. The
// application's main() makes one first thing, keeps it to the end and hands the mixer and the
// session to the parts that play or speak; when it goes they close. One at a time: a second while
// the first lives throws std::logic_error.
#include "platform/audio/mixer.h"
#include "platform/speech/espeak_session.h"

namespace process {

class ProcessRoot {
public:
    ProcessRoot() = default;
    ProcessRoot(const ProcessRoot&) = delete;
    ProcessRoot& operator=(const ProcessRoot&) = delete;

    audio::Mixer& mixer() { return mixer_; }
    // espeak-ng, started on first use.
    speech::EspeakSessionHolder& speech() { return speech_; }

private:
    audio::Mixer mixer_;
    speech::EspeakSessionHolder speech_;  // goes first: speech plays through the mixer
};

}  // namespace process
