/*
 * Checks MakeEventTimeline, which turns a hand-built Synthesis (samples at its rate plus marks)
 * and a TimelineRequest into a list of timed events. Each test fills a Synthesis with Mark, takes
 * a request from Request and adjusts it, then compares the events. It checks their order, their
 * sample time `at`, and fields such as byte position, text span, phoneme ids and durations,
 * voice-change text and audio levels.
 */
#include "platform/speech/event_timeline.h"

#include <gtest/gtest.h>

#include <map>

namespace speech::detail {
namespace {

// Builds one synthesis mark: sample is where it falls in the sound, textPos and length a span of
// the text, and name carries a phoneme's symbol or a bookmark's text.
SynthMark Mark(SynthMark::Kind kind, int64_t sample, long textPos, long length, std::string name = {}) {
    SynthMark m;
    m.kind = kind;
    m.sample = sample;
    m.textPos = textPos;
    m.length = length;
    m.name = std::move(name);
    return m;
}

// Phone ids counted from 1 in order of first use, as the session gives them.
TimelineRequest Request(std::map<std::string, long>& ids) {
    TimelineRequest r;
    // Stream 3 and 16-bit mono at 22050 Hz make each position two bytes per sample at the
    // synthesis rate.
    r.stream = 3;
    r.format = PcmFormat{22050, 16, 1};
    r.phoneId = [&ids](const std::string& m) {
        // emplace leaves an existing entry alone, so a repeated phoneme keeps its first id: "h",
        // "@", "h" give 1, 2, 1. The lambda holds ids by reference, so the map must outlive every
        // timeline made from the request.
        auto [it, added] = ids.emplace(m, static_cast<long>(ids.size()) + 1);
        return it->second;
    };
    return r;
}

TEST(EventTimeline, MarksBecomeEventsInOrderBetweenStartAndEnd) {
    Synthesis s;
    s.rate = 22050;
    s.samples.assign(22050, 0);  // one second
    // The marks are not sorted by sample: the phoneme at 2305 follows the bookmark at 4410, and
    // the events keep the marks' order.
    s.marks = {
        Mark(SynthMark::Sentence, 0, 0, 0),
        Mark(SynthMark::Word, 0, 0, 5),
        Mark(SynthMark::Phoneme, 100, 0, 0, "h"),
        Mark(SynthMark::Word, 4410, 6, 0),  // an empty word ends a clause: no event
        Mark(SynthMark::Bookmark, 4410, 6, 0, "42"),
        Mark(SynthMark::Phoneme, 2305, 0, 0, "@"),
        Mark(SynthMark::Word, 6615, 6, 4),
        Mark(SynthMark::Sentence, 11025, 12, 0),
        Mark(SynthMark::Word, 11025, 12, 3),
        Mark(SynthMark::Phoneme, 13230, 0, 0, "h"),
    };
    std::map<std::string, long> ids;
    const auto events = MakeEventTimeline(s, Request(ids));

    // A sentence's length runs to the end of its last non-empty word: 0 to 6 + 4 gives 10, and 12
    // to 12 + 3 gives 3. Phoneme durations in milliseconds: (13230 - 2305) / 22.05 = 495.4, so
    // 495, and (22050 - 13230) / 22.05 = 400. The bookmark's name 42 becomes both its id and its
    // text.
    struct Expected {
        EventType type;
        int64_t at;
        long textPos, length, id, nextId, duration;
        std::string text;
    } expected[] = {
        {EventType::StartStream, 0, 0, 0, 0, 0, 0, ""},
        {EventType::Sentence, 0, 0, 10, 0, 0, 0, ""},  // to the end of its last word
        {EventType::Word, 0, 0, 5, 0, 0, 0, ""},
        {EventType::Phoneme, 100, 0, 0, 1, 2, 100, ""},  // 2205 samples to the next phoneme
        {EventType::Bookmark, 4410, 0, 0, 42, 0, 0, "42"},
        {EventType::Phoneme, 2305, 0, 0, 2, 1, 495, ""},  // whole milliseconds, rounded down
        {EventType::Word, 6615, 6, 4, 0, 0, 0, ""},
        {EventType::Sentence, 11025, 12, 3, 0, 0, 0, ""},
        {EventType::Word, 11025, 12, 3, 0, 0, 0, ""},
        {EventType::Phoneme, 13230, 0, 0, 1, 0, 400, ""},  // the last runs to the end of the sound
        {EventType::EndStream, 22050, 0, 0, 0, 0, 0, ""},
    };
    // The empty word adds no event, leaving eleven, and EndStream falls at the sample count,
    // 22050.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i].event;
        const Expected& x = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.type, x.type);
        EXPECT_EQ(events[i].at, x.at);
        EXPECT_EQ(e.stream, 3);
        EXPECT_EQ(e.position, x.at * 2);  // 16-bit mono at the synthesis rate
        EXPECT_EQ(e.textPos, x.textPos);
        EXPECT_EQ(e.length, x.length);
        EXPECT_EQ(e.id, x.id);
        EXPECT_EQ(e.nextId, x.nextId);
        EXPECT_EQ(e.duration, x.duration);
        EXPECT_EQ(e.text, x.text);
    }
}

// The sample is scaled to the format's rate, cut to whole samples, multiplied by the bytes of a
// frame and added to baseBytes. At 11025 Hz, 2205 becomes 1102.5, so 1102 * 2 + 1000. At 44100 Hz
// stereo it is 4410 frames of 4 bytes, and at 8000 Hz 8-bit it is 800 * 1 + 44.
TEST(EventTimeline, PositionsCountBytesOfTheStreamFormatFromItsBase) {
    Synthesis s;
    s.rate = 22050;
    s.samples.assign(4410, 0);
    s.marks = {Mark(SynthMark::Word, 2205, 0, 1)};
    std::map<std::string, long> ids;
    struct Case {
        PcmFormat format;
        int64_t base;
        int64_t word, end;
    } cases[] = {
        {{22050, 16, 1}, 0, 4410, 8820},
        {{11025, 16, 1}, 1000, 1000 + 1102 * 2, 1000 + 2205 * 2},  // whole samples, rounded down
        {{44100, 16, 2}, 0, 4410 * 4, 8820 * 4},
        {{8000, 8, 1}, 44, 44 + 800, 44 + 1600},
    };
    for (const Case& c : cases) {
        // One ids map serves every case; with no phoneme marks it stays empty.
        TimelineRequest r = Request(ids);
        r.format = c.format;
        r.baseBytes = c.base;
        const auto events = MakeEventTimeline(s, r);
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0].event.position, c.base);
        EXPECT_EQ(events[1].event.position, c.word) << c.format.rate;
        EXPECT_EQ(events[2].event.position, c.end) << c.format.rate;
    }
}

// Without voiceChange a bare sound gives only StartStream and EndStream; setting it puts a
// VoiceChange event carrying that text between them.
TEST(EventTimeline, VoiceChangeFollowsTheStartWhenAsked) {
    Synthesis s;
    s.samples.assign(100, 0);
    std::map<std::string, long> ids;
    TimelineRequest r = Request(ids);
    EXPECT_EQ(MakeEventTimeline(s, r).size(), 2u);
    r.voiceChange = "Chinese (Mandarin)";
    const auto events = MakeEventTimeline(s, r);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].event.type, EventType::VoiceChange);
    EXPECT_EQ(events[1].event.text, "Chinese (Mandarin)");
    EXPECT_EQ(events[2].event.type, EventType::EndStream);
}

TEST(EventTimeline, LevelsEveryWindowAmongTheMarks) {
    Synthesis s;
    s.rate = 10000;  // 1000 samples a window
    s.samples.assign(2500, 0);
    // At 10000 samples a second the windows are 0-999, 1000-1999 and the partial 2000-2499,
    // levelled 0, 100 and 50: amplitude 8192 reads as 100 and ±4096 as 50.
    for (size_t k = 1000; k < 2000; ++k) s.samples[k] = 8192;  // full level in the second window
    for (size_t k = 2000; k < 2500; ++k) s.samples[k] = static_cast<int16_t>(k % 2 ? 4096 : -4096);
    s.marks = {Mark(SynthMark::Word, 1500, 0, 2)};
    std::map<std::string, long> ids;
    TimelineRequest r = Request(ids);
    r.withLevels = true;
    const auto events = MakeEventTimeline(s, r);
    std::vector<std::pair<EventType, long>> seen;
    for (const TimedEvent& t : events) seen.push_back({t.event.type, t.event.level});
    EXPECT_EQ(seen, (std::vector<std::pair<EventType, long>>{{EventType::StartStream, 0},
                                                             {EventType::AudioLevel, 0},
                                                             {EventType::AudioLevel, 100},
                                                             {EventType::Word, 0},
                                                             {EventType::AudioLevel, 50},
                                                             {EventType::EndStream, 0}}));
    // Levels are merged among the marks by time, so the word at 1500 lands between the second and
    // third levels, and here no event's time is below the one before it.
    for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].at, events[i].at);
}

}  // namespace
}  // namespace speech::detail
