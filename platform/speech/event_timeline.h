#pragma once
// The events of one synthesised utterance, timed by the sample they fall on: made from the marks
// the synthesis callbacks left, without touching espeak-ng, so they can be checked on their own.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/speech/espeak_session.h"
#include "platform/speech/speech_engine.h"
#include "platform/speech/wave_format.h"

namespace speech::detail {

// The window over which one AudioLevel event measures the sound.
inline constexpr int kLevelWindowMs = 100;

struct TimedEvent {
    int64_t at;  // sample
    Event event;
};

struct TimelineRequest {
    long stream = 0;
    PcmFormat format;         // the format positions are counted in
    int64_t baseBytes = 0;    // position of the utterance's first sample in its stream
    bool withLevels = false;  // AudioLevel events every kLevelWindowMs
    // Set when the stream speaks with another voice than the one before: its description.
    std::optional<std::string> voiceChange;
    // The stable number of a phoneme mnemonic.
    std::function<long(const std::string&)> phoneId;
};

// StartStream, VoiceChange (when asked), the marks' events and the levels in the order of their
// samples, then EndStream at the end of the sound.
std::vector<TimedEvent> MakeEventTimeline(const Synthesis& s, const TimelineRequest& request);

}  // namespace speech::detail
