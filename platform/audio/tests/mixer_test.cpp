#include "platform/audio/mixer.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/testing/disk_audio.h"
#include "platform/audio/testing/recording.h"
#include "platform/audio/testing/sdl_allocations.h"
#include "platform/audio/testing/sound_files.h"
#include "platform/audio/wave_samples.h"
#include "platform/testing/fifo.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/test_paths.h"
#include "platform/wave/wave.h"

namespace {
// SDL's allocations are counted from the program's start, before SDL allocates anything.
const bool kSdlAllocationsCounted = audio::testing::SdlAllocations::Install();
}  // namespace

// Runs with SDL_AUDIODRIVER=dummy: the mixer opens, plays and reports without a sound card.
TEST(Mixer, PlaysPcmOnReservedChannels) {
    audio::Mixer mixer;
    audio::Mixer& m = mixer;
    ASSERT_TRUE(m.Open());
    int a = m.ReserveChannels(10);
    int b = m.ReserveChannels(1);
    EXPECT_EQ(b, a + 10);

    std::vector<int16_t> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    auto sound = audio::Sound::FromPcm16(mixer, tone.data(), tone.size(), 22050, 1);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->DurationMs(), 1000, 5);
    EXPECT_TRUE(m.Play(b, *sound));
    EXPECT_TRUE(m.IsPlaying(b));
    EXPECT_FALSE(m.IsPlaying(a));
    m.Stop(b);
    EXPECT_FALSE(m.IsPlaying(b));
}

TEST(Mixer, UnreadableSoundsAreRefusedQuietly) {
    audio::Mixer mixer;
    EXPECT_FALSE(audio::Sound::FromFile(mixer, "/nonexistent.wav"));
    // A FIFO in place of a wave file is refused at once, the mixer open.
    char folder[] = "/tmp/mixer-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/fifo.wav";
    ASSERT_TRUE(platform_testing::MakeFifo(fifo));
    std::unique_ptr<audio::Sound> sound;
    EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn(
        {fifo}, [&] { sound = audio::Sound::FromFile(mixer, fifo); }));
    EXPECT_FALSE(sound);
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(audio::Sound::FromBytes(mixer, "not a wave file"));
    EXPECT_FALSE(audio::Sound::FromBytes(mixer, ""));
}

// A wave of a sweeping tone, 16-bit mono at 22,050 Hz.
std::string SweepWave(double seconds) {
    const std::vector<int16_t> samples = audio::testing::Sweep(seconds, 22050, 1);
    std::string bytes = wave::PcmHeader(22050, 16, 1, static_cast<uint32_t>(samples.size() * 2));
    bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    return bytes;
}

std::string Bytes(const audio::Sound& sound) {
    return std::string(reinterpret_cast<const char*>(sound.chunk()->abuf), sound.chunk()->alen);
}

// Part of what a wave makes is that part of the sound the whole wave makes, up to its end.
TEST(Mixer, APartOfAWaveIsThatPartOfTheWholeWavesSound) {
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    const std::string wave = SweepWave(1);
    const std::string whole = Bytes(*audio::Sound::FromBytes(mixer, wave));
    const size_t frameBytes = static_cast<size_t>(mixer.channels()) * 2;
    const size_t frames = whole.size() / frameBytes;
    struct Case {
        size_t first, count;
        size_t kept;  // 0: no sound
    } cases[] = {
        {0, 1000, 1000},        {12345, 5000, 5000}, {40000, SIZE_MAX, frames - 40000},
        {frames - 10, 100, 10}, {frames, 1, 0},      {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.count));
        const std::unique_ptr<audio::Sound> part = audio::Sound::FromBytes(mixer, wave, c.first, c.count);
        ASSERT_EQ(part != nullptr, c.kept > 0);
        if (part) {
            EXPECT_TRUE(Bytes(*part) == whole.substr(c.first * frameBytes, c.kept * frameBytes));
        }
    }
}

// Sounds cut from a sweeping tone in the mixer's own format, and their samples one after another.
struct Parts {
    std::vector<std::unique_ptr<audio::Sound>> sounds;
    std::string samples;
};

Parts SweepParts(audio::Mixer& mixer, const std::vector<double>& seconds) {
    const audio::OutputFormat out = mixer.Output();
    std::vector<size_t> parts;
    size_t total = 0;
    for (const double s : seconds)
        total += parts.emplace_back(static_cast<size_t>(std::lround(s * out.rate)));
    const std::vector<int16_t> sweep =
        audio::testing::Sweep(static_cast<double>(total) / out.rate, out.rate, out.channels);
    Parts p;
    size_t frame = 0;
    for (const size_t frames : parts) {
        p.sounds.push_back(audio::Sound::FromPcm16(
            mixer, sweep.data() + frame * static_cast<size_t>(out.channels), frames, out.rate, out.channels));
        p.samples += Bytes(*p.sounds.back());
        frame += frames;
    }
    return p;
}

// What the mixer's output takes for half a second.
uint64_t HalfASecond(const audio::Mixer& mixer) {
    return static_cast<uint64_t>(mixer.frequency() * mixer.channels());
}

bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A sound queued on a channel starts the moment the one playing there ends, in the same pass of
// the mixer: the sound card hears the sounds as one, with not a sample between them or missing,
// though neither ends where a buffer of the mixer does. Queued where nothing plays, a sound
// starts at once.
TEST(MixerQueue, AQueuedSoundFollowsWithoutASampleBetween) {
    platform_testing::TempFolder folder;
    audio::testing::ScopedDiskAudio disk(folder.File("played.raw"));
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    const int channel = mixer.ReserveChannels(1);
    Parts p = SweepParts(mixer, {0.15, 0.6, 0.2});
    const uint64_t before = mixer.QueuedStarts(channel);
    ASSERT_TRUE(mixer.Queue(channel, *p.sounds[0]));
    EXPECT_EQ(mixer.QueuedStarts(channel), before + 1);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    ASSERT_TRUE(mixer.Queue(channel, *p.sounds[1]));
    ASSERT_TRUE(WaitFor([&] { return mixer.QueuedStarts(channel) == before + 2; }));
    ASSERT_TRUE(mixer.Queue(channel, *p.sounds[2]));
    ASSERT_TRUE(WaitFor([&] { return !mixer.IsPlaying(channel); }));
    EXPECT_EQ(mixer.QueuedStarts(channel), before + 3);
    const int channels = mixer.channels();
    ASSERT_TRUE(disk.WaitForMore(HalfASecond(mixer)));
    mixer.Close();
    const audio::testing::Heard heard = audio::testing::Follow(disk.Played(), p.samples, channels);
    ASSERT_TRUE(heard.found);
    EXPECT_TRUE(heard.breaks.empty()) << audio::testing::Describe(heard, 44100);
    EXPECT_EQ(heard.frames, p.samples.size() / (2 * static_cast<size_t>(channels)));
}

// What waits on a channel never plays once the channel is stopped, another sound is played
// there, or the sound waiting goes (the sanitizers would find it played from freed memory).
TEST(MixerQueue, AQueuedSoundIsDroppedByStopByPlayAndByItsOwnEnd) {
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    const int channel = mixer.ReserveChannels(1);
    struct Case {
        const char* what;
        std::function<void(Parts&)> drop;
    } cases[] = {
        {"stopping the channel", [&](Parts&) { mixer.Stop(channel); }},
        {"playing another sound there", [&](Parts& p) { mixer.Play(channel, *p.sounds[2]); }},
        {"the queued sound going", [&](Parts& p) { p.sounds[1].reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parts p = SweepParts(mixer, {0.5, 0.1, 0.1});
        ASSERT_TRUE(mixer.Play(channel, *p.sounds[0]));
        ASSERT_TRUE(mixer.Queue(channel, *p.sounds[1]));
        const uint64_t before = mixer.QueuedStarts(channel);
        c.drop(p);
        ASSERT_TRUE(WaitFor([&] { return !mixer.IsPlaying(channel); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(mixer.QueuedStarts(channel), before);
        EXPECT_FALSE(mixer.IsPlaying(channel));
    }
}

// Pausing the channel holds what waits there: on resuming, the sound playing plays out and the
// one queued follows it without a sample between.
TEST(MixerQueue, PausingKeepsTheQueuedSound) {
    platform_testing::TempFolder folder;
    audio::testing::ScopedDiskAudio disk(folder.File("played.raw"));
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    const int channel = mixer.ReserveChannels(1);
    Parts p = SweepParts(mixer, {1, 0.2});
    ASSERT_TRUE(mixer.Play(channel, *p.sounds[0]));
    ASSERT_TRUE(mixer.Queue(channel, *p.sounds[1]));
    const uint64_t before = mixer.QueuedStarts(channel);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    mixer.Pause(channel);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(mixer.QueuedStarts(channel), before);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.Resume(channel);
    ASSERT_TRUE(WaitFor([&] { return !mixer.IsPlaying(channel); }));
    EXPECT_EQ(mixer.QueuedStarts(channel), before + 1);
    const int channels = mixer.channels();
    ASSERT_TRUE(disk.WaitForMore(HalfASecond(mixer)));
    mixer.Close();
    const audio::testing::Heard heard = audio::testing::Follow(disk.Played(), p.samples, channels);
    ASSERT_TRUE(heard.found);
    EXPECT_EQ(heard.frames, p.samples.size() / (2 * static_cast<size_t>(channels)));
    // At most the pause's silence, within the first sound.
    ASSERT_LE(heard.breaks.size(), 1u) << audio::testing::Describe(heard, 44100);
    for (const audio::testing::Break& b : heard.breaks) {
        EXPECT_GT(b.shift, 0);
        EXPECT_EQ(b.changed, 0u);
        EXPECT_LT(b.at, p.sounds[0]->chunk()->alen / (2 * static_cast<size_t>(channels)));
    }
}

// Sound files of every shape a learner may drop in. Those longer than a sound may last, larger
// than a sound file may be, or at a sample rate no sound file uses, are refused from their size
// or header, at once and reading nothing more; the rest play, a minute of CD-quality stereo too.
TEST(Mixer, RefusesSoundsTooLongToPlayFromTheirHeadersAndPlaysTheRest) {
    using audio::testing::kMiB;
    struct Case {
        const char* what;
        int rate, bits, channels;
        uint64_t dataBytes;
        uint64_t claimedBytes;  // what the header claims; 0: dataBytes
        bool plays;
    } cases[] = {
        {"a 300 MB song at 22,050 Hz, 16-bit mono", 22050, 16, 1, 300 * kMiB, 0, false},
        {"a 2 GiB sparse wave", 22050, 16, 1, 2048 * kMiB, 0, false},
        {"a 40 MB song at 22,050 Hz", 22050, 16, 1, 40 * kMiB, 0, false},
        {"42 minutes at 8 kHz, 8-bit mono", 8000, 8, 1, 42 * 60 * 8000, 0, false},
        {"twelve minutes at 4 kHz, 8-bit mono: 3 MB", 4000, 8, 1, 760 * 4000, 0, false},
        {"twelve minutes at 22,050 Hz, 8-bit mono: 16.8 MB", 22050, 8, 1, 760 * 22050, 0, false},
        {"a minute and a second of CD-quality stereo", 44100, 16, 2, 61 * 176400, 0, false},
        {"a minute at 192 kHz, 16-bit stereo: 46 MB", 192000, 16, 2, 60 * 768000, 0, false},
        {"a minute at 96 kHz, 24-bit stereo: 35 MB", 96000, 24, 2, 60 * 576000, 0, false},
        {"8 KB at 1 Hz, 8-bit mono", 1, 8, 1, 8192, 0, false},
        {"a second at 3,999 Hz", 3999, 8, 1, 3999, 0, false},
        {"a second at 200 kHz", 200000, 16, 1, 400000, 0, false},
        {"a spoken word: two seconds at 22,050 Hz, 16-bit mono", 22050, 16, 1, 88200, 0, true},
        {"a minute of CD-quality stereo", 44100, 16, 2, 60 * 176400, 0, true},
        {"a minute at 4 kHz, 8-bit mono", 4000, 8, 1, 60 * 4000, 0, true},
        {"a second at 192 kHz", 192000, 16, 2, 768000, 0, true},
        {"a second at 4 kHz, 8-bit", 4000, 8, 1, 4000, 0, true},
        // The data is what the file holds, whatever its chunk claims.
        {"a header claiming 2 GiB over a second of sound", 22050, 16, 1, 44100, 2048 * kMiB, true},
        {"a header claiming a second over a minute of sound", 22050, 16, 1, 60 * 44100, 44100, true},
        {"a header claiming a minute over twelve minutes of sound", 22050, 8, 1, 760 * 22050, 60 * 22050,
         true},
    };
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    const int channel = mixer.ReserveChannels(1);
    platform_testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("sound.wav");
        audio::testing::WriteWave(path, c.rate, c.bits, c.channels, c.dataBytes, c.claimedBytes);
        const int64_t peakBefore = audio::testing::PeakMemoryMiB();
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<audio::Sound> sound = audio::Sound::FromFile(mixer, path);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(sound != nullptr, c.plays);
        if (sound) {
            EXPECT_TRUE(mixer.Play(channel, *sound));
            mixer.Stop(channel);
            continue;
        }
        // A refusal reads and decodes nothing: the header told.
        EXPECT_LT(took, std::chrono::seconds(1));
        EXPECT_LT(audio::testing::PeakMemoryMiB() - peakBefore, 8);
    }
}

// Converting a sound takes, beside its file, the converted samples and one piece of fixed size,
// whatever the rates: never a buffer many times the sound.
TEST(Mixer, ConvertingASoundTakesItsSamplesAndOnePiece) {
    using audio::testing::SdlAllocations;
    if (!SdlAllocations::Installed())
        GTEST_SKIP() << "SDL had allocated before the test program started";
    struct Case {
        const char* what;
        int rate, bits, channels;
        double seconds;
    } cases[] = {
        {"a minute at 4 kHz, 8-bit mono", 4000, 8, 1, 60},
        {"a minute at 22,050 Hz, 8-bit mono", 22050, 8, 1, 60},
        {"a minute at 48 kHz, 8-bit mono", 48000, 8, 1, 60},
        {"a minute at 192 kHz, 8-bit mono", 192000, 8, 1, 60},
        {"twenty seconds at 192 kHz, 16-bit stereo", 192000, 16, 2, 20},
        {"a minute at 11,025 Hz, 32-bit, six channels", 11025, 32, 6, 60},
    };
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    const audio::OutputFormat out = mixer.Output();
    platform_testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("sound.wav");
        const auto frames = static_cast<uint64_t>(c.seconds * c.rate);
        audio::testing::WriteWave(path, c.rate, c.bits, c.channels, frames * c.channels * c.bits / 8);
        SdlAllocations::ResetPeak();
        const size_t before = SdlAllocations::Held();
        std::unique_ptr<audio::Sound> sound = audio::Sound::FromFile(mixer, path);
        ASSERT_TRUE(sound);
        const size_t converted = frames * static_cast<uint64_t>(out.rate) / c.rate * out.channels * 2;
        EXPECT_EQ(sound->chunk()->alen, converted);
        EXPECT_LE(SdlAllocations::Peak() - before, converted + (size_t{2} << 20));
    }
}

// Files made so that a check reading their headers one way and a decoder reading them another
// would disagree: two formats (either first), a format after the data, two data chunks, AIFF
// files named as waves (one whose first COMM chunk gives 2 Hz and whose last gives 44.1 kHz),
// and files of other formats whose headers claim a second but that hold an hour, never end, or
// hold nothing. No file reaches any decoder but the program's own: each is refused at once,
// taking no more memory than the file.
TEST(Mixer, FilesMadeToGetPastTheChecksAreRefused) {
    using namespace audio::testing;
    const std::string twelveKb(12 * 1024, '\x10');
    const uint32_t tenMb = 10 << 20;
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t zerosAfter = 0;  // the file's sparse rest, which its sizes count
    } cases[] = {
        {"two formats, 1 Hz 8-bit mono first, 44.1 kHz after",
         Riff(FormatChunk(1, 1, 8) + FormatChunk(1, 44100, 16) + Chunk("data", twelveKb))},
        {"two formats, 4000 Hz 8-bit mono first, 44.1 kHz stereo after: 10 MB of data",
         Riff(FormatChunk(1, 4000, 8) + FormatChunk(2, 44100, 16) + "data" + Le32(tenMb), tenMb), tenMb},
        {"two formats, 44.1 kHz first, 1 Hz after",
         Riff(FormatChunk(1, 44100, 16) + FormatChunk(1, 1, 8) + Chunk("data", twelveKb))},
        {"a format after the data",
         Riff(FormatChunk(1, 44100, 16) + Chunk("data", twelveKb) + FormatChunk(1, 1, 8))},
        {"two data chunks, the second of 10 MB",
         Riff(FormatChunk(1, 22050, 16) + Chunk("data", twelveKb) + "data" + Le32(tenMb), tenMb), tenMb},
        {"an AIFF whose COMM chunks give 2 Hz, then 44.1 kHz",
         Aiff(AiffComm(12 * 1024, 2) + AiffSound(12 * 1024) + AiffComm(12 * 1024, 44100))},
        {"an AIFF of a second at 16,384 Hz", Aiff(AiffComm(16384, 16384) + AiffSound(16384))},
        {"an MP3 of an hour whose header claims a second", SilentMp3(50000, 14)},
        {"a tracker module that jumps back to its start", LoopingModule()},
        {"a FLAC header claiming a second", "fLaC" + std::string("\x80\0\0\x22", 4) + std::string(34, '\0')},
        {"an Ogg page", "OggS" + std::string(60, '\0')},
        {"a VOC header", "Creative Voice File\x1A" + std::string(40, '\0')},
        {"a MIDI header", "MThd" + Be32(6) + Be16(0) + Be16(1) + Be16(96) + "MTrk" + Be32(4) +
                              std::string("\x00\xFF\x2F\x00", 4)},
        {"a RIFF file of another form", "RIFF" + Le32(16) + "AVI " + std::string(12, '\0')},
    };
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    platform_testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("sound.wav");
        WriteSparse(path, c.bytes, c.bytes.size() + c.zerosAfter);
        const int64_t peakBefore = PeakMemoryMiB();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(audio::Sound::FromFile(mixer, path));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        const uint64_t fileBytes = c.bytes.size() + c.zerosAfter;
        EXPECT_LT(PeakMemoryMiB() - peakBefore, static_cast<int64_t>(fileBytes / kMiB) + 16);
    }
}

// Sizes that do not match what the file holds: the sound is what the file really holds.
TEST(Mixer, SizesThatLiePlayWhatTheFileHolds) {
    using namespace audio::testing;
    const std::string second(44100, '\0');  // a second at 22,050 Hz, 16-bit mono
    const std::string fmt = FormatChunk(1, 22050, 16);
    struct Case {
        const char* what;
        std::string bytes;
        int ms;
    } cases[] = {
        {"a RIFF size of 4 GiB", "RIFF" + Le32(0xFFFFFFFF) + "WAVE" + fmt + Chunk("data", second), 1000},
        {"a RIFF size of nothing", "RIFF" + Le32(0) + "WAVE" + fmt + Chunk("data", second), 1000},
        {"a data chunk claiming 4 GiB", Riff(fmt) + "data" + Le32(0xFFFFFFFF) + second, 1000},
        {"a data chunk claiming half of what follows", Riff(fmt) + "data" + Le32(22050) + second, 500},
        {"a data chunk ending in half a sample", Riff(fmt + Chunk("data", second + "x")), 1000},
    };
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<audio::Sound> sound = audio::Sound::FromBytes(mixer, c.bytes);
        ASSERT_TRUE(sound);
        EXPECT_NEAR(sound->DurationMs(), c.ms, 1);
    }
}

// Every sound the program ships or makes reaches the mixer as it did when SDL_mixer's own loader
// (Mix_LoadWAV_RW, called here only to compare) read the file: the same bytes, sample for sample;
// and decodes to what SDL's wave loader gave.
TEST(Mixer, ShippedAndMadeSoundsReachTheMixerAsSdlMixerLoadedThem) {
    using namespace audio::testing;
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testpaths::DataDir()))
        if (entry.path().extension() == ".wav")
            files.emplace_back(entry.path().string(), platform_testing::ReadBytes(entry.path().string()));
    ASSERT_GE(files.size(), 8u);
    // Made shapes: every byte value once in a while, so the decoders meet every sample.
    auto noise = [](size_t bytes) {
        std::string s(bytes, '\0');
        uint32_t x = 12345;
        for (char& c : s) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
        return s;
    };
    struct Shape {
        const char* what;
        int channels, rate, bits;
        uint16_t encoding;
        size_t bytes;
    } shapes[] = {
        {"8-bit mono, 11,025 Hz", 1, 11025, 8, wave::kPcm, 11025},
        {"16-bit stereo, 22,050 Hz", 2, 22050, 16, wave::kPcm, 88200},
        {"16-bit mono, 44,100 Hz", 1, 44100, 16, wave::kPcm, 88200},
        {"16-bit stereo, 44,100 Hz: the mixer's own format", 2, 44100, 16, wave::kPcm, 17640},
        {"16-bit mono, 22,050 Hz, ending in half a sample", 1, 22050, 16, wave::kPcm, 4411},
        {"8-bit stereo, 8,000 Hz", 2, 8000, 8, wave::kPcm, 16000},
        {"16-bit mono, 16,000 Hz", 1, 16000, 16, wave::kPcm, 32000},
        {"24-bit stereo, 48,000 Hz", 2, 48000, 24, wave::kPcm, 28800},
        {"32-bit mono, 32,000 Hz", 1, 32000, 32, wave::kPcm, 12800},
        {"32-bit float stereo, 96,000 Hz", 2, 96000, 32, wave::kIeeeFloat, 76800},
        {"A-law mono, 8,000 Hz", 1, 8000, 8, wave::kALaw, 8000},
        {"mu-law stereo, 8,000 Hz", 2, 8000, 8, wave::kMuLaw, 8000},
        {"16-bit mono, 4,000 Hz", 1, 4000, 16, wave::kPcm, 8000},
        {"16-bit mono, 192,000 Hz", 1, 192000, 16, wave::kPcm, 38400},
        // Long enough to be converted in many pieces.
        {"fifty seconds of 16-bit mono, 22,050 Hz", 1, 22050, 16, wave::kPcm, 50 * 44100},
        {"fifty seconds of 8-bit mono, 4,000 Hz", 1, 4000, 8, wave::kPcm, 50 * 4000},
        {"thirty seconds of 24-bit stereo, 48,000 Hz", 2, 48000, 24, wave::kPcm, 30 * 288000},
        {"twenty seconds of mu-law stereo, 11,025 Hz", 2, 11025, 8, wave::kMuLaw, 20 * 22050},
        {"twenty seconds of 32-bit quad, 32,000 Hz", 4, 32000, 32, wave::kPcm, 20 * 512000},
        {"four seconds of 32-bit float 5.1, 96,000 Hz", 6, 96000, 32, wave::kIeeeFloat, 4 * 2304000},
        {"three seconds of 16-bit 7.1, 192,000 Hz", 8, 192000, 16, wave::kPcm, 3 * 3072000},
        {"ten seconds of 16-bit stereo, 44,100 Hz", 2, 44100, 16, wave::kPcm, 10 * 176400},
    };
    for (const Shape& s : shapes) {
        std::string data = noise(s.bytes);
        if (s.encoding == wave::kIeeeFloat)  // samples within full scale
            for (size_t i = 0; i + 4 <= data.size(); i += 4) {
                const float v = static_cast<float>(static_cast<int8_t>(data[i])) / 128.0f;
                std::memcpy(&data[i], &v, 4);
            }
        files.emplace_back(s.what, Riff(FormatChunk(s.channels, s.rate, s.bits, s.encoding) +
                                        Chunk("LIST", "INFO") + Chunk("data", data)));
    }
    for (const int rate : {8000, 11025, 16000, 22050, 44100})
        for (const int bits : {8, 16})
            files.emplace_back("the speech window's wave at " + std::to_string(rate) + " Hz, " +
                                   std::to_string(bits) + " bits",
                               wave::PcmHeader(rate, bits, 1, static_cast<uint32_t>(rate * bits / 8)) +
                                   noise(static_cast<size_t>(rate * bits / 8)));
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        // Decoded, before any conversion, as SDL's wave loader decoded it (the speech engine
        // converts these samples its own way).
        SDL_AudioSpec spec{};
        Uint8* decoded = nullptr;
        Uint32 decodedBytes = 0;
        ASSERT_TRUE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec,
                                   &decoded, &decodedBytes));
        const std::string sdlDecoded(reinterpret_cast<const char*>(decoded), decodedBytes);
        SDL_FreeWAV(decoded);
        const std::optional<audio::WaveSamples> samples = audio::WaveSamples::Read(bytes, mixer.Output());
        ASSERT_TRUE(samples);
        EXPECT_EQ(samples->format(), spec.format);
        EXPECT_EQ(samples->channels(), spec.channels);
        EXPECT_EQ(samples->rate(), spec.freq);
        std::string ours(samples->DecodedBytes(), '\0');
        samples->DecodeFrames(0, samples->frames(), reinterpret_cast<uint8_t*>(ours.data()));
        EXPECT_TRUE(ours == sdlDecoded);
        // Converted for the mixer.
        Mix_Chunk* reference =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        ASSERT_NE(reference, nullptr) << Mix_GetError();
        const std::string expected(reinterpret_cast<const char*>(reference->abuf), reference->alen);
        Mix_FreeChunk(reference);
        const std::unique_ptr<audio::Sound> sound = audio::Sound::FromBytes(mixer, bytes);
        ASSERT_TRUE(sound);
        const std::string got(reinterpret_cast<const char*>(sound->chunk()->abuf), sound->chunk()->alen);
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
    }
}

// At a rate that shares few factors with the mixer's, the pieces are long (a step of 7,919 frames
// here) and the last few samples may round otherwise than one conversion of the whole rounds
// them (SDL_AudioCVT, as the program converted every sound before): never by more than a step,
// and the sound is as long.
TEST(Mixer, AtARateSharingFewFactorsTheSoundIsWithinAStepOfRounding) {
    using namespace audio::testing;
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    const audio::OutputFormat out = mixer.Output();
    for (const int channels : {1, 2, 6}) {
        SCOPED_TRACE(channels);
        std::string data(static_cast<size_t>((3 * 7919 + 1) * channels * 2), '\0');
        for (size_t i = 0; i + 1 < data.size(); i += 2) {
            const auto v = static_cast<int16_t>(12000 * std::sin(static_cast<double>(i) * 0.013));
            std::memcpy(&data[i], &v, 2);
        }
        SDL_AudioCVT cvt;
        ASSERT_GE(SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, static_cast<Uint8>(channels), 7919, AUDIO_S16SYS,
                                    static_cast<Uint8>(out.channels), out.rate),
                  0);
        std::vector<uint8_t> whole(data.size() * static_cast<size_t>(cvt.len_mult));
        std::memcpy(whole.data(), data.data(), data.size());
        cvt.buf = whole.data();
        cvt.len = static_cast<int>(data.size());
        ASSERT_EQ(SDL_ConvertAudio(&cvt), 0);
        const std::unique_ptr<audio::Sound> sound =
            audio::Sound::FromBytes(mixer, Riff(FormatChunk(channels, 7919, 16) + Chunk("data", data)));
        ASSERT_TRUE(sound);
        ASSERT_EQ(sound->chunk()->alen, static_cast<Uint32>(cvt.len_cvt));
        const auto* got = reinterpret_cast<const int16_t*>(sound->chunk()->abuf);
        const auto* expected = reinterpret_cast<const int16_t*>(whole.data());
        for (size_t i = 0; i < static_cast<size_t>(cvt.len_cvt) / 2; ++i)
            ASSERT_LE(std::abs(got[i] - expected[i]), 1) << i;
    }
}

// What the program does not decode itself, and waves it cannot hold, are refused with a reason
// for the speech window's log.
TEST(WaveSamples, RefusesWhatItDoesNotDecodeWithTheReason) {
    using namespace audio::testing;
    auto wave = [](const std::string& format, const std::string& data = std::string(400, '\0')) {
        return Riff(Chunk("fmt ", format) + Chunk("data", data));
    };
    std::string misaligned = FormatBody(wave::kPcm, 2, 22050, 16);
    misaligned.replace(12, 2, Le16(2));
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"MS ADPCM", wave(FormatBody(wave::kMsAdpcm, 1, 22050, 4)), "cannot be played"},
        {"IMA ADPCM", wave(FormatBody(wave::kImaAdpcm, 1, 22050, 4)), "cannot be played"},
        {"12-bit PCM", wave(FormatBody(wave::kPcm, 1, 22050, 12)), "cannot be played"},
        {"64-bit floats", wave(FormatBody(wave::kIeeeFloat, 1, 22050, 64)), "cannot be played"},
        {"no channels", wave(FormatBody(wave::kPcm, 0, 22050, 16)), "cannot be played"},
        {"nine channels", wave(FormatBody(wave::kPcm, 9, 22050, 16)), "cannot be played"},
        {"a block alignment of one sample for two channels", wave(misaligned), "block alignment of 2 bytes"},
        {"3,999 Hz", wave(FormatBody(wave::kPcm, 1, 3999, 8)), "3999 Hz lies outside"},
        {"200 kHz", wave(FormatBody(wave::kPcm, 1, 200000, 16)), "200000 Hz lies outside"},
        {"no samples", wave(FormatBody(wave::kPcm, 1, 22050, 16), ""), "holds no sound"},
        {"half a sample", wave(FormatBody(wave::kPcm, 1, 22050, 16), "x"), "holds no sound"},
        {"3 MB at 4 kHz, 8-bit: 139 MB to play",
         wave(FormatBody(wave::kPcm, 1, 4000, 8), std::string(3 << 20, '\0')), "too long"},
        {"two formats", Riff(FormatChunk(1, 1, 8) + FormatChunk(1, 44100, 16) + Chunk("data", "1234")),
         "two format chunks"},
        {"an AIFF", Aiff(AiffComm(16384, 16384) + AiffSound(16384)), "not a wave file"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(audio::WaveSamples::Read(c.bytes, audio::OutputFormat{}, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}
