/*
 * Tests WaveProgressDialog: it stays hidden when work ends quickly, and appears modal once the
 * work looks long. It limits how often its bar is updated, and after its cancel button is clicked,
 * Next returns false.
 */
#include "trainer/words/wave_progress_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace trainer {
namespace {

// Takes the first QLabel among the dialog's children; with none it gives an empty string, so the
// test fails on the text instead of crashing.
QString Label(WaveProgressDialog& p) {
    QLabel* label = p.Dialog().findChild<QLabel*>();
    return label ? label->text() : QString();
}

TEST(WaveProgressDialog, QuickWorkShowsNothing) {
    WaveProgressDialog progress;
    progress.Start(3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(progress.Next(i, "w"));
    progress.Finish();
    // Waits past the show delay, so any pending show would already have happened.
    QTest::qWait(WaveProgressDialog::kShowAfterMs + 100);
    EXPECT_FALSE(progress.Dialog().isVisible());
}

TEST(WaveProgressDialog, LongWorkShowsTheCountAndTheWordAndCancelStopsIt) {
    WaveProgressDialog progress;
    progress.Start(1000);
    EXPECT_TRUE(progress.Next(0, "apple"));
    EXPECT_EQ(Label(progress), QStringLiteral("正在生成单词语音文件 1/1000\napple"));
    QTest::qWait(100);  // one file that took long: the rest would take far longer than half a second
    // This call follows a first file that took 100 ms, so the dialog is shown here.
    EXPECT_TRUE(progress.Next(1, "in/on time"));
    ASSERT_TRUE(progress.Dialog().isVisible());
    EXPECT_TRUE(progress.Dialog().isModal());
    // The label counts files from one: done=1 reads 2/1000.
    EXPECT_EQ(Label(progress), QStringLiteral("正在生成单词语音文件 2/1000\nin/on time"));
    // The bar holds done itself, so it shows 1 while the label says 2.
    EXPECT_EQ(progress.Dialog().value(), 1);
    // Files that come faster than the dialog repaints are not shown one by one.
    EXPECT_TRUE(progress.Next(2, "pear"));
    // Called within kUpdateEveryMs of the last update, so the bar stays at 1.
    EXPECT_EQ(progress.Dialog().value(), 1);
    QTest::qWait(WaveProgressDialog::kUpdateEveryMs + 10);
    EXPECT_TRUE(progress.Next(3, "plum"));
    // Once the interval has passed, the bar jumps from 1 to 3, and 2 is never shown.
    EXPECT_EQ(progress.Dialog().value(), 3);

    QPushButton* cancel = progress.Dialog().findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    cancel->click();
    // Once cancelled, Next returns false for every later file.
    EXPECT_FALSE(progress.Next(4, "peach"));
    progress.Finish();
    EXPECT_FALSE(progress.Dialog().isVisible());
}

}  // namespace
}  // namespace trainer
