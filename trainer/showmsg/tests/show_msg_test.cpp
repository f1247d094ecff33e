/*
 * Tests the advice dialog with a recording opener in place, so clicks collect addresses instead of
 * opening them. The tests check the captions and the running 10-second timer, and that links open
 * their addresses while the window stays up. They also check that the second button or a shortened
 * countdown closes it.
 */
#include "trainer/showmsg/show_msg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "trainer/showmsg/show_msg_links.h"

namespace trainer {
namespace {

class ShowMsgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the opener that was in place so TearDown can put it back and other tests see the
        // default.
        before = ShowMsg::SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        });
    }
    void TearDown() override { ShowMsg::SetUrlOpener(before); }
    ShowMsg::UrlOpener before;
    QStringList opened;
};

TEST_F(ShowMsgTest, HasItsCaptionsAndClosesItselfTenSecondsAfterLoading) {
    ShowMsg box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("运行错误处理"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Label1"));
    EXPECT_EQ(box.Command1->text(), QStringLiteral("访问软件介绍页面"));
    EXPECT_EQ(box.Command2->text(), QStringLiteral("进入软件"));
    EXPECT_TRUE(box.Label2->text().startsWith(QStringLiteral("MsTTS_5.1  ")));
    EXPECT_TRUE(box.Timer1->isActive());
    EXPECT_EQ(box.Timer1->interval(), 10000);
    EXPECT_TRUE(box.Label1->wordWrap());
}

TEST_F(ShowMsgTest, LinksOpenTheirPagesAndLeaveTheWindowOpen) {
    ShowMsg box;
    // Shown so that the closing click can be seen through isVisible.
    box.show();
    QTest::mouseClick(box.Label2, Qt::LeftButton);
    QTest::mouseClick(box.Label3, Qt::LeftButton);
    QTest::mouseClick(box.Command1, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QString::fromUtf8(kSpeechEngineLinkUrl));
    EXPECT_EQ(opened[1], QString::fromUtf8(kSpeechEngineLinkXpUrl));
    // The software page's address has no scheme; it is opened as a web address.
    EXPECT_EQ(opened[2], QStringLiteral("http://wordtank.example.org/english.htm"));
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.Timer1->isActive());  // a click does not restart or stop the countdown
    QTest::mouseClick(box.Command2, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(ShowMsgTest, TheCountdownEndsTheModalShowing) {
    ShowMsg box;
    box.Label1->setText(QStringLiteral("message"));
    // Restarting with 50 ms keeps the test short; elapsed staying under 5000 ms, well below the
    // usual 10 s, shows the timer ended exec.
    box.Timer1->setInterval(50);
    box.Timer1->start();
    QElapsedTimer t;
    t.start();
    box.exec();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(box.isVisible());
}

}  // namespace
}  // namespace trainer
