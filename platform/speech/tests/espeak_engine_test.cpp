#include "platform/speech/espeak_engine.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/audio/mixer.h"
#include "platform/audio/testing/disk_audio.h"
#include "platform/audio/testing/fake_playback.h"
#include "platform/audio/testing/recording.h"
#include "platform/audio/testing/sound_files.h"
#include "platform/speech/testing/wave_reader.h"
#include "platform/speech/wave_file.h"
#include "platform/testing/test_process.h"
#include "platform/wave/wave.h"

namespace speech {
namespace {

constexpr int kDefaultFlags = kFlagsAsync | kPurgeBeforeSpeak | kIsXML;

class EspeakEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetEventSink([this](const Event& e) {
            events.push_back(e);
            times.push_back(clock.elapsed());
        });
        clock.start();
    }
    std::string Path(const char* name) { return dir.filePath(name).toStdString(); }
    std::vector<Event> Of(EventType t) const {
        std::vector<Event> out;
        std::copy_if(events.begin(), events.end(), std::back_inserter(out),
                     [t](const Event& e) { return e.type == t; });
        return out;
    }
    bool Ended(long stream) const {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.type == EventType::EndStream && e.stream == stream;
        });
    }
    // Renders text into a file of the given format and returns it read back.
    std::optional<testing::WaveInfo> Render(const std::string& text, int code, int flags = kDefaultFlags) {
        const std::string path = Path("out.wav");
        WaveFile file(code);
        file.Open(path);
        engine.SetOutputFile(&file);
        engine.Speak(text, flags);
        engine.WaitUntilDone(-1);
        engine.SetAudioOutput(-1);
        file.Close();
        return testing::ReadWave(path);
    }

    EspeakEngine engine{testprocess::Mixer(), testprocess::Speech()};
    std::vector<Event> events;
    std::vector<qint64> times;
    QElapsedTimer clock;
    QTemporaryDir dir;
};

TEST_F(EspeakEngineTest, OffersTheFiveVoicesInTheirFixedOrder) {
    auto v = engine.GetVoices();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].description, "English (America)");
    EXPECT_EQ(v[1].description, "English (Britain)");
    EXPECT_NE(v[2].description.find("Mike"), std::string::npos);
    EXPECT_NE(v[3].description.find("Mary"), std::string::npos);
    EXPECT_TRUE(v[3].female);
    EXPECT_NE(v[4].description.find("Chinese"), std::string::npos);
    EXPECT_THROW(engine.SetVoice(5), SpeechError);
    EXPECT_THROW(engine.SetVoice(-1), SpeechError);
    EXPECT_THROW((EspeakEngine{testprocess::Mixer(), testprocess::Speech()}),
                 SpeechError);  // espeak-ng is the process's: one engine at a time
}

TEST_F(EspeakEngineTest, EveryVoiceRendersAWordIntoEveryFormat) {
    for (int voice = 0; voice < 5; ++voice) {
        engine.SetVoice(voice);
        for (int code = kFirstFormatCode; code <= kLastFormatCode; ++code) {
            SCOPED_TRACE(std::to_string(voice) + " " + FormatName(code));
            const auto fmt = *FormatFromCode(code);
            auto w = Render(voice == 4 ? "你好" : "hello", code);
            ASSERT_TRUE(w);
            EXPECT_EQ(w->channels, fmt.channels);
            EXPECT_EQ(w->rate, static_cast<uint32_t>(fmt.rate));
            EXPECT_EQ(w->bits, fmt.bits);
            EXPECT_EQ(w->dataSize, w->data.size());
            EXPECT_GT(w->fileSize, 2048u);
        }
    }
}

TEST_F(EspeakEngineTest, EightBitRenderingIsUnsigned) {
    auto w = Render("hello there", 4);
    ASSERT_TRUE(w);
    double sum = 0;
    for (unsigned char c : w->data) sum += c;
    EXPECT_NEAR(sum / double(w->data.size()), 128.0, 4.0);
}

TEST_F(EspeakEngineTest, RenderingDeliversNothingUntilTheEventLoopRuns) {
    auto w = Render("one two three", 22, kDefaultFlags);
    ASSERT_TRUE(w);
    EXPECT_TRUE(events.empty());
    QCoreApplication::processEvents();
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events.front().type, EventType::StartStream);
    EXPECT_EQ(events.back().type, EventType::EndStream);
    // The end of the stream is the end of the file's data.
    EXPECT_EQ(events.back().position, static_cast<int64_t>(w->dataSize));
    auto words = Of(EventType::Word);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].textPos, 0);
    EXPECT_EQ(words[0].length, 3);
    EXPECT_EQ(words[1].textPos, 4);
    EXPECT_EQ(words[2].textPos, 8);
    EXPECT_EQ(words[2].length, 5);
    EXPECT_FALSE(Of(EventType::Phoneme).empty());
    ASSERT_EQ(Of(EventType::VoiceChange).size(), 1u);
    EXPECT_EQ(Of(EventType::VoiceChange)[0].text, "English (America)");
}

TEST_F(EspeakEngineTest, DeliverPendingHandsOverTheRenderedFilesEventsAtOnce) {
    for (const char* word : {"one", "two"}) {
        ASSERT_TRUE(Render(word, 22, kDefaultFlags));
        engine.DeliverPending();
        ASSERT_FALSE(events.empty()) << word;
        EXPECT_EQ(events.back().type, EventType::EndStream) << word;
    }
    EXPECT_EQ(Of(EventType::StartStream).size(), 2u);
    const size_t delivered = events.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(events.size(), delivered);  // nothing is left for the event loop
}

TEST_F(EspeakEngineTest, SsmlBookmarksArriveAsBookmarkEvents) {
    Render("<speak>first <mark name=\"42\"/> second</speak>", 22);
    QCoreApplication::processEvents();
    auto marks = Of(EventType::Bookmark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].text, "42");
    EXPECT_EQ(marks[0].id, 42);
}

TEST_F(EspeakEngineTest, WordPositionsCountCharactersOfTheTextAsGiven) {
    struct Case {
        int voice;
        const char* text;
        std::vector<std::pair<long, long>> words;
    };
    const Case cases[] = {
        {1, "<speak>one two</speak>", {{7, 3}, {11, 3}}},  // markup counts: the positions are in the text
        {4, "苹果 apple", {{0, 1}, {1, 1}, {3, 5}}},       // characters, not bytes
        {1, "Hello there.\r\nFine.", {{0, 5}, {6, 5}, {14, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        events.clear();
        engine.SetVoice(c.voice);
        Render(c.text, 22);
        QCoreApplication::processEvents();
        std::vector<std::pair<long, long>> got;
        for (const auto& w : Of(EventType::Word)) got.emplace_back(w.textPos, w.length);
        EXPECT_EQ(got, c.words);
    }
}

TEST_F(EspeakEngineTest, TheRateChangesTheLengthOfTheSpeech) {
    engine.SetRate(-10);
    const auto slow = Render("a rather long sentence to be spoken", 22)->dataSize;
    engine.SetRate(10);
    const auto fast = Render("a rather long sentence to be spoken", 22)->dataSize;
    EXPECT_GT(slow, fast * 2);
    EXPECT_EQ(EspeakEngine::WordsPerMinute(0), 175);
}

TEST_F(EspeakEngineTest, LiveSpeechReturnsAtOnceAndDeliversItsEventsInTime) {
    QElapsedTimer t;
    t.start();
    const long stream = engine.Speak("one two three four", kDefaultFlags);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(engine.IsBusy());
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(stream); }, 10000));
    EXPECT_EQ(events.front().type, EventType::StartStream);
    EXPECT_EQ(Of(EventType::Word).size(), 4u);
    EXPECT_FALSE(Of(EventType::AudioLevel).empty());
    // Four words take the better part of a second to say.
    EXPECT_GT(times.back() - times.front(), 700);
    EXPECT_FALSE(engine.IsBusy());
}

TEST_F(EspeakEngineTest, PurgeBeforeSpeakCutsOffTheStreamBeingSpoken) {
    const long first = engine.Speak("this is a long sentence that will never be finished", kDefaultFlags);
    QTest::qWait(200);
    const long second = engine.Speak("short", kDefaultFlags);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(second); }, 10000));
    QTest::qWait(100);
    EXPECT_FALSE(Ended(first));
}

TEST_F(EspeakEngineTest, WithoutPurgeTheNextStreamWaitsItsTurn) {
    const long first = engine.Speak("first", kFlagsAsync);
    const long second = engine.Speak("second", kFlagsAsync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(second); }, 10000));
    ASSERT_TRUE(Ended(first));
    auto starts = Of(EventType::StartStream);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].stream, first);
    EXPECT_EQ(starts[1].stream, second);
}

TEST_F(EspeakEngineTest, PauseHoldsTheStreamUntilResume) {
    const long stream = engine.Speak("one two", kDefaultFlags);
    engine.Pause();
    QTest::qWait(2500);
    EXPECT_FALSE(Ended(stream));
    EXPECT_FALSE(engine.WaitUntilDone(-1));  // would never end while paused
    engine.Resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(stream); }, 10000));
}

TEST_F(EspeakEngineTest, SkipJumpsOverWholeSentences) {
    const long stream =
        engine.Speak("First sentence here. Second sentence here. Third one. Fourth one.", kDefaultFlags);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Of(EventType::Sentence).empty(); }, 5000));
    EXPECT_EQ(engine.Skip("Sentence", 2), 2);
    EXPECT_THROW(engine.Skip("Word", 1), SpeechError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(stream); }, 10000));
    std::vector<long> spoken;
    for (const auto& s : Of(EventType::Sentence)) spoken.push_back(s.textPos);
    // The first sentence and then the third and fourth; the second was skipped.
    ASSERT_EQ(spoken.size(), 3u);
    EXPECT_EQ(spoken[0], 0);
    EXPECT_EQ(spoken[1], 43);
}

TEST_F(EspeakEngineTest, SynchronousSpeakingBlocksUntilDone) {
    const long stream = engine.Speak("done", kPurgeBeforeSpeak);
    EXPECT_FALSE(engine.IsBusy());
    EXPECT_FALSE(Ended(stream));  // events still wait for the event loop
    QCoreApplication::processEvents();
    EXPECT_TRUE(Ended(stream));
}

TEST_F(EspeakEngineTest, AFileNameSpeaksTheFile) {
    const std::string wav = Path("in.wav");
    {
        WaveFile in(22);
        in.Open(wav);
        std::vector<int16_t> tone(22050, 3000);
        in.AppendPcm16Mono(tone.data(), tone.size(), 22050);
    }
    const std::string out = Path("out2.wav");
    WaveFile file(22);
    file.Open(out);
    engine.SetOutputFile(&file);
    engine.Speak(wav, kDefaultFlags | kIsFilename);
    EXPECT_EQ(file.DataBytes(), 44100);
    EXPECT_THROW(engine.Speak(Path("missing.txt"), kIsFilename), SpeechError);
}

// A file named as the text to speak that the engine could not hold is refused at once, with the
// reason naming it, before anything is decoded or synthesised: waves whose samples would take
// more than a sound may or whose rate no sound file uses, texts past an hour of speech, and any
// file larger than a sound may be.
TEST_F(EspeakEngineTest, AFileTooLargeToSpeakIsRefusedAtOnce) {
    using audio::testing::kMiB;
    using audio::testing::WriteWave;
    auto text = [](const std::string& path, uint64_t bytes) {
        std::ofstream(path) << "word ";
        std::filesystem::resize_file(path, bytes);  // NULs after the first word
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        uint64_t read;  // the bytes read before it is refused
        const char* reason;
    } cases[] = {
        {"8 KB at 1 Hz, 8-bit mono", [](const std::string& p) { WriteWave(p, 1, 8, 1, 8192); }, 8236, "1 Hz"},
        {"a 300 MB wave", [](const std::string& p) { WriteWave(p, 22050, 16, 1, 300 * kMiB); }, 0,
         "file too large"},
        {"a 2 GiB sparse wave", [](const std::string& p) { WriteWave(p, 22050, 16, 1, 2048 * kMiB); }, 0,
         "file too large"},
        {"100 MB at 8 kHz, 8-bit", [](const std::string& p) { WriteWave(p, 8000, 8, 1, 100 * kMiB); }, 0,
         "file too large"},
        {"twelve minutes at 4 kHz, 8-bit: 3 MB",
         [](const std::string& p) { WriteWave(p, 4000, 8, 1, 760 * 4000); }, 3 * kMiB, "too long"},
        {"a text of 2 MB", [&](const std::string& p) { text(p, 2 * kMiB); }, 2 * kMiB, "file too large"},
        {"a 2 GiB sparse text", [&](const std::string& p) { text(p, 2048 * kMiB); }, 0, "file too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("file");
        c.make(path);
        const int64_t peakBefore = audio::testing::PeakMemoryMiB();
        const auto start = std::chrono::steady_clock::now();
        try {
            engine.Speak(path, kDefaultFlags | kIsFilename);
            ADD_FAILURE() << "spoken";
        } catch (const SpeechError& e) {
            const std::string why = e.what();
            EXPECT_NE(why.find(path), std::string::npos) << why;
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_LT(audio::testing::PeakMemoryMiB() - peakBefore, static_cast<int64_t>(c.read / kMiB) + 16);
        EXPECT_FALSE(engine.IsBusy());
    }
    // A text of an hour's speech is still read.
    text(Path("file"), kMostSpokenFileBytes);
    const std::string wav = Path("out.wav");
    WaveFile file(22);
    file.Open(wav);
    engine.SetOutputFile(&file);
    engine.Speak(Path("file"), kDefaultFlags | kIsFilename);
    EXPECT_GT(file.DataBytes(), 0);
}

// A wave file made to show a check one format and a decoder another is refused with the reason,
// at once and decoding nothing: its samples are read by the one reader that judged them.
TEST_F(EspeakEngineTest, AWaveOfTwoFormatsIsRefusedWithTheReason) {
    using namespace audio::testing;
    const std::string twelveKb(12 * 1024, '\x10');
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"1 Hz 8-bit mono first, 44.1 kHz after",
         Riff(FormatChunk(1, 1, 8) + FormatChunk(1, 44100, 16) + Chunk("data", twelveKb)),
         "two format chunks"},
        {"a format after the data",
         Riff(FormatChunk(1, 44100, 16) + Chunk("data", twelveKb) + FormatChunk(1, 1, 8)),
         "after its sound data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("word.wav");
        WriteSparse(path, c.bytes);
        const int64_t peakBefore = PeakMemoryMiB();
        const auto start = std::chrono::steady_clock::now();
        try {
            engine.Speak(path, kDefaultFlags | kIsFilename);
            ADD_FAILURE() << "spoken";
        } catch (const SpeechError& e) {
            const std::string why = e.what();
            EXPECT_NE(why.find("cannot play " + path + ": "), std::string::npos) << why;
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_LT(PeakMemoryMiB() - peakBefore, 16);
    }
}

// The channel of the mixer that plays, or -1.
int PlayingChannel() {
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c))
            return c;
    return -1;
}

// A wave file of most of a minute plays through the mixer a piece at a time: what the mixer
// plays, and the window waits to have converted, is about five seconds of it.
TEST_F(EspeakEngineTest, ALongWavePlaysThroughTheMixerAPieceAtATime) {
    if (!testprocess::Mixer().Open())
        GTEST_SKIP() << "no audio device";
    const std::string path = Path("long.wav");
    audio::testing::WriteWave(path, 4000, 8, 1, 59 * 4000);
    engine.Speak(path, kDefaultFlags | kIsFilename);
    EXPECT_TRUE(engine.IsBusy());
    const int channel = PlayingChannel();
    ASSERT_GE(channel, 0);
    const audio::OutputFormat out = testprocess::Mixer().Output();
    const auto bytesPerSecond = static_cast<Uint32>(out.rate * out.channels * 2);
    EXPECT_LE(Mix_GetChunk(channel)->alen, 5 * bytesPerSecond);
    EXPECT_GE(Mix_GetChunk(channel)->alen, 49 * bytesPerSecond / 10);
    engine.Speak("", kPurgeBeforeSpeak);
}

// Where one piece ends the next takes over: the channel plays on without a break.
TEST_F(EspeakEngineTest, ThePiecesOfLongSpeechFollowEachOtherWithoutABreak) {
    if (!testprocess::Mixer().Open())
        GTEST_SKIP() << "no audio device";
    const std::string path = Path("long.wav");
    audio::testing::WriteWave(path, 22050, 16, 1, 7 * 44100);
    engine.Speak(path, kDefaultFlags | kIsFilename);
    const int channel = PlayingChannel();
    ASSERT_GE(channel, 0);
    const Uint32 firstBytes = Mix_GetChunk(channel)->alen;  // five seconds; the second, two
    QElapsedTimer clock;
    clock.start();
    bool next = false;
    while (clock.elapsed() < 6500) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(Mix_Playing(channel)) << "silent after " << clock.elapsed() << " ms";
        next = next || Mix_GetChunk(channel)->alen != firstBytes;
        QTest::qWait(2);
    }
    EXPECT_TRUE(next) << "the second piece never started";
    engine.Speak("", kPurgeBeforeSpeak);
}

// A second of a tone as a wave file: spoken with IsFilename, it sounds the same every time.
std::string ToneFile(const QTemporaryDir& dir) {
    const std::string path = dir.filePath("tone.wav").toStdString();
    WaveFile tone(22);
    tone.Open(path);
    std::vector<int16_t> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.125));
    tone.AppendPcm16Mono(samples.data(), samples.size(), 22050);
    tone.Close();
    return path;
}

// What speaking text with flags renders into a file of the format code.
std::string RenderedData(EspeakEngine& engine, const std::string& text, int flags, int code,
                         const QTemporaryDir& dir) {
    const std::string path = dir.filePath("rendered.wav").toStdString();
    WaveFile file(code);
    file.Open(path);
    engine.SetOutputFile(&file);
    engine.Speak(text, flags);
    engine.SetOutputFile(nullptr);
    file.Close();
    const auto w = testing::ReadWave(path);
    return w ? w->data : std::string();
}

// Listing the devices starts and stops the audio system: binding the voice to its output again
// after each rendered file must not list them each time, nor open the device again.
TEST(EspeakEngineOutputs, TheDevicesAreListedOnceAndAgainOnlyWhenAsked) {
    auto fake = std::make_unique<audio::testing::FakePlaybackDevices>();
    audio::testing::FakePlaybackDevices& devices = *fake;
    EspeakEngine engine(testprocess::Mixer(), testprocess::Speech(), std::move(fake));
    QTemporaryDir dir;
    for (int i = 0; i < 5; ++i) {
        WaveFile file(22);
        file.Open(dir.filePath("w.wav").toStdString());
        engine.SetOutputFile(&file);
        engine.Speak("word", kDefaultFlags);
        engine.WaitUntilDone(-1);
        engine.SetAudioOutput(1);
        engine.SetAudioFormat(22);
        file.Close();
    }
    EXPECT_EQ(devices.listings, 1);
    EXPECT_EQ(devices.opened.size(), 1u);
    EXPECT_THROW(engine.SetAudioOutput(2), SpeechError);

    devices.names.insert(devices.names.begin(), "USB");
    EXPECT_EQ(engine.GetAudioOutputs().size(), 3u);
    EXPECT_EQ(devices.listings, 2);
    EXPECT_NO_THROW(engine.SetAudioOutput(2));  // "Headphones", open already
    EXPECT_EQ(devices.listings, 2);
    EXPECT_EQ(devices.opened.size(), 1u);
    QCoreApplication::processEvents();
}

// The speech window binds its voice to the chosen output and then sets the chosen format.
TEST(EspeakEngineOutputs, SpeechPlaysOnTheChosenDeviceInTheChosenFormat) {
    auto fake = std::make_unique<audio::testing::FakePlaybackDevices>();
    audio::testing::FakePlaybackDevices& devices = *fake;
    EspeakEngine engine(testprocess::Mixer(), testprocess::Speech(), std::move(fake));
    ASSERT_EQ(engine.GetAudioOutputs(), (std::vector<std::string>{"Speakers", "Headphones"}));
    engine.SetAudioOutput(1);
    engine.SetAudioFormat(4);  // "SAFT8kHz8BitMono"
    // One device open at a time: the format opened it again.
    ASSERT_EQ(devices.opened.size(), 2u);
    EXPECT_EQ(devices.opened[0]->spec, (audio::PcmSpec{22050, 16, 1}));
    EXPECT_TRUE(devices.opened[0]->closed);
    auto headphones = devices.opened[1];
    EXPECT_EQ(headphones->name, "Headphones");
    EXPECT_EQ(headphones->spec, (audio::PcmSpec{8000, 8, 1}));

    QTemporaryDir dir;
    const std::string tone = ToneFile(dir);
    engine.Speak(tone, kPurgeBeforeSpeak | kIsFilename);
    // The device played what a file of that format holds for the same sound.
    const std::string rendered = RenderedData(engine, tone, kPurgeBeforeSpeak | kIsFilename, 4, dir);
    EXPECT_EQ(rendered.size(), 8000u);
    EXPECT_EQ(headphones->played, rendered);
    EXPECT_EQ(devices.opened.size(), 2u);

    // Pausing holds the device; stopping empties it.
    const long stream = engine.Speak("one two three four five", kDefaultFlags);
    engine.Pause();
    engine.Resume();
    engine.Speak("", kPurgeBeforeSpeak);
    const std::vector<std::string> tail(headphones->calls.end() - 4, headphones->calls.end());
    EXPECT_EQ(tail[0].rfind("Play ", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()),
              (std::vector<std::string>{"Pause", "Resume", "Stop"}));
    EXPECT_GT(stream, 0);

    // The default output is the mixer's: the device closes.
    engine.SetAudioOutput(-1);
    EXPECT_TRUE(headphones->closed);
    engine.Speak("hello", kPurgeBeforeSpeak);
    EXPECT_TRUE(devices.StillOpen().empty());
    QCoreApplication::processEvents();
}

TEST(EspeakEngineOutputs, ADeviceThatCannotBeOpenedLeavesTheOutputAsItWas) {
    auto fake = std::make_unique<audio::testing::FakePlaybackDevices>();
    audio::testing::FakePlaybackDevices& devices = *fake;
    devices.names.push_back("USB");
    EspeakEngine engine(testprocess::Mixer(), testprocess::Speech(), std::move(fake));
    engine.SetAudioOutput(1);
    devices.refusing = {"USB"};
    try {
        engine.SetAudioOutput(2);
        ADD_FAILURE() << "the busy device was taken";
    } catch (const SpeechError& e) {
        EXPECT_STREQ(e.what(), "USB is busy");
    }
    // The headphones, closed for the attempt, are open again and play.
    auto open = devices.StillOpen();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->name, "Headphones");
    std::vector<std::string> lost;
    engine.SetOutputLostSink(
        [&lost](const std::string& output, const std::string&) { lost.push_back(output); });
    devices.refusing = {"Headphones"};
    EXPECT_THROW(engine.SetAudioFormat(39), SpeechError);
    EXPECT_EQ(engine.AudioFormat(), 22);
    // Nothing could be opened again: the speech goes to the default output, and the loss is told.
    EXPECT_TRUE(devices.StillOpen().empty());
    engine.Speak("hello", kPurgeBeforeSpeak);
    QCoreApplication::processEvents();
    EXPECT_EQ(lost, std::vector<std::string>{"Headphones"});
}

// The first output is the system's default, where the mixer plays: choosing it opens no device of
// its own, so a sound system that lets one user at a time have the device keeps it for the mixer.
TEST(EspeakEngineOutputs, TheDefaultOutputPlaysThroughTheMixer) {
    auto fake = std::make_unique<audio::testing::FakePlaybackDevices>();
    audio::testing::FakePlaybackDevices& devices = *fake;
    EspeakEngine engine(testprocess::Mixer(), testprocess::Speech(), std::move(fake));
    engine.SetAudioOutput(1);
    ASSERT_EQ(devices.StillOpen().size(), 1u);
    engine.SetAudioOutput(0);
    engine.SetAudioFormat(4);
    engine.Speak("hello", kPurgeBeforeSpeak);
    EXPECT_TRUE(devices.StillOpen().empty());
    EXPECT_EQ(devices.opened.size(), 1u);
    QCoreApplication::processEvents();
}

// A sound card that writes what it plays to a file.
class DiskDriverTest : public ::testing::Test {
protected:
    // The mixer, which earlier speech opened, lets the audio system go, so the disk driver can
    // start; it opens again on the test's own driver when it is next used.
    static QTemporaryDir& MixerClosed(QTemporaryDir& dir) {
        testprocess::Mixer().Close();
        return dir;
    }
    void TearDown() override { testprocess::Mixer().Close(); }

    QTemporaryDir dir;
    audio::testing::ScopedDiskAudio disk{MixerClosed(dir).filePath("played.raw").toStdString()};
};

// On a driver with one device, the speech window's start-up choice (output 0 in its start-up
// format) leaves the device to the mixer, which then plays the speech and every other sound.
TEST_F(DiskDriverTest, TheDefaultOutputLeavesTheDeviceToTheMixer) {
    {
        EspeakEngine engine(testprocess::Mixer(), testprocess::Speech());
        ASSERT_EQ(engine.GetAudioOutputs(), std::vector<std::string>{"System audio output device"});
        engine.SetAudioOutput(0);
        engine.SetAudioFormat(22);
        engine.Speak(ToneFile(dir), kPurgeBeforeSpeak | kIsFilename);
        EXPECT_TRUE(testprocess::Mixer().IsOpen());
        QTest::qWait(300);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(disk.Played().empty());
}

// A tone sweeping over the seconds as a wave file at the synthesiser's rate, 16-bit mono.
std::string SweepWave(int seconds) {
    const std::vector<int16_t> samples = audio::testing::Sweep(seconds, 22050, 1);
    std::string bytes = wave::PcmHeader(22050, 16, 1, static_cast<uint32_t>(samples.size() * 2));
    bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    return bytes;
}

// Speech longer than a piece reaches the sound card whole, once and in order: where one piece
// ends the next begins at the very next sample, as when the mixer plays the whole wave as one
// sound.
TEST_F(DiskDriverTest, LongSpeechIsHeardWholeOnceAndInOrder) {
    const std::string bytes = SweepWave(12);
    const std::string path = dir.filePath("sweep.wav").toStdString();
    audio::testing::WriteSparse(path, bytes);
    std::string whole;
    audio::OutputFormat out;
    {
        EspeakEngine engine(testprocess::Mixer(), testprocess::Speech());
        engine.Speak(path, kFlagsAsync | kPurgeBeforeSpeak | kIsFilename);
        ASSERT_TRUE(testprocess::Mixer().IsOpen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.IsBusy(); }, 30000));
        const std::unique_ptr<audio::Sound> sound = audio::Sound::FromBytes(testprocess::Mixer(), bytes);
        ASSERT_TRUE(sound);
        whole.assign(reinterpret_cast<const char*>(sound->chunk()->abuf), sound->chunk()->alen);
        out = testprocess::Mixer().Output();
        QCoreApplication::processEvents();
    }
    // The driver writes what the mixer mixed some buffers later.
    ASSERT_TRUE(disk.WaitForMore(static_cast<uint64_t>(out.rate * out.channels)));
    testprocess::Mixer().Close();
    const audio::testing::Heard heard = audio::testing::Follow(disk.Played(), whole, out.channels);
    ASSERT_TRUE(heard.found);
    EXPECT_TRUE(heard.breaks.empty()) << audio::testing::Describe(heard, out.rate);
    EXPECT_EQ(heard.frames, whole.size() / (2 * static_cast<size_t>(out.channels)));
}

}  // namespace
}  // namespace speech
