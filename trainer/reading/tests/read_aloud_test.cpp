/*
 * Tests ReadAloud against a fake host that logs each Stop, Speak and Play as a line. The fixture
 * loads one character and a unit of five words, w0 to w4. Steps run by calling Timer1_Timer
 * directly, and the word spoken is read back from the log. State() is shared, so it is reset
 * before and after each test.
 */
#include "trainer/reading/read_aloud.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/basic/vb.h"
#include "platform/character/testing/fake_host.h"
#include "platform/messages/testing/fake_messages.h"
#include "trainer/agent/agent_controller.h"
#include "trainer/agent/agent_menu.h"
#include "trainer/agent/testing/scripted_dialog.h"
#include "trainer/core/testing/fake_voice.h"
#include "trainer/core/testing/fixed_voices.h"
#include "trainer/core/trainer_state.h"

namespace trainer {
namespace {

using Log = std::vector<std::string>;
using testing::FakeVoice;
using testing::ScriptedDialog;

class ReadAloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        State().AgentCharacters = {{"数码女孩", "/acs/XM.acs", 0}};
        agent.LoadAgentCharacter(0, false);
        agent.AgentAnimations.clear();  // the random pick plays nothing
        for (int i = 0; i < 5; ++i) {
            WordEntry w;
            w.Word = "w" + std::to_string(i);
            w.Meaning = "意思" + std::to_string(i);
            w.EnglishWav = "/english/efemale/w" + std::to_string(i) + ".wav";
            State().ReadingWords.push_back(w);
        }
        // Loading the character logs lines, so each test starts from an empty log.
        host.log.clear();
    }
    void TearDown() override { ResetState(); }

    // Indices of the words spoken by n ticks.
    std::vector<int> Ticks(int n) {
        std::vector<int> spoken;
        for (int t = 0; t < n; ++t) {
            host.log.clear();
            reader.Timer1_Timer();
            // line[7] is the digit after "Speak w"; this holds because the unit has fewer than ten
            // words.
            for (const auto& line : host.log)
                if (line.rfind("Speak w", 0) == 0)
                    spoken.push_back(line[7] - '0');
        }
        return spoken;
    }
    void Mark(std::initializer_list<int> idx) {
        // Any nonzero Marked counts as marked.
        for (int i : idx) State().ReadingWords[static_cast<size_t>(i)].Marked = -1;
    }

    messages::testing::ScopedFakeMessages messages;
    agent::FakeHost host;
    ScriptedDialog dialog;                // cancelled
    // Members are built in declaration order, so host and dialog exist before agent, and agent
    // exists before reader.
    AgentController agent{host, dialog};  // no animations: the random pick plays nothing
    testing::FixedVoices speechWindow;
    ReadAloud reader{agent, speechWindow};
};

TEST_F(ReadAloudTest, ReadsUnmarkedWordsInOrderAndWraps) {
    struct Case {
        std::vector<int> marked;
        std::vector<int> order;
    } cases[] = {
        {{}, {0, 1, 2, 3, 4, 0, 1}},
        {{1, 3}, {0, 2, 4, 0, 2, 4, 0}},
        {{0, 1, 2, 4}, {3, 3, 3, 3, 3, 3, 3}},
    };
    // Each case starts at word 0. Marks on 1 and 3 give 0, 2, 4 and then wrap. With only word 3
    // unmarked, every tick speaks 3.
    for (const Case& c : cases) {
        for (auto& w : State().ReadingWords) w.Marked = 0;
        for (int i : c.marked) State().ReadingWords[static_cast<size_t>(i)].Marked = -1;
        State().CurrentWordIndex = 0;
        EXPECT_EQ(Ticks(7), c.order);
    }
}

TEST_F(ReadAloudTest, AllMarkedSpeaksNothingAndKeepsThePosition) {
    Mark({0, 1, 2, 3, 4});
    State().CurrentWordIndex = 2;
    EXPECT_TRUE(Ticks(5).empty());
    EXPECT_EQ(State().CurrentWordIndex, 2);
    // From position 2 the scan passes the marked words 2 and 3 and reaches 4. Speaking moves the
    // position to 0; the next tick scans 0 to 3, all marked, and comes back to 4.
    State().ReadingWords[4].Marked = 0;  // the filter unmarks a word
    EXPECT_EQ(Ticks(2), (std::vector<int>{4, 4}));
}

TEST_F(ReadAloudTest, EachStepStopsTheCharacterThenSpeaksWithTheWave) {
    reader.Timer1_Timer();
    // The fake logs Speak as the text, a bar, then the wave file.
    EXPECT_EQ(host.log, (Log{"Stop", "Speak w0\r\n意思0|/english/efemale/w0.wav"}));
    reader.menu_showzw_Click();
    EXPECT_FALSE(reader.ShowMeaning());
    host.log.clear();
    reader.Timer1_Timer();
    EXPECT_EQ(host.log, (Log{"Stop", "Speak w1|/english/efemale/w1.wav"}));
    reader.menu_showzw_Click();
    EXPECT_TRUE(reader.ShowMeaning());
}

TEST_F(ReadAloudTest, StartingReadsAtOnceAndRunsTheTimer) {
    EXPECT_FALSE(reader.Timer1().isActive());
    EXPECT_EQ(reader.Timer1().interval(), 3000);
    reader.menu_xm_read_Click();
    EXPECT_TRUE(reader.Timer1().isActive());
    // Starting speaks w0 at once and leaves the position on the next word.
    EXPECT_EQ(State().CurrentWordIndex, 1);
    reader.menu_xm_read_Click();  // while reading: the next word at once
    EXPECT_EQ(State().CurrentWordIndex, 2);
    EXPECT_EQ(reader.Timer1().interval(), 3000);
}

TEST_F(ReadAloudTest, APositionBeyondAShorterUnitWrapsAndAnEmptyUnitReadsNothing) {
    State().CurrentWordIndex = 7;
    // Position 7 lies past the last word, 4, so reading restarts at 0.
    EXPECT_EQ(Ticks(1), std::vector<int>{0});
    State().ReadingWords.clear();
    State().CurrentWordIndex = 3;
    EXPECT_TRUE(Ticks(3).empty());
    EXPECT_TRUE(messages->Boxes().empty());
}

TEST_F(ReadAloudTest, WithoutACharacterTheStepsAreQuiet) {
    agent.UnloadCharacter();
    Ticks(3);
    // With no character nothing is stopped or spoken, yet each tick still moves one word on.
    EXPECT_EQ(State().CurrentWordIndex, 3);
    EXPECT_TRUE(messages->Boxes().empty());
}

TEST_F(ReadAloudTest, SelectsTheFourthVoiceOrTheLast) {
    // Five or four voices select index 3; fewer select the last; none selects -1.
    for (auto [count, expected] : {std::pair{5, 3}, {4, 3}, {3, 2}, {1, 0}, {0, -1}}) {
        FakeVoice voices(Log(static_cast<size_t>(count), "voice"));
        voices.selected = -2;  // so a selection that is never made shows
        speechWindow.voices = &voices;
        reader.Timer1_Timer();
        EXPECT_EQ(voices.selected, expected) << count;
        speechWindow.voices = nullptr;
    }
}

TEST_F(ReadAloudTest, RandomAnimationOnAboutOneTickInTen) {
    host.animations = {"Explain", "Read", "Blink"};
    agent.LoadAgentCharacter(0, false);
    EXPECT_EQ(agent.AgentAnimations, host.animations);
    Mark({0, 1, 2, 3, 4});
    // Every word is marked, so only animations are logged, and a fixed seed makes the count
    // repeatable; 400 ticks give about 40 plays.
    vb::GlobalRandom().Seed(12345);
    host.log.clear();
    for (int i = 0; i < 400; ++i) reader.Timer1_Timer();
    int plays = 0;
    for (const auto& line : host.log) plays += line.rfind("Play ", 0) == 0;
    EXPECT_GT(plays, 15);
    EXPECT_LT(plays, 70);
}

TEST_F(ReadAloudTest, AnErrorInAStepShowsOneBoxAndKeepsThePosition) {
    // A box lets the timer tick while it is open, as a modal box does.
    messages::testing::ScopedFakeMessages boxes;
    // Both ticks run while the box is open and return on errorBoxOpen_, so only one box is shown.
    boxes->WhileShown = [this](const messages::testing::FakeMessages::Box& box) {
        if (box.kind == messages::testing::FakeMessages::Kind::ShowPlain) {
            reader.Timer1_Timer();
            reader.Timer1_Timer();
        }
    };
    FakeVoice voices({"a", "b"});
    voices.failSelect = true;
    speechWindow.voices = &voices;
    Mark({0});

    // Word 0 is marked, so the scan moves the position to 1 before selecting a voice fails.
    reader.Timer1_Timer();
    EXPECT_EQ(boxes->Shown(), Log{"voice list failed"});
    EXPECT_EQ(State().CurrentWordIndex, 1);  // the search moved it; the step did not finish
    reader.Timer1_Timer();
    EXPECT_EQ(boxes->Shown().size(), 2u);  // a later tick may show its own box again
}

TEST(FindVoiceIndex, FirstEntryEqualToOrHoldingTheName) {
    FakeVoice voices({"Microsoft Mary", "Microsoft Mike", "Microsoft Sam", "mike"});
    // Three entries hold "MIKE"; the first one, at 1, wins over the exact match at 3.
    EXPECT_EQ(FindVoiceIndex(&voices, "mike", 2), 1);
    EXPECT_EQ(FindVoiceIndex(&voices, " MARY ", 3), 0);
    EXPECT_EQ(FindVoiceIndex(&voices, "chinese", -1), -1);
    FakeVoice none(Log{});
    EXPECT_EQ(FindVoiceIndex(&none, "mike", 2), 2);
    EXPECT_EQ(FindVoiceIndex(nullptr, "mary", 3), 3);
    EXPECT_EQ(FindVoiceIndex(&voices, "sam", 0), 2);
}

TEST_F(ReadAloudTest, TheMenuItemsDriveTheReader) {
    AgentPopupMenu menu(agent);
    reader.ConnectMenu(menu);
    menu.menu_showzw->trigger();
    EXPECT_FALSE(reader.ShowMeaning());
    EXPECT_FALSE(menu.menu_showzw->isChecked());
    menu.menu_xm_read->trigger();
    EXPECT_TRUE(reader.Timer1().isActive());
    EXPECT_EQ(host.log.back(), "Speak w0|/english/efemale/w0.wav");
    reader.Timer1().stop();
    // StartReading restarts a stopped reader.
    agent.StartReading();  // the end of the character's start-up
    EXPECT_TRUE(reader.Timer1().isActive());
}

}  // namespace
}  // namespace trainer
