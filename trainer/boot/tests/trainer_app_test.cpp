#include <QApplication>
#include <QDateTime>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/character/qt_host.h"
#include "platform/character/testing/fake_host.h"
#include "platform/codepage/codepage.h"
#include "platform/speech/testing/fake_engine.h"
#include "platform/testing/fifo.h"
#include "platform/testing/test_process.h"
#include "trainer/about/about_box.h"
#include "trainer/agent/agent_menu.h"
#include "trainer/boot/boot_window.h"
#include "trainer/boot/tests/boot_fixture.h"
#include "trainer/boot/trainer_app.h"
#include "trainer/help/help_key.h"
#include "trainer/reading/read_aloud.h"
#include "trainer/readme/tmp_window.h"
#include "trainer/voiceset/voice_set_window.h"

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
        app = std::make_unique<TrainerApp>(
            testprocess::Mixer(), testprocess::Speech(), std::move(fake),
            [this] {
                // A scripted voice that lets a test look on as each word file is rendered.
                auto engine = std::make_unique<speech::FakeEngine>();
                engine->beforeSpeak = [this](const speech::FakeEngine::SpeakCall& call) {
                    if (call.toFile && onWordFile)
                        onWordFile();
                };
                return engine;
            },
            // Ending the application is recorded, not done.
            [this] { calls.push_back("EndApplication"); });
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
    // Runs as each word file is rendered.
    std::function<void()> onWordFile;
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
    // The speech window came first: the three voices were found and the unit's files made.
    ASSERT_NE(app->VoiceSet(), nullptr);
    EXPECT_EQ(app->CurrentVoices(), &app->VoiceSet()->model());
    EXPECT_EQ(State().MaleVoiceIndex, 2);
    EXPECT_EQ(State().FemaleVoiceIndex, 3);
    EXPECT_EQ(State().ChineseVoiceIndex, 4);
    for (const char* voice : {"emale", "efemale", "cmale"})
        EXPECT_TRUE(folder.Exists("english/" + std::string(voice) + "/" + first + ".wav")) << voice;
}

// A FIFO (a named pipe no program writes to) in place of save.log and of the first book's marks
// file: start-up takes them as unreadable, at once, and goes on with the defaults.
TEST_F(TrainerAppTest, FifosInPlaceOfTheSettingsAndMarksFilesNeverStopTheStart) {
    folder.Write("Mark/keep", "");
    const std::vector<std::string> fifos = {folder.File("save.log"), folder.File("Mark/1.bak")};
    for (const std::string& fifo : fifos) ASSERT_TRUE(platform_testing::MakeFifo(fifo));
    bool started = false;
    EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn(fifos, [&] { started = app->Start(); }));
    EXPECT_TRUE(started);
    EXPECT_EQ(app->MainWindow().ListBook()->currentRow(), 0);
    EXPECT_EQ(State().ReadingWords.size(), 10u);
}

// Start-up takes the settings, and the character's voice, from one reading of save.log: the
// operating system reports every opening of the file.
TEST_F(TrainerAppTest, StartUpReadsTheSettingsFileOnce) {
    folder.Write("save.log", *codepage::Utf8ToGbk(
                                 "[set]\r\nBook=1\r\nunit=1\r\nteam=2\r\njl=0\r\n[sex]\r\n数码女孩=1\r\n"));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Openings and closings alternate, so the system never folds two openings into one report.
    ASSERT_GE(::inotify_add_watch(watch, folder.File("save.log").c_str(), IN_OPEN | IN_CLOSE), 0);
    ASSERT_TRUE(app->Start());
    int openings = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;
             p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            openings += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
    }
    ::close(watch);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(app->MainWindow().ListTeam()->currentRow(), 2);  // the settings were read
    EXPECT_EQ(State().AgentCharacters.at(0).IsMale, -1);       // and the character's voice
}

// The progress of the files runs the application's events between them, the reading timer's
// among them: no word of a unit whose sounds are still being made is read.
TEST_F(TrainerAppTest, ReadingWaitsWhileAUnitLoadsThenStartsItFromItsFirstWord) {
    ASSERT_TRUE(app->Start());
    for (int k = 0; k < 3; ++k) app->Reading().Timer1_Timer();  // reading has moved into the unit
    int filesMade = 0;
    int whileReading = 0;
    onWordFile = [&] {
        ++filesMade;
        whileReading += app->Reading().Timer1().isActive();
    };
    host->log.clear();
    app->MainWindow().ListTeam()->setCurrentRow(1);
    QTest::mouseClick(app->MainWindow().CmdOk(), Qt::LeftButton);
    EXPECT_GT(filesMade, 0);
    EXPECT_EQ(whileReading, 0);
    EXPECT_TRUE(app->Reading().Timer1().isActive());
    const WordEntry& first = State().ReadingWords.at(0);
    EXPECT_EQ(State().UnitFirstWord, State().WordsPerUnit + 1);  // the second unit
    ASSERT_FALSE(first.EnglishWav.empty());
    std::vector<std::string> spoken;
    for (const std::string& line : host->log)
        if (line.rfind("Speak ", 0) == 0)
            spoken.push_back(line);
    EXPECT_THAT(spoken, ::testing::ElementsAre("Speak " + first.Word + "\r\n" + first.Meaning + "|" +
                                               first.EnglishWav));
    EXPECT_EQ(State().CurrentWordIndex, 1);
}

TEST_F(TrainerAppTest, MenuItemsAndButtonsOpenTheirWindowsModally) {
    ASSERT_TRUE(app->Start());
    struct Road {
        const char* name;
        std::function<void()> open;
        const char* windowClass;
    };
    AgentPopupMenu& m = app->AgentMenu();
    const Road roads[] = {
        {"过滤单词", [&m] { m.menu_filter->trigger(); }, "filter::Filter"},
        {"听写", [&m] { m.menu_tx->trigger(); }, "dictation::Tx"},
        {"设置语音", [&m] { m.menu_setvoice->trigger(); }, "setjl::SetJl"},
        {"语音设置", [this] { app->MainWindow().Command2()->click(); }, "trainer::VoiceSetWindow"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        QString seen;
        WhenModal([&seen](QWidget* modal) { seen = modal->metaObject()->className(); });
        road.open();
        EXPECT_TRUE(QTest::qWaitFor([&seen] { return !seen.isEmpty(); }, 3000));
        EXPECT_EQ(seen, road.windowClass);
        QTest::qWait(20);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The dictation stopped the reading.
    EXPECT_FALSE(app->Reading().Timer1().isActive());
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

TEST_F(TrainerAppTest, F1OpensTheHelpFileUntilTheBattleTakesOver) {
    std::vector<QUrl> opened;
    app->Help().OpenUrl = [&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    ASSERT_TRUE(app->Start());
    QTest::keyClick(app->MainWindow().ListBook(), Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(folder.File("help/wordhelp.html"))));
    EXPECT_TRUE(messages->Boxes().empty());

    RegisterBattle();
    QTest::mouseClick(app->MainWindow().EnterProgramButton(), Qt::LeftButton);
    QWidget battle;
    battle.show();
    QTest::keyClick(&battle, Qt::Key_F1);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(TrainerAppTest, TheCharacterTellsTheTimeWithItsSeconds) {
    ASSERT_TRUE(app->Start());
    // The system's short date and long time: the text of either second the command may fall in.
    auto now = [] {
        const QDateTime t = QDateTime::currentDateTime();
        const QLocale loc = QLocale::system();
        return "Speak It is now " +
               (loc.toString(t.date(), QLocale::ShortFormat) + " " +
                loc.toString(t.time(), QLocale::LongFormat))
                   .toStdString() +
               "!|";
    };
    const std::string before = now();
    host->log.clear();
    host->Command("SAYTIME");
    const std::string after = now();
    ASSERT_EQ(host->log.size(), 2u);
    EXPECT_EQ(host->log[0], "Play Suggest");
    EXPECT_THAT(host->log[1], ::testing::AnyOf(before, after));
}

TEST_F(TrainerAppTest, EnteringTheBattleHidesTheCharacterAndKeepsTheReadmeWindow) {
    ASSERT_TRUE(app->Start());
    RegisterBattle();
    host->log.clear();
    QTest::mouseClick(app->MainWindow().EnterProgramButton(), Qt::LeftButton);
    EXPECT_THAT(host->log, Contains("Hide"));
    EXPECT_FALSE(app->MainWindow().isVisible());
    EXPECT_FALSE(app->Reading().Timer1().isActive());  // the hidden character reads no more
    EXPECT_EQ(Count("Battle"), 1);
    EXPECT_EQ(Count("EndApplication"), 0);
    // The battle borrows the readme window's fonts; they are there after the main window went.
    EXPECT_FALSE(Tmp::Default().Label1Font().family().isEmpty());
    EXPECT_FALSE(Tmp::Default().isVisible());
}

// The trainer with the shipped character standing on the desktop.
class TrainerOnTheDesktopTest : public BootFixture {
protected:
    TrainerOnTheDesktopTest() {
        folder.Write("acs/XM.acs", ShippedFile("acs/XM.acs"));
        folder.Write("help/wordhelp.html", "<html></html>");
        folder.Write("readme.txt", "guide");
        auto real = std::make_unique<agent::QtHost>(testprocess::Mixer());
        host = real.get();
        app = std::make_unique<TrainerApp>(
            testprocess::Mixer(), testprocess::Speech(), std::move(real),
            [] { return std::make_unique<speech::FakeEngine>(); },
            [this] { calls.push_back("EndApplication"); });
    }
    ~TrainerOnTheDesktopTest() override {
        app.reset();
        Tmp::ReleaseDefault();
    }

    agent::QtHost* host = nullptr;
    std::unique_ptr<TrainerApp> app;
};

TEST_F(TrainerOnTheDesktopTest, TheCharacterHidesNoWindowTheMenuOpensAndCanBeDraggedThere) {
    ASSERT_TRUE(app->Start());
    agent::QtCharacter* character = host->FindQt("JL");
    ASSERT_NE(character, nullptr);
    AgentPopupMenu& m = app->AgentMenu();
    struct Road {
        const char* name;
        std::function<void()> open;
    } const roads[] = {
        {"听写", [&m] { m.menu_tx->trigger(); }},
        {"设置语音", [&m] { m.menu_setvoice->trigger(); }},
        {"过滤单词", [&m] { m.menu_filter->trigger(); }},
        {"关于", [&m] { m.menu_about->trigger(); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        bool checked = false;
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, character, &checked] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            poll->stop();
            poll->deleteLater();
            QWidget* figure = character->window();
            // Wherever the window sends it, and while it speaks, it stands clear of the window.
            for (int k = 0; k < 10; ++k) {
                EXPECT_FALSE(figure->geometry().intersects(modal->frameGeometry()))
                    << "figure at " << figure->x() << "," << figure->y();
                QTest::qWait(30);
            }
            // And it can be dragged while the window is open.
            const QPoint before = figure->pos();
            QWindow* w = figure->windowHandle();
            QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
            QTest::mouseMove(w, QPoint(30, 50));
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
            EXPECT_NE(figure->pos(), before);
            checked = true;
            modal->close();
        });
        poll->start();
        road.open();
        EXPECT_TRUE(QTest::qWaitFor([&checked] { return checked; }, 5000));
        QTest::qWait(20);
    }
}

}  // namespace
}  // namespace trainer::testing
