// The speech engine and the mixers it is given over the life of a process. A binary of its own:
// espeak-ng is started once here and the mixers come and go around it.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/audio/mixer.h"
#include "platform/speech/espeak_engine.h"

namespace {

// Runs with SDL_AUDIODRIVER=dummy, so a live mixer opens and plays in silence. Speech plays on a
// channel reserved from the mixer its engine is given: never on one that an earlier mixer gave
// out and that another part (here the battle's ring) now has on this one.
TEST(EspeakEngine, SpeechTakesAChannelOfTheMixerItIsGiven) {
    int argc = 1;
    char name[] = "espeak_channel_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    speech::EspeakSessionHolder speech;
    {
        audio::Mixer first;
        speech::EspeakEngine engine(first, speech);
    }
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open());
    const int ring = mixer.ReserveChannels(10);
    speech::EspeakEngine engine(mixer, speech);
    engine.Speak("hello there", speech::kFlagsAsync);
    ASSERT_TRUE(engine.IsBusy());
    EXPECT_GT(Mix_Playing(-1), 0);
    for (int c = ring; c < ring + 10; ++c) EXPECT_FALSE(mixer.IsPlaying(c)) << "channel " << c;
}

}  // namespace
