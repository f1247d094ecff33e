#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/character/fake_host.h"
#include "trainer/about/about_box.h"
#include "trainer/agent/agent_menu.h"
#include "trainer/boot/boot_window.h"
#include "trainer/boot/tests/boot_fixture.h"
#include "trainer/boot/trainer_app.h"
#include "trainer/reading/read_aloud.h"
#include "trainer/readme/tmp_window.h"

namespace trainer::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class TrainerAppTest : public BootFixture {
protected:
    TrainerAppTest() {
        folder.Write("acs/XM.acs", "x");
        folder.Write("help/wordhelp.html", "<html></html>");
        folder.Write("readme.txt", "guide");
        auto fake = std::make_unique<agent::FakeHost>();
        host = fake.get();
        app = std::make_unique<TrainerApp>(std::move(fake));
        // Ending the application is recorded, not done.
        app->Controller().Hooks.EndApplication = [this] { calls.push_back("EndApplication"); };
    }
    ~TrainerAppTest() override {
        app.reset();
        Tmp::ReleaseDefault();
    }
    // Runs f once the next modal window is up, then closes that window.
    void WhenModal(std::function<void(QWidget*)> f) {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, f] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            poll->stop();
            poll->deleteLater();
            f(modal);
            modal->close();
        });
        poll->start();
    }

    agent::FakeHost* host = nullptr;
    std::unique_ptr<TrainerApp> app;
};

TEST_F(TrainerAppTest, StartUpBringsTheCharacterInAndReadsTheFirstWord) {
    ASSERT_TRUE(app->Start());
    EXPECT_TRUE(app->MainWindow().isVisible());
    EXPECT_THAT(host->log, Contains(HasSubstr("XM.acs")));
    EXPECT_TRUE(app->Reading().Timer1().isActive());
    const std::string first = State().ReadingWords.at(0).Word;
    EXPECT_THAT(host->log, Contains(HasSubstr("Speak " + first)));
    EXPECT_TRUE(messages->Boxes().empty());
}

TEST_F(TrainerAppTest, HelpShowsTheReadmeModallyAndAboutTheFire) {
    ASSERT_TRUE(app->Start());
    QString seen;
    WhenModal([&seen](QWidget* modal) { seen = modal ? modal->windowTitle() : QString(); });
    app->AgentMenu().menu_help->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&seen] { return !seen.isEmpty(); }, 2000));
    EXPECT_EQ(seen, "钢翼先锋操作指南");

    seen.clear();
    WhenModal([&seen](QWidget* modal) {
        seen = modal && qobject_cast<AboutBox*>(modal) ? modal->windowTitle() : QString();
    });
    app->AgentMenu().menu_about->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&seen] { return !seen.isEmpty(); }, 2000));
    EXPECT_EQ(seen, "拾语灯塔");
}

TEST_F(TrainerAppTest, EnteringTheBattleHidesTheCharacterAndKeepsTheReadmeWindow) {
    ASSERT_TRUE(app->Start());
    RegisterBattle();
    host->log.clear();
    QTest::mouseClick(app->MainWindow().EnterProgramButton(), Qt::LeftButton);
    EXPECT_THAT(host->log, Contains("Hide"));
    EXPECT_FALSE(app->MainWindow().isVisible());
    EXPECT_EQ(Count("Battle"), 1);
    EXPECT_EQ(Count("EndApplication"), 0);
    // The battle borrows the readme window's fonts; they are there after the main window went.
    EXPECT_FALSE(Tmp::Default().Label1Font().family().isEmpty());
    EXPECT_FALSE(Tmp::Default().isVisible());
}

}  // namespace
}  // namespace trainer::testing
