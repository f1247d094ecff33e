/*
 * Exercises the dictation window Tx against fakes: a host whose readingStopped and mainShown
 * counters the tests check, a character that records its requests, recorded message boxes, and a
 * temporary program folder that holds save.log. Each test starts from a reset global trainer state
 * with three words, apple, pear and plum, whose meanings are 义 followed by the word. Tests drive
 * the window through its accessors and reach the modal result viewer through BeforeShowTest. They
 * queue clicks with a zero-delay timer so that the clicks run inside the viewer's own event loop.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/character/testing/fake_host.h"
#include "platform/messages/testing/fake_messages.h"
#include "trainer/core/testing/fixed_character.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/dictation/testing/fake_dictation_host.h"
#include "trainer/dictation/tx_window.h"
#include "trainer/results/show_test.h"

using dictation::Tx;
using messages::testing::FakeMessages;
using messages::testing::ScopedFakeMessages;
using trainer::State;
using trainer::testing::TempFolder;

namespace {

class TxWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears anything an earlier test left in the shared global state before the three words
        // are added.
        trainer::ResetState();
        host.character = &character;
        current.character = &character;
        for (const char* w : {"apple", "pear", "plum"}) {
            trainer::WordEntry e;
            e.Word = w;
            e.Meaning = std::string("义") + w;
            State().ReadingWords.push_back(e);
        }
    }
    void TearDown() override { trainer::ResetState(); }

    TempFolder home{TempFolder::AsProgramFolder::Yes};
    ScopedFakeMessages messages;
    agent::FakeCharacter character;
    dictation::testing::FakeDictationHost host;
    trainer::testing::FixedCharacter current;
};

}  // namespace

TEST_F(TxWindowTest, TimerIntervalComesFromTheSettingsFile) {
    struct Case {
        const char* file;  // nullptr: no save.log
        int ms;
    };
    // The cases pin the accepted range. A missing file, a missing key, 1000 and 60000 all give the
    // 3000 ms default, while 1001 and 59999 are kept as they are. The first case runs before any
    // save.log is written, and each later case overwrites the file.
    for (Case c : {Case{nullptr, 3000}, Case{"[set]\r\ntxsec=1000\r\n", 3000},
                   Case{"[set]\r\ntxsec=1001\r\n", 1001}, Case{"[set]\r\ntxsec=59999\r\n", 59999},
                   Case{"[set]\r\ntxsec=60000\r\n", 3000}, Case{"[set]\r\nBook=1\r\n", 3000}}) {
        if (c.file)
            home.Write("save.log", c.file);
        Tx tx(host, current, State(), *messages, vb::GlobalRandom());
        EXPECT_EQ(tx.TimerTx()->interval(), c.ms) << (c.file ? c.file : "none");
        EXPECT_TRUE(tx.TimerTx()->isActive());
    }
    // Each of the six constructions stops the reading engine once.
    EXPECT_EQ(host.readingStopped, 6);
}

TEST_F(TxWindowTest, StepsByEnterAndButtonsAndShowsTheStoredAnswer) {
    Tx tx(host, current, State(), *messages, vb::GlobalRandom());
    tx.show();
    // The window opens on index 1, so the learner starts on "pear" and its four letters are all
    // covered.
    EXPECT_EQ(State().CurrentWordIndex, 1);
    ASSERT_EQ(character.Of("MoveTo").size(), 1u);
    EXPECT_EQ(tx.LblGB()->text(), QStringLiteral("义pear"));
    ASSERT_EQ(tx.LblMask().size(), 4u);
    for (QLabel* l : tx.LblMask()) EXPECT_FALSE(l->isVisibleTo(&tx));
    EXPECT_EQ(tx.RightRoll()->maximum(), 4);
    // The right slider starts at the letter count, here 4.
    EXPECT_EQ(tx.RightRoll()->value(), 4);

    tx.TxtInput()->setText("pear");
    QTest::keyClick(tx.TxtInput(), Qt::Key_Return);
    // Enter stores "pear" as the answer for word 1, moves on, and clears the box for word 2.
    EXPECT_EQ(State().CurrentWordIndex, 2);
    EXPECT_EQ(tx.TxtInput()->text(), QString());
    EXPECT_TRUE(tx.isVisible());  // Enter pressed no button
    ASSERT_EQ(character.Of("Speak").size(), 1u);
    // The spoken text is the word's index and its meaning: 第2个, three spaces, a colon and 义plum.
    EXPECT_EQ(character.Of("Speak")[0].Text, "第2个   : 义plum");

    tx.CmdPrev()->click();
    EXPECT_EQ(State().CurrentWordIndex, 1);
    // Stepping back shows the answer stored for the earlier word.
    EXPECT_EQ(tx.TxtInput()->text(), QStringLiteral("pear"));

    tx.LeftRoll()->setValue(2);
    // With the left slider at 2, letters 0 and 1 are uncovered and letter 2 is still hidden.
    EXPECT_TRUE(tx.LblMask()[0]->isVisibleTo(&tx));
    EXPECT_TRUE(tx.LblMask()[1]->isVisibleTo(&tx));
    EXPECT_FALSE(tx.LblMask()[2]->isVisibleTo(&tx));
    tx.CmdLookAll()->click();
    EXPECT_TRUE(tx.LblMask()[3]->isVisibleTo(&tx));
    tx.ChkGB()->setChecked(false);
    EXPECT_FALSE(tx.LblGB()->isVisibleTo(&tx));
}

TEST_F(TxWindowTest, QuickStepsLeaveOnlyTheShownWordToBeSpoken) {
    Tx tx(host, current, State(), *messages, vb::GlobalRandom());
    tx.show();
    // What the character still has to say, replayed as its queue keeps it: Stop drops the
    // speech under way and the speech waiting.
    auto pending = [this] {
        std::vector<std::string> queue;
        for (const auto& r : character.Requests) {
            if (r.Kind == "Stop" || r.Kind == "StopAll")
                queue.clear();
            else if (r.Kind == "Speak")
                queue.push_back(r.Text);
        }
        return queue;
    };
    const std::function<void()> steps[] = {
        [&] { QTest::keyClick(tx.TxtInput(), Qt::Key_Return); },
        [&] { QTest::keyClick(tx.TxtInput(), Qt::Key_Return); },
        [&] { tx.Command1()->click(); },
        [&] { QTest::keyClick(tx.TxtInput(), Qt::Key_Return); },
        [&] { tx.CmdPrev()->click(); },
    };
    for (const auto& step : steps) {
        step();
        const auto& shown = State().ReadingWords.at(static_cast<size_t>(State().CurrentWordIndex));
        // Builds the text expected for the word now shown, in the same form as the earlier speech
        // check.
        const std::string said = "第" + std::to_string(State().CurrentWordIndex) + "个   : " + shown.Meaning;
        // However fast the steps come, only one speech may be waiting, and it must be for the
        // current word.
        EXPECT_EQ(pending(), std::vector<std::string>{said});
    }
    // The stop comes before the reading animation, which therefore still plays.
    ASSERT_GE(character.Requests.size(), 3u);
    const auto n = character.Requests.size();
    EXPECT_EQ(character.Requests[n - 3].Kind, "Stop");
    EXPECT_EQ(character.Requests[n - 2].Kind, "Play");
    EXPECT_EQ(character.Requests[n - 1].Kind, "Speak");
}

TEST_F(TxWindowTest, HandInThatGoesOnKeepsTheWindowWithTheTimerOff) {
    Tx tx(host, current, State(), *messages, vb::GlobalRandom());
    tx.show();
    // The typed answer is never stepped past, so only the hand-in can store it. That makes 1 of 3
    // words right, which scores 33.33.
    tx.TxtInput()->setText("pear");  // not stepped: the hand-in stores it first
    QString score;
    int lines = 0;
    tx.BeforeShowTest = [&](results::ShowTest& viewer) {
        score = viewer.lblScore()->text();
        for (QLabel* l : viewer.LblWord()) lines += l->isVisibleTo(&viewer) ? 1 : 0;
        // The clicks run after exec has started the viewer's loop. Filter marks the correct word,
        // and Continue keeps the dictation open.
        QTimer::singleShot(0, &viewer, [&viewer] {
            viewer.CmdFilter()->click();
            viewer.CmdContinute()->click();
        });
    };
    tx.OKButton()->click();
    EXPECT_TRUE(score.startsWith(QStringLiteral("很遗憾，您的得分是:33.33请多练习!\n总共听写了3个单词")));
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(State().ReadingWords[1].Marked, -1);  // filtered from the viewer
    EXPECT_EQ(State().ReadingWords[0].Marked, 0);
    EXPECT_TRUE(tx.isVisible());
    EXPECT_FALSE(tx.TimerTx()->isActive());
    EXPECT_EQ(tx.TxtInput()->text(), QStringLiteral("pear"));
    // Going on clears the stored answers but leaves the typed text in the box.
    EXPECT_EQ(tx.Model().Answers()[1].Answer, "");  // answers cleared
    EXPECT_EQ(host.mainShown, 0);
}

TEST_F(TxWindowTest, HandInThatEndsClosesAndShowsTheMainWindow) {
    for (auto ending : {0, 1}) {
        host.mainShown = 0;
        Tx tx(host, current, State(), *messages, vb::GlobalRandom());
        tx.show();
        // Case 0 leaves through the viewer's close button and case 1 through close(); both must
        // end the dictation.
        tx.BeforeShowTest = [ending](results::ShowTest& viewer) {
            QTimer::singleShot(0, &viewer, [&viewer, ending] {
                if (ending == 0)
                    viewer.CmdClose()->click();
                else
                    viewer.close();
            });
        };
        tx.OKButton()->click();
        EXPECT_FALSE(tx.isVisible());
        EXPECT_FALSE(tx.TimerTx()->isActive());
        // The main window is shown exactly once for each ending.
        EXPECT_EQ(host.mainShown, 1);
    }
}

TEST_F(TxWindowTest, EverythingFilteredStillOpensTheViewerEmpty) {
    for (auto& w : State().ReadingWords) w.Marked = -1;
    Tx tx(host, current, State(), *messages, vb::GlobalRandom());
    // With every word marked and "all words" off, every word is filtered out.
    tx.ChkAll()->setChecked(false);
    QString score = "unset";
    int lines = -1;
    tx.BeforeShowTest = [&](results::ShowTest& viewer) {
        score = viewer.lblScore()->text();
        lines = 0;
        for (QLabel* l : viewer.LblWord()) lines += l->isVisibleTo(&viewer) ? 1 : 0;
        QTimer::singleShot(0, &viewer, [&viewer] { viewer.CmdClose()->click(); });
    };
    tx.OKButton()->click();
    EXPECT_EQ(messages->Prompts(FakeMessages::Kind::ShowPlain),
              std::vector<std::string>{"没有要测试的单词，全部过滤了"});
    // No score is written, so the viewer keeps its default caption.
    EXPECT_EQ(score, QStringLiteral("考试成绩"));
    EXPECT_EQ(lines, 0);
}

TEST_F(TxWindowTest, EmptyUnitSaysSoAndClosesAndEmptyWordShowsNoLetters) {
    State().ReadingWords.clear();
    // An empty unit never shows the window. It reports kEmptyUnit, shows the main window and still
    // stops reading once.
    dictation::RunDictation(host, current, State(), *messages, vb::GlobalRandom());
    EXPECT_EQ(messages->Prompts(FakeMessages::Kind::ShowPlain),
              std::vector<std::string>{dictation::kEmptyUnit});
    EXPECT_EQ(host.mainShown, 1);
    EXPECT_EQ(host.readingStopped, 1);

    trainer::WordEntry blank;
    blank.Word = " ";
    State().ReadingWords = {blank, blank};
    current.character = nullptr;  // no character: nothing to move or speak, no failure
    Tx tx(host, current, State(), *messages, vb::GlobalRandom());
    tx.show();
    // A word of one blank gets one mask label, and even LookAll leaves it hidden.
    ASSERT_EQ(tx.LblMask().size(), 1u);
    EXPECT_FALSE(tx.LblMask()[0]->isVisibleTo(&tx));
    tx.CmdLookAll()->click();
    EXPECT_FALSE(tx.LblMask()[0]->isVisibleTo(&tx));
    tx.Command1()->click();
    // A 1 ms timer and a 20 ms wait let several timeouts fire with no character attached. The test
    // passes if nothing fails.
    tx.TimerTx()->start(1);
    QTest::qWait(20);
}
