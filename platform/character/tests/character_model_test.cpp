/*
 * Tests CharacterModel, which takes moves, shows, hides, plays and speeches as requests and runs
 * them in turn as Advance hands it milliseconds, playing waves through a RecordingSound. Each test
 * packs the test character folder, loads it back and gives the model that data along with the
 * recorder. The timings come from the test character and the recorder: Show takes 200 ms, Wave 300
 * ms, and any wave but "bad.wav" plays for 700 ms.
 */
#include "platform/character/character_model.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/character/testing/recorders.h"
#include "platform/character/tests/test_character.h"

namespace {

using agent::testing::RecordingSound;

class CharacterModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder = agent::testing::WriteCharacterFolder(tmp.path() + "/src");
        std::string file = (tmp.path() + "/T.acs").toStdString();
        ASSERT_TRUE(agent::PackAcs(folder, file, nullptr));
        auto c = agent::LoadAcs(file, nullptr);
        ASSERT_TRUE(c);
        // The model and the test share one const character, so the test can compare CurrentImage
        // with frame images found in data.
        data = std::make_shared<const agent::AcsCharacter>(std::move(*c));
        model = std::make_unique<agent::CharacterModel>(data, sound);
    }
    QTemporaryDir tmp;
    std::shared_ptr<const agent::AcsCharacter> data;
    // Declared before model, so the model is destroyed first and the sound it reports to outlives
    // it.
    RecordingSound sound;
    std::unique_ptr<agent::CharacterModel> model;
};

TEST_F(CharacterModelTest, RequestsRunInTurnWithoutBeingAwaited) {
    model->MoveTo(400, 250);
    model->Show();
    model->Play("wave");  // names match without case
    model->Speak("hello", "a.wav");
    // Move completed at once; Show runs; the rest waits.
    EXPECT_EQ(model->X(), 400);
    EXPECT_EQ(model->Y(), 250);
    EXPECT_TRUE(model->Visible());
    EXPECT_EQ(model->CurrentAnimation(), "Show");
    EXPECT_TRUE(sound.played.empty());

    model->Advance(200);  // Show's two frames
    EXPECT_EQ(model->CurrentAnimation(), "Wave");
    model->Advance(300);
    EXPECT_EQ(model->CurrentAnimation(), "Speak");
    EXPECT_EQ(model->Balloon(), "hello");
    ASSERT_EQ(sound.played, std::vector<std::string>{"a.wav"});

    model->Advance(700);  // the wave's length
    EXPECT_FALSE(model->Busy());
    EXPECT_EQ(model->Balloon(), "hello");  // the balloon lingers a little
    // Busy ends with the wave, but the balloon clears only kBalloonHoldMs later.
    model->Advance(agent::CharacterModel::kBalloonHoldMs);
    EXPECT_EQ(model->Balloon(), "");
    // With nothing left to run, the figure falls back to the first frame of RestPose.
    EXPECT_EQ(model->CurrentImage(), data->Find("RestPose")->frames[0].image);
}

TEST_F(CharacterModelTest, WithoutAPlayableWaveTheBalloonStaysForTheText) {
    model->Show();
    model->Advance(200);
    // Neither pass plays a wave: an empty name is never handed to the sound, and "bad.wav" gets -1
    // back. Either way the speech lasts TextDurationMs of its text.
    for (const char* wav : {"", "bad.wav"}) {
        model->Speak("一个比较长的句子 with words", wav);
        const int ms = agent::CharacterModel::TextDurationMs("一个比较长的句子 with words");
        EXPECT_GT(ms, 2000);
        // Stepping to 20 ms short and then 20 ms past pins the speech's end to within 20 ms of
        // TextDurationMs.
        model->Advance(ms - 20);
        EXPECT_TRUE(model->Busy()) << wav;
        model->Advance(40);
        EXPECT_FALSE(model->Busy()) << wav;
    }
    EXPECT_EQ(sound.played, std::vector<std::string>{"bad.wav"});  // an empty name is not tried
}

TEST_F(CharacterModelTest, UnknownAnimationsPlayNothing) {
    model->Show();
    model->Advance(200);
    // An unknown name and an empty name both leave the model idle, as if nothing had been asked.
    model->Play("NoSuchThing");
    EXPECT_FALSE(model->Busy());
    model->Play("");
    EXPECT_FALSE(model->Busy());
}

TEST_F(CharacterModelTest, StopDropsSpeechAndAnimationsButKeepsMovesAndHides) {
    model->Show();
    model->Speak("one", "a.wav");
    model->Play("Wave");
    model->MoveTo(10, 20);
    model->Speak("two", "b.wav");
    model->Hide();
    model->Stop();  // Show is not cut; the speech and the wave go
    // After Show's 200 ms, the move has still taken effect (X is 10) and Hide runs, while both
    // speeches and the wave are gone.
    model->Advance(200);
    EXPECT_EQ(model->X(), 10);
    EXPECT_EQ(model->CurrentAnimation(), "Hide");
    model->Advance(200);
    EXPECT_FALSE(model->Visible());
    EXPECT_TRUE(sound.played.empty());

    model->Show();
    model->Advance(200);
    model->Speak("three", "c.wav");
    EXPECT_EQ(model->Balloon(), "three");
    // Stopping a speech that is under way clears its balloon at once and stops its wave exactly
    // once.
    model->Stop();
    EXPECT_EQ(model->Balloon(), "");
    EXPECT_EQ(sound.stops, 1);
    EXPECT_FALSE(model->Busy());
}

TEST_F(CharacterModelTest, StopAllEndsEverythingWhereItWasHeaded) {
    model->Show();
    model->Speak("one", "a.wav");
    model->MoveTo(5, 6);
    model->Hide();
    // StopAll leaves the figure where the queued move and hide were headed (at X 5, hidden) rather
    // than where it stood, and drops the speech.
    model->StopAll();
    EXPECT_FALSE(model->Busy());
    EXPECT_FALSE(model->Visible());
    EXPECT_EQ(model->X(), 5);
    EXPECT_EQ(model->Balloon(), "");
}

}  // namespace
