/*
 * Turns one synthesis's marks into events for a stream. Each event keeps the sample it falls on,
 * for timing, and a byte position in the request's format counted from baseBytes. Sentence lengths
 * and phoneme durations are read from the marks that follow. Level events are merged in by sample
 * when asked for, and EndStream comes last.
 */
#include "platform/speech/event_timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/basic/vb.h"

namespace speech::detail {

std::vector<TimedEvent> MakeEventTimeline(const Synthesis& s, const TimelineRequest& request) {
    const PcmFormat& fmt = request.format;
    const auto bytesAt = [&](int64_t sample) {
        // With a rate of 22050 in and 11025 out and a BlockAlign of 4, sample 1000 becomes frame
        // 500, which is 2000 bytes past baseBytes.
        return request.baseBytes + sample * fmt.rate / s.rate * fmt.BlockAlign();
    };
    const auto make = [&](EventType type, int64_t sample) {
        TimedEvent t{sample, Event{}};
        t.event.type = type;
        t.event.stream = request.stream;
        t.event.position = bytesAt(sample);
        return t;
    };
    std::vector<TimedEvent> out;
    out.push_back(make(EventType::StartStream, 0));
    if (request.voiceChange) {
        TimedEvent t = make(EventType::VoiceChange, 0);
        t.event.text = *request.voiceChange;
        out.push_back(t);
    }
    const int64_t total = static_cast<int64_t>(s.samples.size());
    for (size_t i = 0; i < s.marks.size(); ++i) {
        const auto& m = s.marks[i];
        switch (m.kind) {
            case SynthMark::Word: {
                if (m.length <= 0)
                    break;  // espeak-ng marks some clause ends as empty words
                TimedEvent t = make(EventType::Word, m.sample);
                t.event.textPos = m.textPos;
                t.event.length = m.length;
                out.push_back(t);
                break;
            }
            case SynthMark::Sentence: {
                TimedEvent t = make(EventType::Sentence, m.sample);
                t.event.textPos = m.textPos;
                // A sentence runs to the next one (or to the last word's end).
                long end = m.textPos;
                // A sentence at 10 whose last word starts at 30 and runs 5 gets a length of 25.
                for (size_t k = i + 1; k < s.marks.size(); ++k) {
                    if (s.marks[k].kind == SynthMark::Sentence)
                        break;
                    if (s.marks[k].kind == SynthMark::Word)
                        end = std::max(end, s.marks[k].textPos + s.marks[k].length);
                }
                t.event.length = end - m.textPos;
                out.push_back(t);
                break;
            }
            case SynthMark::Bookmark: {
                TimedEvent t = make(EventType::Bookmark, m.sample);
                t.event.text = m.name;
                t.event.id = static_cast<long>(vb::ValInt(m.name));
                out.push_back(t);
                break;
            }
            case SynthMark::Phoneme: {
                TimedEvent t = make(EventType::Phoneme, m.sample);
                t.event.id = request.phoneId(m.name);
                // Only phoneme marks are looked for. The last phoneme lasts to the end of the
                // sound and keeps the default nextId.
                int64_t nextAt = total;
                for (size_t k = i + 1; k < s.marks.size(); ++k) {
                    if (s.marks[k].kind != SynthMark::Phoneme)
                        continue;
                    t.event.nextId = request.phoneId(s.marks[k].name);
                    nextAt = s.marks[k].sample;
                    break;
                }
                // In milliseconds: 2205 samples at 22050 Hz is 100 ms.
                t.event.duration = static_cast<long>((nextAt - m.sample) * 1000 / s.rate);
                out.push_back(t);
                break;
            }
        }
    }
    if (request.withLevels) {
        const int64_t window = s.rate * kLevelWindowMs / 1000;
        for (int64_t at = 0; at < total; at += window) {
            const int64_t end = std::min(total, at + window);
            double sum = 0;
            for (int64_t k = at; k < end; ++k) sum += double(s.samples[k]) * s.samples[k];
            const double rms = std::sqrt(sum / double(end - at));
            TimedEvent t = make(EventType::AudioLevel, at);
            // 8192 maps to 100 and the value is capped there, so an RMS of 4096 gives 50.
            t.event.level = std::min(100L, std::lround(rms * 100.0 / 8192.0));
            out.push_back(t);
        }
        // The marks already come in sample order, so only the levels need merging. The stable sort
        // keeps StartStream and VoiceChange ahead of the level at sample 0.
        std::stable_sort(out.begin(), out.end(),
                         [](const TimedEvent& a, const TimedEvent& b) { return a.at < b.at; });
    }
    out.push_back(make(EventType::EndStream, total));
    return out;
}

}  // namespace speech::detail
