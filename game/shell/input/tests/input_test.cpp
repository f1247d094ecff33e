#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include "game/shell/input/event_pump.h"
#include "game/shell/input/key_table.h"
#include "game/shell/input/view_form.h"
#include "game/shell/input/view_form_model.h"

namespace shell {
namespace {

TEST(KeyTable, WordCharacters) {
    for (char32_t c : std::u32string(U"AZaz -?./'"))
        EXPECT_TRUE(IsTypedWordCharacter(c)) << static_cast<uint32_t>(c);
    for (char32_t c : std::u32string(U"09,!\"\u00e9\u4e2d\b\r"))
        EXPECT_FALSE(IsTypedWordCharacter(c)) << static_cast<uint32_t>(c);
}

class ModelTest : public ::testing::Test {
protected:
    void Press(int code, std::u32string text = {}) { model.KeyPressed(code, text); }
    InputState input;
    ViewFormModel model{input};
};

TEST_F(ModelTest, TypedWordTakesOnlyWordCharactersAndEnterSubmitsIt) {
    std::vector<std::string> submitted;
    model.SubmitTypedWord = [&](const std::string& w) { submitted.push_back(w); };
    Press(65, U"A");
    Press(66, U"b");
    Press(32, U" ");
    Press(67, U"c");
    Press(189, U"-");
    Press(68, U"d");
    Press(49, U"1");
    model.TextCommitted(U"\u00e9\u4e2d");
    Press(8);  // Backspace edits the box, never the word
    EXPECT_EQ(input.TypedWord, "Ab c-d");
    Press(13, U"\r");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], "Ab c-d");
    EXPECT_EQ(input.TypedWord, "");
    Press(13, U"\r");  // an empty word is submitted too
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_EQ(submitted[1], "");
    // The box holds every typed character, a Chinese one included, less the one Backspace took.
    EXPECT_EQ(model.KeyboardInputBox().Text(), "Ab c-d1\u00e9");
}

TEST_F(ModelTest, KeysAreHeldByCodeAndCheckedForTaskSwitch) {
    int checks = 0;
    model.CheckTaskSwitch = [&] { ++checks; };
    Press(37);
    Press(38);
    EXPECT_TRUE(input.KeyStates[37]);
    EXPECT_TRUE(input.KeyStates[38]);
    model.KeyReleased(37);
    EXPECT_FALSE(input.KeyStates[37]);
    EXPECT_TRUE(input.KeyStates[38]);
    EXPECT_EQ(checks, 2);
    model.KeyboardInputBox_KeyDown(251, 0);  // beyond the table: ignored
    model.KeyboardInputBox_KeyDown(-1, 0);
    EXPECT_EQ(checks, 2);
}

TEST_F(ModelTest, MouseButtonsByButtonValue) {
    int focus = 0;
    model.FocusRequested = [&] { ++focus; };
    model.Form_MouseDown(4, 0, 10, 20);
    EXPECT_TRUE(input.MouseButtons[3]);
    EXPECT_FALSE(input.MouseButtons[2]);
    EXPECT_FALSE(input.MouseButtons[4]);
    EXPECT_FLOAT_EQ(input.DragStart.X, 10);
    EXPECT_FLOAT_EQ(input.DragStart.Y, 20);
    model.Form_MouseDown(2, 0, 1, 2);
    EXPECT_TRUE(input.MouseButtons[1]);
    model.Form_MouseUp(4, 0, 1, 2);
    EXPECT_FALSE(input.MouseButtons[3]);
    EXPECT_TRUE(input.MouseButtons[1]);
    model.Form_MouseMove(0, 0, 33, 44);
    EXPECT_FLOAT_EQ(input.MousePos.X, 33);
    EXPECT_FLOAT_EQ(input.MousePos.Y, 44);
    EXPECT_EQ(focus, 3);
}

TEST_F(ModelTest, HandlerExceptionsStayInside) {
    model.SubmitTypedWord = [](const std::string&) { throw std::runtime_error("x"); };
    Press(65, U"a");
    EXPECT_NO_THROW(Press(13, U"\r"));
    EXPECT_EQ(input.TypedWord, "");
}

TEST(InputBox, CaretEditingAndLengthLimit) {
    InputBox box;
    box.SetText("ab\u4e2d");
    EXPECT_EQ(box.SelStart(), 0u);
    box.SetSelStart(99);
    EXPECT_EQ(box.SelStart(), 3u);
    box.SetMaxLength(5);
    box.Type(U"xyz");  // room for two
    EXPECT_EQ(box.Text(), "ab\u4e2dxy");
    box.Type(U"q");
    EXPECT_EQ(box.Text(), "ab\u4e2dxy");
    box.EditKey(36);  // Home
    box.EditKey(46);  // Delete
    box.Type(U"Q");
    EXPECT_EQ(box.Text(), "Qb\u4e2dxy");
    box.EditKey(35);
    box.EditKey(8);
    EXPECT_EQ(box.Text(), "Qb\u4e2dx");
    box.SetMaxLength(0);
    box.Type(U"12345");
    EXPECT_EQ(box.Length(), 9u);
    EXPECT_FALSE(box.EditKey(65));
}

// A menu's text box is as wide as its cells: Chinese characters, two cells each, fill it sooner.
TEST(InputBox, CellLimitKeepsTheTextAsWideAsTheBox) {
    const struct {
        const char* before;
        std::u32string typed;
        size_t cells;
        const char* after;
    } cases[] = {
        {"", U"中文字体", 6, "中文字"}, {"ab", U"中文字", 6, "ab中文"}, {"abc", U"中d", 6, "abc中d"},
        {"abcde", U"中", 6, "abcde"},   {"abcde", U"f中", 6, "abcdef"}, {"", U"中文字体", 0, "中文字体"},
    };
    for (const auto& c : cases) {
        InputBox box;
        box.SetText(c.before);
        box.SetSelStart(99);
        box.SetMaxCells(c.cells);
        box.Type(c.typed);
        EXPECT_EQ(box.Text(), c.after) << c.before << " " << c.cells;
    }
}

TEST(WordTimer, FiresOnlyWhileEventsArePumped) {
    InputState input;
    ViewFormModel model(input);
    int ticks = 0;
    model.OnTimerWord = [&] { ++ticks; };
    EXPECT_FALSE(model.TimerWordEnabled());
    model.SetTimerWordInterval(20);
    model.SetTimerWordEnabled(true);
    QThread::msleep(80);
    EXPECT_EQ(ticks, 0);
    QtEventPump pump;
    pump.DoEvents();
    EXPECT_EQ(ticks, 1);  // overdue ticks come as one
    model.SetTimerWordEnabled(false);
    QThread::msleep(50);
    pump.DoEvents();
    EXPECT_EQ(ticks, 1);
}

TEST(WordTimer, StartsDisabledWithItsInterval) {
    InputState input;
    ViewFormModel model(input);
    EXPECT_FALSE(model.TimerWordEnabled());
    model.SetTimerWordEnabled(true);
    EXPECT_TRUE(model.TimerWordEnabled());
}

TEST(Pump, RestsOnlyWhenAsked) {
    QtEventPump pump;
    bool rest = false;
    pump.RestWhile = [&] { return rest; };
    pump.restMilliseconds = 30;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 5; ++i) pump.DoEvents();
    EXPECT_LT(t.elapsed(), 100);
    rest = true;
    t.restart();
    for (int i = 0; i < 5; ++i) pump.DoEvents();
    EXPECT_GE(t.elapsed(), 140);
}

TEST(ViewFormWindow, QtEventsReachTheModelInModePixels) {
    InputState input;
    ViewFormModel model(input);
    GameView view(model);
    ASSERT_TRUE(view.Open(320, 200));
    ViewForm* w = view.window();
    ASSERT_NE(w, nullptr);
    w->resize(640, 400);  // twice the mode: window points halve
    QTest::keyPress(w, Qt::Key_Left);
    EXPECT_TRUE(input.KeyStates[37]);
    // A quick key tap, like a quick click, stays down until the game has had a turn to see it.
    QTest::keyRelease(w, Qt::Key_Left);
    EXPECT_TRUE(input.KeyStates[37]);
    QThread::msleep(60);
    QtEventPump().DoEvents();
    EXPECT_FALSE(input.KeyStates[37]);
    QTest::keyPress(w, Qt::Key_Right);
    QThread::msleep(50);
    QTest::keyRelease(w, Qt::Key_Right);
    EXPECT_FALSE(input.KeyStates[39]);
    QTest::keyClicks(w, "Go");
    EXPECT_EQ(input.TypedWord, "Go");
    QTest::keyClick(w, Qt::Key_Tab);
    QThread::msleep(60);
    QtEventPump().DoEvents();
    EXPECT_FALSE(input.KeyStates[9]);
    w->resize(640, 400);  // pumping let the window take the screen's size again
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(200, 100));
    EXPECT_TRUE(input.MouseButtons[1]);
    EXPECT_FLOAT_EQ(input.DragStart.X, 100);
    EXPECT_FLOAT_EQ(input.DragStart.Y, 50);
    // A quick tap stays down until the game has had a turn to see it.
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, QPoint(200, 100));
    EXPECT_TRUE(input.MouseButtons[1]);
    QThread::msleep(60);
    QtEventPump().DoEvents();
    EXPECT_FALSE(input.MouseButtons[1]);
    // A press held longer is released at once; a new press cancels a pending release.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QThread::msleep(50);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(input.MouseButtons[0]);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QThread::msleep(60);
    QtEventPump().DoEvents();
    EXPECT_TRUE(input.MouseButtons[0]);
    view.DestroyGameView();
    EXPECT_EQ(view.window(), nullptr);
    EXPECT_TRUE(view.Resting());
}

// Under a window manager Alt+Tab is the manager's: the window only loses the keyboard. The model
// hears of it once the event is over, once per loss of a keyboard the window had.
TEST(ViewFormWindow, LosingTheKeyboardReachesTheModelOnceItIsOver) {
    InputState input;
    ViewFormModel model(input);
    int lost = 0;
    model.WindowDeactivated = [&] { ++lost; };
    auto deliver = [](QWidget* w, QEvent::Type type) {
        QEvent e(type);
        QCoreApplication::sendEvent(w, &e);
    };
    {
        ViewForm neverActive(model);
        deliver(&neverActive, QEvent::WindowDeactivate);  // at start, before it ever had the keyboard
        QtEventPump().DoEvents();
        EXPECT_EQ(lost, 0);
    }
    GameView view(model);
    ASSERT_TRUE(view.Open(320, 200));
    QtEventPump().DoEvents();
    ViewForm* w = view.window();
    deliver(w, QEvent::WindowActivate);
    deliver(w, QEvent::WindowDeactivate);
    EXPECT_EQ(lost, 0) << "not inside the event";
    QtEventPump().DoEvents();
    EXPECT_EQ(lost, 1);
    deliver(w, QEvent::WindowDeactivate);  // again, without having had the keyboard back
    QtEventPump().DoEvents();
    EXPECT_EQ(lost, 1);
    // Lost and back again before the loss is acted on: nothing to do.
    deliver(w, QEvent::WindowActivate);
    deliver(w, QEvent::WindowDeactivate);
    deliver(w, QEvent::WindowActivate);
    QtEventPump().DoEvents();
    EXPECT_EQ(lost, 1);
    deliver(w, QEvent::WindowDeactivate);
    QtEventPump().DoEvents();
    EXPECT_EQ(lost, 2);
    view.DestroyGameView();
}

}  // namespace
}  // namespace shell
