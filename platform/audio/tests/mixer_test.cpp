#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/testing/sound_files.h"
#include "platform/testing/fifo.h"
#include "platform/testing/temp_folder.h"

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

// Sound files of every shape a learner may drop in. Those too long to hold once converted to the
// mixer's format, or at a sample rate no sound file uses, are refused from their size or header,
// at once and taking no more memory than the file read; the rest play, a few minutes of CD-quality
// music too.
TEST(Mixer, RefusesSoundsTooLongToHoldAndPlaysTheRest) {
    using audio::testing::kMiB;
    struct Case {
        const char* what;
        int rate, bits, channels;
        uint64_t dataBytes;
        uint64_t claimedBytes;  // what the header claims; 0: dataBytes
        bool plays;
    } cases[] = {
        // Refused first, while the process's peak memory is low enough to show what each took.
        {"a 300 MB song at 22,050 Hz, 16-bit mono", 22050, 16, 1, 300 * kMiB, 0, false},
        {"a 2 GiB sparse wave", 22050, 16, 1, 2048 * kMiB, 0, false},
        {"a 40 MB song at 22,050 Hz: 160 MB once converted", 22050, 16, 1, 40 * kMiB, 0, false},
        {"42 minutes at 8 kHz, 8-bit mono", 8000, 8, 1, 42 * 60 * 8000, 0, false},
        {"8 KB at 1 Hz, 8-bit mono", 1, 8, 1, 8192, 0, false},
        {"a second at 3,999 Hz", 3999, 8, 1, 3999, 0, false},
        {"a second at 200 kHz", 200000, 16, 1, 400000, 0, false},
        {"a spoken word: two seconds at 22,050 Hz, 16-bit mono", 22050, 16, 1, 88200, 0, true},
        {"four minutes of CD-quality stereo", 44100, 16, 2, 240 * 176400, 0, true},
        {"four minutes at 22,050 Hz, 16-bit mono", 22050, 16, 1, 240 * 44100, 0, true},
        {"a second at 192 kHz", 192000, 16, 2, 768000, 0, true},
        {"a second at 4 kHz, 8-bit", 4000, 8, 1, 4000, 0, true},
        {"a header claiming 2 GiB over a second of sound", 22050, 16, 1, 44100, 2048 * kMiB, false},
        {"a header claiming a second over a minute of sound", 22050, 16, 1, 60 * 44100, 44100, true},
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
        // A refusal decodes nothing: at most the file is read, when it is no larger than a sound may be.
        EXPECT_LT(took, std::chrono::seconds(3));
        const uint64_t read = c.dataBytes <= audio::kMostSoundBytes ? c.dataBytes : 0;
        EXPECT_LT(audio::testing::PeakMemoryMiB() - peakBefore, static_cast<int64_t>(read / kMiB) + 16);
    }
}

// A sound in another format SDL_mixer reads (here AIFF) is judged by the length its decoder
// knows from the header.
TEST(Mixer, OtherFormatsAreJudgedByTheirLength) {
    // "FORM" "AIFF": a "COMM" chunk (channels, frames, bits, an 80-bit rate), then "SSND".
    auto aiff = [](uint16_t exponent, uint32_t frames) {
        auto be32 = [](uint32_t v) {
            return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                               static_cast<char>(v >> 8), static_cast<char>(v)};
        };
        auto be16 = [](uint16_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v)}; };
        // The rate 2^(exponent - 16383): a mantissa of 1 at the top bit.
        const std::string rate = be16(exponent) + std::string("\x80\0\0\0\0\0\0\0", 8);
        const std::string comm = "COMM" + be32(18) + be16(1) + be32(frames) + be16(8) + rate;
        const std::string ssnd = "SSND" + be32(8 + frames) + be32(0) + be32(0) + std::string(frames, '\0');
        return "FORM" + be32(static_cast<uint32_t>(4 + comm.size() + ssnd.size())) + "AIFF" + comm + ssnd;
    };
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    EXPECT_TRUE(audio::Sound::FromBytes(mixer, aiff(16383 + 14, 16384)));  // a second at 16,384 Hz
    EXPECT_FALSE(audio::Sound::FromBytes(mixer, aiff(16383 + 2, 8192)));   // 8 KB at 4 Hz: 361 MB to play
}
