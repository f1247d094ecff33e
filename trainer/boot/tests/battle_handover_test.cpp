#include "trainer/boot/battle_handover.h"

#include <gtest/gtest.h>

#include "game/shell/launch/launch.h"
#include "platform/codepage/codepage.h"
#include "trainer/core/testing/fake_voice.h"
#include "trainer/core/testing/fixed_voices.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/settings/settings.h"

namespace trainer {
namespace {

using testing::FakeVoice;
using testing::FixedVoices;
using testing::TempFolder;

class BattleHandoverTest : public ::testing::Test {
protected:
    BattleHandoverTest() { ResetState(); }
    ~BattleHandoverTest() override { ResetState(); }
    TempFolder folder{TempFolder::AsProgramFolder::Yes};
    FixedVoices voices;
};

TEST_F(BattleHandoverTest, TheBattleReadsTheLearnersUnitStageAndPostFieldByField) {
    TrainerState t;
    t.BookNumber = 7;
    t.BookWordCount = 300;
    t.UnitFirstWord = 41;
    t.UnitLastWord = 60;
    t.GameLevel = 2;
    t.RankLevel = 5;
    const world::BattleChoice c = BattleChoiceOf(t);
    EXPECT_EQ(c.BookNumber, 7);
    EXPECT_EQ(c.BookWordCount, 300);
    EXPECT_EQ(c.UnitFirstWord, 41);
    EXPECT_EQ(c.UnitLastWord, 60);
    EXPECT_EQ(c.GameLevel, 2);
    EXPECT_EQ(c.RankLevel, 5);
}

TEST_F(BattleHandoverTest, CarriesTheLasersWavesAndTheWordWaveFolderOfTheProgramFolder) {
    State().ShotWavPath = folder.File("wavfire/MTW_004.wav");
    State().BlastWavPath = folder.File("wavfire/bao.wav");
    State().GameLevel = 1;
    const shell::BattleHandover h = TrainerBattleHandover(State(), voices);
    EXPECT_EQ(h.choice.GameLevel, 1);
    EXPECT_EQ(h.shotWavPath, folder.File("wavfire/MTW_004.wav"));
    EXPECT_EQ(h.blastWavPath, folder.File("wavfire/bao.wav"));
    EXPECT_EQ(h.englishWavFolder, folder.File("english/"));
}

// The battle takes the trainer's English waves from the folder of the voice its character speaks
// with: the male voice's for a male character, else (a female one, or none) the female voice's.
TEST_F(BattleHandoverTest, PointsAtTheTrainersWavesOfTheCharactersVoice) {
    State().MaleWavFolder = folder.File("english/emale/");
    State().FemaleWavFolder = folder.File("english/efemale/");
    State().AgentCharacters.resize(2);
    State().AgentCharacters[0].IsMale = -1;
    const struct {
        int agent;
        const char* folder;
    } cases[] = {
        {0, "english/emale/"}, {1, "english/efemale/"}, {-1, "english/efemale/"}, {5, "english/efemale/"}};
    for (const auto& c : cases) {
        State().AgentIndex = c.agent;
        EXPECT_EQ(TrainerBattleHandover(State(), voices).trainerWavFolder, folder.File(c.folder)) << c.agent;
    }
}

// The battle's stage and post reach the trainer's state, and the post its save file; without a
// speech window no word wave is made.
TEST_F(BattleHandoverTest, ItsServicesWriteTheTrainersStageAndSavedPost) {
    launch::AppPath() = folder.Path();
    const shell::BattleHandover h = TrainerBattleHandover(State(), voices);
    h.setStage(2);
    EXPECT_EQ(State().GameLevel, 2);
    h.saveRank(4);
    EXPECT_EQ(State().RankLevel, 4);
    EXPECT_EQ(ReadSaveLogInt(State(), "zw"), 4);
    h.speakToWave("tank", folder.File("english/tank.wav"));
    EXPECT_FALSE(folder.Exists("english/tank.wav"));
    launch::AppPath().clear();
}

// The word waves come from the speech window loaded when the battle asks, not when it was handed over.
TEST_F(BattleHandoverTest, SpeaksThroughTheSpeechWindowLoadedWhenTheBattleAsks) {
    const shell::BattleHandover h = TrainerBattleHandover(State(), voices);
    FakeVoice voice;
    voices.voices = &voice;
    h.speakToWave("tank", folder.File("english/tank.wav"));
    ASSERT_EQ(voice.rendered.size(), 1u);
    EXPECT_EQ(voice.rendered[0].text, "tank");
    EXPECT_EQ(voice.rendered[0].file, folder.File("english/tank.wav"));
}

// A battle started from the command line takes the trainer's English waves from the folder the
// trainer would hand it: that of the voice of the character saved in save.log ("jl", with its
// "sex" entry), read as the trainer's start-up reads them.
TEST_F(BattleHandoverTest, TheDirectStartPointsAtTheWavesOfTheSavedCharactersVoice) {
    const struct {
        const char* name;
        const char* saveLog;  // empty: none
        bool characters;      // acs/ holds merlin.acs (魔术师) and xm.acs (数码女孩)
        const char* folder;
        int16_t post;  // the learner's saved post, which a victory may only raise
    } cases[] = {
        {"the saved male character", "[set]\r\njl=1\r\nzw=5\r\n[sex]\r\n数码女孩=1\r\n", true,
         "english/emale/", 5},
        {"the saved female character", "[set]\r\njl=1\r\n[sex]\r\n数码女孩=0\r\n魔术师=1\r\n", true,
         "english/efemale/", 0},
        {"a saved index past the list: the first", "[set]\r\njl=5\r\nzw=11\r\n[sex]\r\n魔术师=1\r\n", true,
         "english/emale/", 0},
        {"no sex entry: female", "[set]\r\njl=0\r\nzw=10\r\n", true, "english/efemale/", 10},
        {"no save.log: the first, female", "", true, "english/efemale/", 0},
        {"no character file", "[set]\r\njl=0\r\n[sex]\r\n魔术师=1\r\n", false, "english/efemale/", 0},
    };
    world::BattleChoice choice;
    choice.BookNumber = 3;
    choice.BookWordCount = 9000;
    choice.UnitFirstWord = 1;
    choice.UnitLastWord = 8000;
    choice.GameLevel = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home{TempFolder::AsProgramFolder::Yes};
        if (*c.saveLog)
            home.Write("save.log", *codepage::Utf8ToGbk(c.saveLog));
        if (c.characters) {
            home.Write("acs/xm.acs", "x");
            home.Write("acs/merlin.acs", "x");
        }
        TrainerState state;
        const shell::BattleHandover h = DirectBattleHandover(state, choice, voices);
        EXPECT_EQ(h.trainerWavFolder, home.File(c.folder));
        EXPECT_EQ(h.englishWavFolder, home.File("english/"));
        EXPECT_EQ(h.shotWavPath, home.File("wavfire/MTW_004.wav"));
        EXPECT_EQ(h.blastWavPath, home.File("wavfire/bao.wav"));
        EXPECT_EQ(h.choice.BookNumber, 3);
        EXPECT_EQ(h.choice.UnitLastWord, 8000);
        EXPECT_EQ(h.choice.GameLevel, 2);
        EXPECT_EQ(h.choice.RankLevel, c.post);
        // Nothing of the trainer's settings is written on the way.
        EXPECT_EQ(home.Read("save.log").has_value(), *c.saveLog != '\0');
    }
}

}  // namespace
}  // namespace trainer
