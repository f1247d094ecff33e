#include "platform/process/process_root.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::unique_ptr<audio::Sound> Tone(audio::Mixer& mixer) {
    std::vector<int16_t> samples(2205, 4000);
    return audio::Sound::FromPcm16(mixer, samples.data(), samples.size(), 22050, 1);
}

// Runs with SDL_AUDIODRIVER=dummy, so a live mixer opens.
TEST(ProcessRoot, OwnsTheMixerAndTheSpeechSessionWhileItLives) {
    {
        process::ProcessRoot root;
        EXPECT_TRUE(root.mixer().Open());
        EXPECT_TRUE(Tone(root.mixer()));
        EXPECT_GT(root.speech().Session().SampleRate(), 0);
        EXPECT_THROW(audio::Mixer(), std::logic_error);  // one at a time
        EXPECT_THROW(speech::EspeakSessionHolder(), std::logic_error);
        EXPECT_THROW(process::ProcessRoot(), std::logic_error);
    }
    // Gone: the audio device is let go.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // A later root brings them back.
    process::ProcessRoot again;
    EXPECT_TRUE(again.mixer().Open());
    EXPECT_TRUE(Tone(again.mixer()));
    EXPECT_GT(again.speech().Session().SampleRate(), 0);
}

}  // namespace
