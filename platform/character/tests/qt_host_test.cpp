#include "platform/character/qt_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "platform/character/tests/test_character.h"

namespace {

struct Recorder : agent::HostListener {
    void Click(const std::string& id, int button, int shift, int, int) override {
        clicks.push_back(id + " " + std::to_string(button) + " " + std::to_string(shift));
    }
    void Command(const std::string& name) override { commands.push_back(name); }
    std::vector<std::string> clicks, commands;
};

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

    agent::QtHost host;
    Recorder rec;
    host.SetListener(&rec);
    std::string error;
    ASSERT_TRUE(host.Load("JL", file, &error)) << error;
    agent::QtCharacter* c = host.FindQt("jl");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(host.Find("Jl"), c);
    EXPECT_EQ(c->Name(), "Tester");
    EXPECT_EQ(c->Width(), 64);

    c->MoveTo(100, 120);
    c->Show();
    EXPECT_TRUE(c->window()->isVisible());
    EXPECT_EQ(c->window()->pos(), QPoint(100, 120));
    EXPECT_TRUE(c->window()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(c->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(c->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QTest::mouseClick(c->window(), Qt::LeftButton, Qt::NoModifier, QPoint(32, 32));
    QTest::mouseClick(c->window(), Qt::RightButton, Qt::ShiftModifier, QPoint(32, 32));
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
    EXPECT_TRUE(w.isNull());
}

TEST(QtHost, CorruptFileIsRefusedWithAReason) {
    QTemporaryDir tmp;
    QFile f(tmp.path() + "/bad.acs");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    agent::QtHost host;
    std::string error;
    EXPECT_FALSE(host.Load("JL", f.fileName().toStdString(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(host.Find("JL"), nullptr);
}

}  // namespace
