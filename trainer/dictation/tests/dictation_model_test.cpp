/*
 * Drives DictationModel through the shared state with a recording fake character, a fake host and
 * a seeded random generator. The tests check stepping and wrap-around with and without marked
 * words, what is spoken, letter uncovering, scoring and its text, result lines and their layout,
 * the filter and the timer interval.
 */
#include <gtest/gtest.h>

#include "platform/character/testing/fake_host.h"
#include "trainer/core/testing/fixed_character.h"
#include "trainer/core/trainer_state.h"
#include "trainer/dictation/dictation_model.h"
#include "trainer/dictation/testing/fake_dictation_host.h"

using dictation::DictationModel;
using trainer::State;

namespace {

class DictationTest : public ::testing::Test {
protected:
    // Every test starts and ends with default shared state, and the fixed character source points
    // at the fake character, which records each request.
    void SetUp() override {
        trainer::ResetState();
        current.character = &character;
    }
    void TearDown() override { trainer::ResetState(); }

    // Word i gets meaning "义i" and wave "/wav/<word>.wav"; the listed indices are marked.
    void Words(std::vector<std::string> words, std::vector<int> marked = {}) {
        for (size_t i = 0; i < words.size(); ++i) {
            trainer::WordEntry e;
            e.Word = words[i];
            e.Meaning = "义" + std::to_string(i);
            e.EnglishWav = "/wav/" + words[i] + ".wav";
            State().ReadingWords.push_back(e);
        }
        for (int m : marked) State().ReadingWords[static_cast<size_t>(m)].Marked = -1;
    }

    agent::FakeCharacter character;
    dictation::testing::FakeDictationHost host;
    trainer::testing::FixedCharacter current;
    vb::Random random{7};
};

}  // namespace

TEST_F(DictationTest, SteppingWithAllWordsWrapsBothWays) {
    Words({"w0", "w1", "w2"});
    State().CurrentWordIndex = 2;
    DictationModel m(host, current, State(), random);
    // Open discards the preset position 2: it resets to 0 and then steps to 1.
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.CurrentIndex(), 1);  // steps before it shows
    m.Next("");
    EXPECT_EQ(m.CurrentIndex(), 2);
    m.Next("");
    EXPECT_EQ(m.CurrentIndex(), 0);
    m.Previous("");
    EXPECT_EQ(m.CurrentIndex(), 2);
    EXPECT_EQ(m.DictationDirection, "-");
}

TEST_F(DictationTest, SteppingPassesOverMarkedWords) {
    Words({"w0", "w1", "w2", "w3"}, {1, 2});
    DictationModel m(host, current, State(), random);
    m.ChkAll = false;
    // Open steps from 0 past marked 1 and 2 to 3; Previous from 3 passes 2 and 1 back to 0.
    m.Open();
    EXPECT_EQ(m.CurrentIndex(), 3);
    m.Previous("");
    EXPECT_EQ(m.CurrentIndex(), 0);
    m.Next("");
    EXPECT_EQ(m.CurrentIndex(), 3);
    m.Next("");
    EXPECT_EQ(m.CurrentIndex(), 0);
    // With the box ticked, marked words are dictated too.
    m.ChkAll = true;
    m.Next("");
    EXPECT_EQ(m.CurrentIndex(), 1);
}

TEST_F(DictationTest, OneWordAndEveryWordMarkedEndAfterOnePass) {
    Words({"only"});
    DictationModel one(host, current, State(), random);
    // With one word, every step in either direction wraps back to 0.
    one.Open();
    one.Next("");
    one.Previous("");
    EXPECT_EQ(one.CurrentIndex(), 0);

    trainer::ResetState();
    current.character = &character;
    Words({"a", "b", "c"}, {0, 1, 2});
    DictationModel all(host, current, State(), random);
    all.ChkAll = false;
    all.Open();  // returns after one pass, back where the search started
    EXPECT_EQ(all.CurrentIndex(), 0);
    // Nothing is in scope, so no entry is tested and no result line is placed.
    auto score = all.HandIn("");
    EXPECT_TRUE(score.NothingToScore);
    EXPECT_EQ(score.ScoreText, "");
    EXPECT_EQ(all.LayoutResults([](const std::string&) { return 240.0; }, 5244).Lines.size(), 0u);
}

TEST_F(DictationTest, EmptyUnitOpensNothing) {
    std::vector<std::string> calls;
    DictationModel m(host, current, State(), random);
    EXPECT_FALSE(m.Open());
    // On an empty unit, Next, Speak and LookAll neither speak nor stop the character, and the
    // position stays put.
    m.Next("x");
    m.Speak();
    m.LookAll();
    EXPECT_TRUE(character.Requests.empty());
    EXPECT_EQ(m.CurrentIndex(), 0);
}

TEST_F(DictationTest, SpeakingAnnouncesThePositionAndMeaningNeverTheWord) {
    Words({"apple", "pear"});
    DictationModel m(host, current, State(), random);
    m.Open();
    // Open showed index 1 without speaking; "个  " plus the " : " separator give three spaces
    // before the colon.
    m.Speak();
    ASSERT_EQ(character.Of("Speak").size(), 1u);
    EXPECT_EQ(character.Of("Speak")[0].Text, "第1个   : 义1");
    EXPECT_EQ(character.Of("Speak")[0].Wav, "/wav/pear.wav");
    m.ChkGB = false;
    // Next wraps to 0 and speaks it without the meaning; both speeches played the "read"
    // animation.
    m.Next("");
    EXPECT_EQ(character.Of("Speak")[1].Text, "第0个  ");
    EXPECT_EQ(host.animations, (std::vector<std::string>{"read", "read"}));
    // No character loaded: every request is a quiet no-op.
    current.character = nullptr;
    // The host still records the animation, but no speech reaches the fake.
    m.Speak();
    EXPECT_EQ(character.Of("Speak").size(), 2u);
}

TEST_F(DictationTest, LettersAreHiddenUntilASliderUncoversThem) {
    Words({"x", "  apple "});
    DictationModel m(host, current, State(), random);
    // Word 1 is "  apple ", which trims to five letters.
    m.Open();
    EXPECT_EQ(m.LetterCount(), 5);
    EXPECT_EQ(m.Letters(), (std::vector<std::string>{"a", "p", "p", "l", "e"}));
    EXPECT_EQ(m.LetterVisible(), std::vector<bool>(5, false));
    m.LeftRoll(2);
    m.LeftRoll(1);  // moving back hides nothing
    EXPECT_EQ(m.LetterVisible(), (std::vector<bool>{true, true, false, false, false}));
    m.RightRoll(5);  // the starting value uncovers nothing
    // RightRoll(3) uncovers indices 4 and 3, leaving index 2 hidden.
    m.RightRoll(3);
    EXPECT_EQ(m.LetterVisible(), (std::vector<bool>{true, true, false, true, true}));
    // With seed 7, forty draws include index 2, the one still hidden.
    m.RndRoll(40);
    EXPECT_EQ(m.LetterVisible(), std::vector<bool>(5, true));
    // Next wraps to word 0, "x".
    m.Next("");  // the next word hides its letters again
    EXPECT_EQ(m.LetterVisible(), std::vector<bool>{false});
    m.LookAll();
    EXPECT_EQ(m.LetterVisible(), std::vector<bool>{true});
}

TEST_F(DictationTest, EmptyWordHasNoLetters) {
    Words({"a", "  "});
    DictationModel m(host, current, State(), random);
    m.Open();
    EXPECT_EQ(m.LetterCount(), 0);
    EXPECT_TRUE(m.Letters().empty());
    // A blank word trims to nothing: RndRoll returns at once and the others touch no letter.
    m.RndRoll(3);
    m.LeftRoll(1);
    m.LookAll();
    EXPECT_TRUE(m.LetterVisible().empty());
}

TEST_F(DictationTest, ScoreTable) {
    struct Case {
        int right, total;
        std::string firstLine;
    };
    // 80.77 and 99.5 fall between the score bands and get the plain first line.
    const std::vector<Case> cases = {
        {2, 3, "您的得分是：66.67分，继续努力!"},
        {1, 3, "很遗憾，您的得分是:33.33请多练习!"},
        {3, 3, "恭喜：您得了满分:100分"},
        {21, 26, "您的得分是：80.77"},
        {17, 20, "您的得分是：85分，还不错，继续努力!"},
        {0, 4, "很遗憾，您的得分是:0请多练习!"},
        {99, 100, "您的得分是：99分，还不错，继续努力!"},
        {199, 200, "您的得分是：99.5"},
    };
    for (const Case& c : cases) {
        trainer::ResetState();
        std::vector<std::string> words;
        for (int i = 0; i < c.total; ++i) words.push_back("w" + std::to_string(i));
        Words(words);
        DictationModel m(host, current, State(), random);
        m.Open();  // on word 1
        // Answer word 1 and onwards by stepping; answers are stored by each step.
        for (int i = 0; i < c.total; ++i) {
            const auto idx = m.CurrentIndex();
            // Answers go in the order 1, 2, ..., total-1, 0, so the rank of idx is idx-1, or
            // total-1 for 0. The first c.right answers are right; e.g. 2 of 3 stores right answers
            // at 1 and 2 and a wrong one at 0.
            const bool right = (idx == 0 ? c.total - 1 : idx - 1) < c.right;
            m.Next(right ? "w" + std::to_string(idx) : "wrong");
        }
        // After total steps the model is back on word 1, so handing in the box stores the same
        // answer again.
        auto score = m.HandIn(m.InputText());
        EXPECT_EQ(score.Total, c.total);
        EXPECT_EQ(score.Right, c.right);
        EXPECT_EQ(score.ScoreText, c.firstLine + "\r\n总共听写了" + std::to_string(c.total) +
                                       "个单词\r\n答对" + std::to_string(c.right) +
                                       "个\r\n答错:" + std::to_string(c.total - c.right))
            << c.right << "/" << c.total;
    }
}

TEST_F(DictationTest, CaseCountsBlanksDoNotAndResultLinesNameThePosition) {
    Words({"apple", "apple", "apple", " pear ", "plum"});
    DictationModel m(host, current, State(), random);
    m.Open();            // word 1
    m.Next("Apple");     // 1: case differs -> wrong
    m.Next("  apple ");  // 2: blanks only -> right
    m.Next("pear");      // 3: stored word has blanks -> right
    m.Next("");          // 4: never answered
    m.Next("aple");      // 0, then back on 1, whose answer the box shows again
    EXPECT_EQ(m.InputText(), "Apple");
    auto score = m.HandIn(m.InputText());
    EXPECT_EQ(score.Right, 2);
    const auto& a = m.Answers();
    // Wrong lines show the stored answer and word as they are, right lines show the stored word
    // with its blanks, and the blank answer to "plum" shows only the word.
    EXPECT_EQ(a[0].Result, "1:aple<>apple");
    EXPECT_EQ(a[1].Result, "2:Apple<>apple");
    EXPECT_EQ(a[2].Result, "3:apple");
    EXPECT_EQ(a[3].Result, "4: pear ");
    EXPECT_EQ(a[4].Result, "5:plum");
    EXPECT_EQ(a[2].Correct, -1);
    EXPECT_EQ(a[4].Correct, 0);
    // ChkAll is ticked, so all five entries count.
    for (const auto& x : a) EXPECT_EQ(x.Tested, -1);
}

TEST_F(DictationTest, HandInStoresTheAnswerStillInTheBox) {
    Words({"a", "b"});
    DictationModel m(host, current, State(), random);
    m.Open();  // word 1, nothing typed before
    // Open is on word 1, so "b" is stored there before scoring: 1 of 2 right.
    auto score = m.HandIn("b");
    EXPECT_EQ(score.Right, 1);
    EXPECT_EQ(m.Answers()[1].Result, "2:b");
}

TEST_F(DictationTest, StoredAnswerComesBackWhenTheWordIsShownAgain) {
    Words({"a", "b", "c"});
    DictationModel m(host, current, State(), random);
    m.Open();
    // "bee" goes to word 1 and the box shows word 2's empty answer; "sea" then goes to word 2 on
    // the way back.
    m.Next("bee");
    EXPECT_EQ(m.InputText(), "");
    m.Previous("sea");
    EXPECT_EQ(m.InputText(), "bee");
}

TEST_F(DictationTest, ResultLayoutTops) {
    const auto height = [](const std::string&) { return 240.0; };
    Words({"a", "b", "c"});
    DictationModel m(host, current, State(), random);
    m.Open();
    m.HandIn("");
    auto layout = m.LayoutResults(height, 5244);
    ASSERT_EQ(layout.Lines.size(), 3u);
    // With 240-high lines the tops are 0, then 240+50, then 480+50, and the content height stays
    // 5244.
    EXPECT_EQ(layout.Lines[0].Top, 0);
    EXPECT_EQ(layout.Lines[1].Top, 290);
    EXPECT_EQ(layout.Lines[2].Top, 530);
    EXPECT_EQ(layout.ContentHeight, 5244);

    // Entry 0 out of scope: the two lines stand at 50 and 290.
    State().ReadingWords[0].Marked = -1;
    m.ChkAll = false;
    // This hand-in gives entry 0 Tested 0, so the layout starts with entry 1 at 0+50.
    m.HandIn("");
    layout = m.LayoutResults(height, 5244);
    ASSERT_EQ(layout.Lines.size(), 2u);
    EXPECT_EQ(layout.Lines[0].Index, 1);
    EXPECT_EQ(layout.Lines[0].Top, 50);
    EXPECT_EQ(layout.Lines[1].Top, 290);

    // Heights round half to even; a line below the content's bottom grows it by 5000 once.
    auto odd = m.LayoutResults([](const std::string&) { return 2622.5; }, 5244);
    EXPECT_EQ(odd.Lines[1].Top, 2622 + 50);
    EXPECT_EQ(odd.ContentHeight, 5244);
    auto tall = m.LayoutResults([](const std::string&) { return 5300.0; }, 5244);
    EXPECT_EQ(tall.Lines[1].Top, 5350);
    EXPECT_EQ(tall.ContentHeight, 10350);
}

TEST_F(DictationTest, SetFilterMarksTheRightWordsOnly) {
    Words({"a", "b", "c"});
    State().ReadingWords[2].Marked = -1;
    DictationModel m(host, current, State(), random);
    m.Open();  // word 1
    // Word 2 is already marked, but ChkAll is ticked, so all three are scored.
    m.Next("b");
    m.Next("a");
    m.HandIn("x");  // answers: 0 "x", 1 "b", 2 "a" -> only word 1 is right
    m.SetFilter();
    EXPECT_EQ(State().ReadingWords[0].Marked, 0);
    EXPECT_EQ(State().ReadingWords[1].Marked, -1);
    EXPECT_EQ(State().ReadingWords[2].Marked, -1);  // never cleared
    m.SetFilter();
    EXPECT_EQ(State().ReadingWords[1].Marked, -1);

    // After going on, nothing is marked until the next hand-in.
    State().ReadingWords[1].Marked = 0;
    // ResetAnswers clears Correct, so SetFilter finds nothing to mark.
    m.ResetAnswers();
    m.SetFilter();
    EXPECT_EQ(State().ReadingWords[1].Marked, 0);
}

TEST(TxInterval, BoundsOfTheStoredValue) {
    struct Case {
        double txsec;
        int32_t ms;
    };
    for (Case c : {Case{1000, 3000}, Case{1001, 1001}, Case{59999, 59999}, Case{60000, 3000}, Case{-1, 3000},
                   Case{0, 3000}, Case{45000, 45000}}) {
        // The bounds are exclusive: 1000 and 60000 fall back to 3000, as 0 and -1 do.
        EXPECT_EQ(dictation::TxInterval(c.txsec), c.ms) << c.txsec;
    }
}
