/*
 * Tests QtHost and the QtCharacter windows it makes, with a live Qt event loop. It covers lookup
 * by an id matched without case, the window flags, how clicks and commands reach the listener, and
 * deferred deletion on unload. It checks that the figure and its balloon stand clear of showing
 * dialogs, that the figure can be dragged while modal dialogs are open, and that the mixer's sound
 * port refuses waves too long to play. Pump lets posted events run before each check.
 * LoadedCharacter supplies a shown, idle 64×64 character.
 */
#include "platform/character/qt_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/audio/testing/sound_files.h"
#include "platform/character/testing/recorders.h"
#include "platform/character/tests/test_character.h"
#include "platform/testing/test_process.h"

namespace {

// Runs the event loop for at least ms milliseconds, so deferred deletes and window moves Qt has
// posted are done before the next check.
void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
}

TEST(QtHost, LoadsUnderACaselessIdAndReportsClicks) {
    QTemporaryDir tmp;
    std::string file = (tmp.path() + "/T.acs").toStdString();
    ASSERT_TRUE(agent::PackAcs(agent::testing::WriteCharacterFolder(tmp.path() + "/src", 64), file, nullptr));

    agent::QtHost host{testprocess::Mixer()};
    agent::testing::RecordingListener rec;
    host.SetListener(&rec);
    std::string error;
    ASSERT_TRUE(host.Load("JL", file, &error)) << error;
    // The character was loaded as "JL", yet "jl" and "Jl" both find the same object.
    agent::QtCharacter* c = host.FindQt("jl");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(host.Find("Jl"), c);
    EXPECT_EQ(c->Name(), "Tester");
    EXPECT_EQ(c->Width(), 64);

    c->MoveTo(100, 120);
    c->Show();
    EXPECT_TRUE(c->window()->isVisible());
    EXPECT_EQ(c->window()->pos(), QPoint(100, 120));
    // These flags keep the figure above other windows without it taking the focus from the window
    // the learner is typing in.
    EXPECT_TRUE(c->window()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(c->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(c->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QTest::mouseClick(c->window(), Qt::LeftButton, Qt::NoModifier, QPoint(32, 32));
    QTest::mouseClick(c->window(), Qt::RightButton, Qt::ShiftModifier, QPoint(32, 32));
    // Each click is reported with the id given to Load, not with the case used to look the
    // character up: left is button 1, right is 2, and Shift sets the third field.
    EXPECT_EQ(rec.clicks, (std::vector<std::string>{"JL 1 0", "JL 2 1"}));
    host.FireCommand("STOP");
    EXPECT_EQ(rec.commands, std::vector<std::string>{"STOP"});

    // Unloading from inside the character's own click must not free its window under it.
    QPointer<QWidget> w = c->window();
    host.Unload("jl");
    EXPECT_EQ(host.Find("JL"), nullptr);
    EXPECT_FALSE(w.isNull());
    EXPECT_FALSE(w->isVisible());
    Pump(20);
    // The window is deleted only once Pump has run the posted deletion, which clears the QPointer.
    EXPECT_TRUE(w.isNull());
}

// A loaded test character (64 x 64) standing at (x, y).
struct LoadedCharacter {
    // Waits up to 2 s for the Show animation to finish, so each test starts with the model idle.
    LoadedCharacter(int x, int y) {
        file = (tmp.path() + "/T.acs").toStdString();
        EXPECT_TRUE(
            agent::PackAcs(agent::testing::WriteCharacterFolder(tmp.path() + "/src", 64), file, nullptr));
        host.SetListener(&rec);
        EXPECT_TRUE(host.Load("JL", file, nullptr));
        c = host.FindQt("JL");
        c->MoveTo(x, y);
        c->Show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !c->model().Busy(); }, 2000));  // the Show animation
    }
    // The window's actual place, which can differ from the model's X and Y while the figure is
    // kept clear of a dialog.
    QRect Figure() const { return c->window()->geometry(); }
    // Declared first, so the temporary folder goes only after host and character are destroyed.
    QTemporaryDir tmp;
    std::string file;
    agent::QtHost host{testprocess::Mixer()};
    agent::testing::RecordingListener rec;
    agent::QtCharacter* c = nullptr;
};

TEST(QtHost, TheCharacterStandsClearOfEveryKindOfShowingDialog) {
    struct Kind {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> make;
    } kinds[] = {
        {"dialog", [] { return std::make_unique<QDialog>(); }},
        {"message box",
         [] {
             return std::make_unique<QMessageBox>(QMessageBox::Question, "t", "您确认退出本软件吗？",
                                                  QMessageBox::Yes | QMessageBox::No);
         }},
        {"file dialog",
         [] {
             auto d = std::make_unique<QFileDialog>();
             d->setOption(QFileDialog::DontUseNativeDialog);
             return d;
         }},
    };
    for (const Kind& kind : kinds) {
        LoadedCharacter ch(200, 150);
        ASSERT_EQ(ch.Figure().topLeft(), QPoint(200, 150)) << kind.what;
        std::unique_ptr<QDialog> dialog = kind.make();
        dialog->show();
        // The dialog is centred on the figure, so its frame covers the figure's sent place
        // (asserted below).
        dialog->move(ch.Figure().center() - QPoint(dialog->width() / 2, dialog->height() / 2));
        Pump(20);
        const QRect frame = dialog->frameGeometry();
        ASSERT_TRUE(frame.contains(QRect(200, 150, 64, 64))) << kind.what;
        EXPECT_FALSE(ch.Figure().intersects(frame)) << kind.what;
        // The window stands aside, but the model still holds the place the figure was sent to.
        EXPECT_EQ(ch.c->model().X(), 200) << kind.what;  // where it was sent is kept

        // Sent onto the dialog while it shows, it still stands beside it, and so does its balloon.
        ch.c->MoveTo(frame.center().x(), frame.center().y());
        ch.c->Speak("Hello there");
        EXPECT_FALSE(ch.Figure().intersects(frame)) << kind.what;
        EXPECT_TRUE(ch.c->balloonWindow()->isVisible()) << kind.what;
        EXPECT_FALSE(ch.c->balloonWindow()->geometry().intersects(frame)) << kind.what;

        // The dialog gone, the character stands where it was sent.
        dialog->hide();
        Pump(20);
        // MoveTo was given the frame's centre, so once the dialog hides the figure stands with its
        // top-left there.
        EXPECT_EQ(ch.Figure().topLeft(), frame.center()) << kind.what;
    }
}

TEST(QtHost, TheCharacterCanBeDraggedWhileModalDialogsAreOpen) {
    LoadedCharacter ch(500, 400);
    // The press and release are both at (10,10) in window coordinates, because the window follows
    // the pointer during the move.
    auto drag = [&ch](QPoint by) {
        QWindow* w = ch.c->window()->windowHandle();
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseMove(w, QPoint(10, 10) + by);
        // The figure has followed the pointer, which is over the same spot of it again.
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    };
    QDialog first;
    first.setWindowModality(Qt::ApplicationModal);
    first.setGeometry(20, 20, 200, 100);
    first.show();
    Pump(20);
    ASSERT_EQ(QApplication::activeModalWidget(), &first);
    drag(QPoint(50, 30));
    // 500+50 and 400+30.
    EXPECT_EQ(ch.Figure().topLeft(), QPoint(550, 430));

    // A second modal dialog over the first, not its child (a result viewer over the dictation).
    QDialog second;
    second.setWindowModality(Qt::ApplicationModal);
    second.setGeometry(60, 60, 200, 100);
    second.show();
    Pump(20);
    drag(QPoint(-40, -20));
    // 550−40 and 430−20: the second modal dialog does not block dragging either.
    EXPECT_EQ(ch.Figure().topLeft(), QPoint(510, 410));

    // A click is still not taken while a modal dialog is open; it is once they have closed.
    QTest::mouseClick(ch.c->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // While a modal dialog shows, a click drags nothing and reports nothing.
    EXPECT_TRUE(ch.rec.clicks.empty());
    second.hide();
    first.hide();
    Pump(20);
    // Nothing ties the figure to the closed dialogs any more.
    EXPECT_EQ(ch.c->window()->windowHandle()->transientParent(), nullptr);
    QTest::mouseClick(ch.c->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(ch.rec.clicks, std::vector<std::string>{"JL 1 0"});
}

TEST(QtHost, TheBalloonFindsRoomOffADialogRightBelowACharacterAtTheTopOfTheScreen) {
    LoadedCharacter ch(200, 10);
    QDialog dialog;
    // The dialog starts at y 80, just below the figure's 10..73, so the balloon can go neither
    // below the figure without covering the dialog nor above it without leaving the screen.
    dialog.setGeometry(100, 80, 400, 300);  // just below the figure, which covers none of it
    dialog.show();
    Pump(20);
    ASSERT_EQ(ch.Figure().topLeft(), QPoint(200, 10));
    ch.c->Speak("apple");
    QWidget* balloon = ch.c->balloonWindow();
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_FALSE(balloon->geometry().intersects(dialog.frameGeometry()));
    EXPECT_GE(balloon->y(), 0);
}

TEST(QtHost, TheBalloonShowsOnlyWithSomethingToRead) {
    LoadedCharacter ch(200, 150);
    struct Case {
        const char* text;
        bool balloon;
    } cases[] = {{"", false},       {"\r\n", false}, {"   ", false},
                 {" \r\n ", false}, {"apple", true}, {"\r\n苹果", true}};
    for (const Case& c : cases) {
        // StopAll first, so the balloon from the previous case cannot carry over into this one.
        ch.c->StopAll();
        ch.c->Speak(c.text);
        EXPECT_EQ(ch.c->balloonWindow()->isVisible(), c.balloon) << "'" << c.text << "'";
    }
}

// A word's wave the mixer could not hold leaves the word silent, at once: the character speaks it
// for as long as its text takes to read, and the trainer goes on.
TEST(QtHost, AWordsWaveTooLongToPlayLeavesTheWordSilent) {
    using audio::testing::kMiB;
    // At 22050 Hz with 16 bits and one channel, 44100 bytes make one second, hence 1000 ms. 8192
    // bytes at 1 Hz would last 8192 seconds, and is refused.
    struct Case {
        const char* what;
        int rate;
        uint64_t bytes;
        int playsMs;  // -1: silent
    } cases[] = {
        {"a spoken word", 22050, 44100, 1000},
        {"a 300 MB song", 22050, 300 * kMiB, -1},
        {"a 2 GiB sparse wave", 22050, 2048 * kMiB, -1},
        {"8 KB at 1 Hz", 1, 8192, -1},
    };
    // Without an audio device the mixer cannot open and the cases would test nothing.
    if (!testprocess::Mixer().Open())
        GTEST_SKIP() << "no audio device";
    QTemporaryDir tmp;
    const std::string wav = (tmp.path() + "/word.wav").toStdString();
    agent::MixerSoundPort sound(testprocess::Mixer());
    for (const Case& c : cases) {
        audio::testing::WriteWave(wav, c.rate, c.rate == 1 ? 8 : 16, 1, c.bytes);
        const auto start = std::chrono::steady_clock::now();
        const int ms = sound.PlayWave(wav);
        // Even the 2 GiB wave must be refused within 3 s, with no waiting on its bytes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << c.what;
        EXPECT_EQ(ms, c.playsMs) << c.what;
    }
}

TEST(QtHost, CorruptFileIsRefusedWithAReason) {
    QTemporaryDir tmp;
    QFile f(tmp.path() + "/bad.acs");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    agent::QtHost host{testprocess::Mixer()};
    std::string error;
    // Seven bytes of text are no character file: Load fails with a reason, and no character is
    // left under the id.
    EXPECT_FALSE(host.Load("JL", f.fileName().toStdString(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(host.Find("JL"), nullptr);
}

}  // namespace
