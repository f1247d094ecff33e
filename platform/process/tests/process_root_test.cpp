#include "platform/process/process_root.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/speech/speech_engine.h"

namespace {

std::unique_ptr<audio::Sound> Tone() {
    std::vector<int16_t> samples(2205, 4000);
    return audio::Sound::FromPcm16(samples.data(), samples.size(), 22050, 1);
}

// Runs with SDL_AUDIODRIVER=dummy, so a live mixer opens.
TEST(ProcessRoot, OwnsTheMixerAndTheSpeechSessionWhileItLives) {
    {
        process::ProcessRoot root;
        EXPECT_TRUE(audio::Mixer::Instance().Open());
        EXPECT_TRUE(Tone());
        EXPECT_GT(speech::detail::EspeakSession::Instance().SampleRate(), 0);
        EXPECT_THROW(audio::Mixer(), std::logic_error);  // one at a time
        EXPECT_THROW(speech::detail::EspeakSessionHolder(), std::logic_error);
    }
    // Gone: silent and speechless, as without a device or espeak-ng's data.
    EXPECT_FALSE(audio::Mixer::Instance().Open());
    EXPECT_FALSE(audio::Mixer::Instance().IsOpen());
    EXPECT_FALSE(Tone());
    EXPECT_THROW(speech::detail::EspeakSession::Instance(), speech::SpeechError);

    // A later root brings them back.
    process::ProcessRoot again;
    EXPECT_TRUE(audio::Mixer::Instance().Open());
    EXPECT_GT(speech::detail::EspeakSession::Instance().SampleRate(), 0);
}

}  // namespace
