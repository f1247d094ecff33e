#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/fifo.h"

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
