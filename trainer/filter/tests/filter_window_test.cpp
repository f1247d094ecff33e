/*
 * Drives the filter dialog against book 3, whose unit starts at word 11 with three words of which
 * only the second is marked. Fake messages and a fake character stand in for the desktop, and a
 * temporary folder holds the marks files. The tests check when a change reaches memory and when it
 * reaches the disk.
 */
#include <gtest/gtest.h>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/character/testing/fake_host.h"
#include "platform/messages/testing/fake_messages.h"
#include "trainer/core/testing/fixed_character.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/filter/filter_window.h"
#include "trainer/filter/marks_file.h"

using messages::testing::ScopedFakeMessages;
using trainer::State;
using trainer::testing::TempFolder;

namespace {

class FilterWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        trainer::ResetState();
        State().MarkFolder = home.Path() + "Mark";
        State().BookNumber = 3;
        State().UnitFirstWord = 11;
        current.character = &character;
        for (const char* w : {" apple ", "pear", "plum"}) {
            trainer::WordEntry e;
            e.Word = w;
            // The meaning keeps its spaces, while the list shows the word trimmed: " apple "
            // appears as "apple" but its meaning appears as " 义 apple ".
            e.Meaning = std::string(" 义") + w;
            State().ReadingWords.push_back(e);
        }
        // -1 is the marked value, so the second row starts checked.
        State().ReadingWords[1].Marked = -1;
    }
    void TearDown() override { trainer::ResetState(); }

    Qt::CheckState Row(filter::Filter& f, int i) { return f.lvWord()->topLevelItem(i)->checkState(0); }

    TempFolder home;
    ScopedFakeMessages messages;
    agent::FakeCharacter character;
    trainer::testing::FixedCharacter current;
};

}  // namespace

TEST_F(FilterWindowTest, ListShowsTheWordsAndTheirMarks) {
    filter::Filter f(current, State(), *messages);
    f.show();
    ASSERT_EQ(f.lvWord()->topLevelItemCount(), 3);
    EXPECT_EQ(f.lvWord()->topLevelItem(0)->text(0), QStringLiteral("apple"));
    EXPECT_EQ(f.lvWord()->topLevelItem(0)->text(1), QStringLiteral(" 义 apple "));
    EXPECT_EQ(Row(f, 0), Qt::Unchecked);
    EXPECT_EQ(Row(f, 1), Qt::Checked);
    // Showing the window moves the character exactly once.
    ASSERT_EQ(character.Of("MoveTo").size(), 1u);
    EXPECT_EQ(f.CmdDelMark()->text(), QStringLiteral("删除当前课文的过滤标记"));

    // A row's check marks its word at once; "取消" keeps the change in memory, writes nothing.
    f.lvWord()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // Checking a row sets Marked to -1 at once; no button press is needed.
    EXPECT_EQ(State().ReadingWords[2].Marked, -1);
    f.CmeSel(0)->click();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Row(f, i), Qt::Checked);
    EXPECT_EQ(State().ReadingWords[0].Marked, -1);
    f.CancelButton()->click();
    // Cancel leaves no marks file behind, even though the marks in memory changed.
    EXPECT_FALSE(home.Exists("Mark/3.bak"));
}

TEST_F(FilterWindowTest, ClearThenSaveWritesZeros) {
    filter::Filter f(current, State(), *messages);
    f.CmeSel(1)->click();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Row(f, i), Qt::Unchecked);
    f.OKButton()->click();
    // Each key is written as 0 with CRLF line ends, starting at UnitFirstWord 11.
    EXPECT_EQ(*home.Read("Mark/3.bak"), "[mark]\r\n11=0\r\n12=0\r\n13=0\r\n");
}

TEST_F(FilterWindowTest, DeleteCurrentThenCancel) {
    // A file is saved first so that the delete button has something to remove.
    filter::SaveSkip(State(), *messages);
    ASSERT_TRUE(home.Exists("Mark/3.bak"));
    filter::Filter f(current, State(), *messages);
    f.CmdDelMark()->click();
    f.CancelButton()->click();
    // The deletion takes effect immediately, and Cancel does not bring the file back.
    EXPECT_FALSE(home.Exists("Mark/3.bak"));
    for (const auto& w : State().ReadingWords) EXPECT_EQ(w.Marked, 0);
    EXPECT_EQ(Row(f, 1), Qt::Unchecked);
}
