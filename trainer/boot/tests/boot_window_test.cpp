/*
 * Tests the trainer's main window built over the fixture's controller, driving it with real mouse
 * and key events and checking both the widgets and the controller's recorded selections, saves and
 * calls. Each test first runs LoadAndShow, which loads the form, waits until the window is on
 * screen and then empties the recorded calls, so Count and ElementsAre see only the test's own
 * steps. The controller's request to close the window is wired to the real window, so tests can
 * check isVisible. Message-box answers come from the fixture's scripted boxes.
 */
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "trainer/boot/boot_window.h"
#include "trainer/boot/tests/boot_fixture.h"

namespace trainer::testing {
namespace {

using ::testing::ElementsAre;

// Collects the text of every row in order, so a whole list can be compared with one QStringList.
QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

class BootWindowTest : public BootFixture {
protected:
    BootWindowTest() : window(boot) {
        // Without this hook the controller's close request would only be recorded, and the window
        // would stay visible after Esc or Enter.
        hooks.closeWindow = [this] { window.close(); };
    }
    void LoadAndShow() {
        ASSERT_TRUE(window.Boot_Form_Load());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        calls.clear();
    }
    Boot window;
};

TEST_F(BootWindowTest, ShowsEveryControlWithItsCaption) {
    LoadAndShow();
    EXPECT_EQ(window.windowTitle(), "林间追风赛");
    EXPECT_EQ(window.Frame1()->title(), "请选择学习内容");
    EXPECT_EQ(window.CmdOk()->text(), "确定选书");
    EXPECT_EQ(window.EnterProgramButton()->text(), "进入游戏");
    EXPECT_EQ(window.Command1()->text(), "操作说明");
    EXPECT_EQ(window.Command2()->text(), "语音设置");
    EXPECT_EQ(window.Label2()->text(), "拾语灯塔");
    QStringList captions;
    for (QLabel* label : window.findChildren<QLabel*>()) captions << label->text();
    for (const char* caption : {"选书", "选敌人的建制", "选敌人的部队", "选分辨率"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(Rows(window.ResolutionSelectionList()),
              QStringList({"320x200", "640x400", "640x480", "800x600"}));
    // Row 3 is 800x600, the resolution the fixture sets before each test.
    EXPECT_EQ(window.ResolutionSelectionList()->currentRow(), 3);
    EXPECT_EQ(window.CboGate()->count(), 3);
    EXPECT_EQ(window.CboGate()->currentText(), "3");
    EXPECT_EQ(window.ListBook()->count(), 3);
    EXPECT_EQ(window.ListBook()->currentRow(), 0);
    EXPECT_EQ(Rows(window.ListTeam()), QStringList({"第1中队坦克", "第2中队坦克"}));
    // No caption is cut: every button is at least as wide as its text.
    for (QPushButton* b : window.findChildren<QPushButton*>())
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
}

TEST_F(BootWindowTest, ClickingABookRefillsTheUnitListsInTheWindow) {
    LoadAndShow();
    window.ListBook()->setCurrentRow(2);
    EXPECT_EQ(boot.Lists().Selected(SelectionList::Book), 2);
    EXPECT_EQ(window.ListUnit()->count(), 7);  // 1449 words: 小队坦克 .. 团坦克
    EXPECT_EQ(window.ListUnit()->currentRow(), 4);
    EXPECT_EQ(window.ListTeam()->count(), 15);
    EXPECT_EQ(window.ListTeam()->currentRow(), 0);
    window.ListTeam()->setCurrentRow(14);
    EXPECT_EQ(boot.Lists().Selected(SelectionList::Team), 14);
}

// Counts the context-menu requests that reach a window (the character's menu opens on them).
class ContextMenuCounter : public QObject {
public:
    int count = 0;
    // Returning false lets the event go on to the window, so the menu still opens; the filter only
    // counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu)
            ++count;
        return false;
    }
};

TEST_F(BootWindowTest, ARightClickOnAListOpensTheMenuAndChangesNoSelection) {
    LoadAndShow();
    RegisterBattle();
    ContextMenuCounter menus;
    window.installEventFilter(&menus);
    QListWidget* const lists[] = {window.ListBook(), window.ListUnit(), window.ListTeam(),
                                  window.ResolutionSelectionList()};
    for (QListWidget* list : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        const int before = list->currentRow();
        // Aims at a row other than the current one, so any selection made by the right button
        // would show as a changed current row.
        const int other = before == 0 ? 1 : 0;
        const QPoint at = list->visualItemRect(list->item(other)).center();
        const int menusBefore = menus.count;
        // The window system's order: the press, then the request for the context menu.
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &request);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
        // A right double click must not choose either.
        QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, at);
        // A widget's double click leaves its button down: let it go, as the window system would.
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
        EXPECT_EQ(list->currentRow(), before);
        EXPECT_GT(menus.count, menusBefore);
    }
    // After the loop the controller still holds book 0, team 0 and resolution row 3, and no battle
    // was started.
    EXPECT_EQ(boot.Lists().Selected(SelectionList::Book), 0);
    EXPECT_EQ(boot.Lists().Selected(SelectionList::Unit), window.ListUnit()->currentRow());
    EXPECT_EQ(boot.Lists().Selected(SelectionList::Team), 0);
    EXPECT_EQ(boot.ResolutionRow(), 3);
    EXPECT_EQ(Count("Battle"), 0);
    EXPECT_TRUE(window.isVisible());
    // The left button still chooses.
    QTest::mouseClick(window.ListBook()->viewport(), Qt::LeftButton, {},
                      window.ListBook()->visualItemRect(window.ListBook()->item(1)).center());
    EXPECT_EQ(boot.Lists().Selected(SelectionList::Book), 1);
}

TEST_F(BootWindowTest, EscAnywhereAsksAndNoKeepsTheWindow) {
    LoadAndShow();
    // With No scripted, Esc on the team list asks; the window stays, one save is recorded and the
    // application is not ended.
    messages->Answer(false);
    window.ListTeam()->setFocus();
    QTest::keyClick(window.ListTeam(), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Count("EndApplication"), 0);

    // With Yes scripted, Esc from the name box also asks; the window closes and saves go from 1 to
    // 3, so this Esc saved twice.
    messages->Answer(true);
    QTest::keyClick(window.TxtUserName(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(Count("EndApplication"), 1);
}

TEST_F(BootWindowTest, EnterOnTheModeListLeavesForTheBattleWithoutAQuestion) {
    LoadAndShow();
    RegisterBattle();
    GiveCharacter();
    window.ResolutionSelectionList()->setCurrentRow(1);
    QTest::keyClick(window.ResolutionSelectionList(), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    // No box was shown: the calls are two settings saves and then the battle, in that order.
    EXPECT_TRUE(messages->Boxes().empty());
    EXPECT_THAT(calls, ElementsAre("SaveSettings", "SaveSettings", "Battle"));
    // Row 1 of the resolution list is 640x400, which becomes the current display mode handed to
    // the battle.
    EXPECT_EQ(launch::CurrentDisplayMode().ScreenWidth, 640);
    EXPECT_EQ(launch::CurrentDisplayMode().ScreenHeight, 400);
    // The character is hidden before the battle and asked to do nothing else.
    EXPECT_THAT(characterLog, ElementsAre("Hide"));
}

TEST_F(BootWindowTest, TheStageTypedIsTheStageTaken) {
    LoadAndShow();
    RegisterBattle();
    // The stage typed as "2" is stored as GameLevel 1, one less than the text.
    window.CboGate()->setEditText("2");
    QTest::mouseClick(window.EnterProgramButton(), Qt::LeftButton);
    EXPECT_EQ(State().GameLevel, 1);
    EXPECT_EQ(Count("Battle"), 1);
}

TEST_F(BootWindowTest, ClickingTheLighthouseStopsTheCharacter) {
    LoadAndShow();
    GiveCharacter();
    // Label2 is the lighthouse caption checked in the first test; clicking it asks the character
    // to stop everything.
    QTest::mouseClick(window.Label2(), Qt::LeftButton);
    EXPECT_THAT(characterLog, ElementsAre("StopAll"));
}

}  // namespace
}  // namespace trainer::testing
