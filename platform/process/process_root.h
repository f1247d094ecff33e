#pragma once
// What must stay process-wide, owned in one place: the mixer and the espeak-ng session. The
// application's root makes one first thing and keeps it to the end; while it lives they are the
// process's own, and when it goes they close and the process is silent and speechless again.
#include "platform/audio/mixer.h"
#include "platform/speech/espeak_session.h"

namespace process {

class ProcessRoot {
public:
    ProcessRoot() = default;
    ProcessRoot(const ProcessRoot&) = delete;
    ProcessRoot& operator=(const ProcessRoot&) = delete;

private:
    audio::Mixer mixer_;
    speech::detail::EspeakSessionHolder speech_;  // goes first: speech plays through the mixer
};

}  // namespace process
