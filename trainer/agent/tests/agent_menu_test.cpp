/*
 * Tests the character's Qt popup menu on the shared fixture: item order and checked state, the
 * character submenu built from the acs files, the deferred character switch, and the two
 * right-click routes that open the menu. It also checks how paired file-dialog filters become Qt
 * filter strings, and that the widget-based placement helpers agree with the controller's
 * arithmetic.
 */
#include "trainer/agent/agent_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

#include "trainer/agent/tests/agent_fixture.h"

namespace trainer {
namespace {

class AgentMenuQt : public testing::AgentFixture {
protected:
    // Two character files give the submenu two entries, and the log from building the menu is
    // dropped so each test sees only its own host calls.
    void SetUp() override {
        AddFiles({"Merlin.acs", "XM.acs"});
        controller.InitMenu(true);
        TakeLog();
    }
    static QStringList Captions(QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions()) out << a->text();
        return out;
    }
    // Hides every open menu so that a popup from one check does not stay visible into the next.
    void CloseMenus() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w))
                w->hide();
    }
};

TEST_F(AgentMenuQt, HoldsTheItemsInOrder) {
    AgentPopupMenu menu(controller);
    EXPECT_EQ(Captions(menu.menu_xm()),
              (QStringList{"关闭菜单", "朗读单词", "过滤单词", "听写", "显示中文", "选书", "更换动画",
                           "设置语音", "帮助", "隐藏动画", "关于", "结束程序", "关闭菜单"}));
    EXPECT_TRUE(menu.menu_showzw->isChecked());
    EXPECT_EQ(menu.menu_chgcanton->menu(), menu.Menu_Acs());
    EXPECT_EQ(Captions(menu.Menu_Acs()), (QStringList{"魔术师", "数码女孩", "添加卡通人物……"}));
}

TEST_F(AgentMenuQt, ChoosingACharacterItemSwitchesAndOpeningTheSubmenuShowsAHiddenCharacter) {
    AgentPopupMenu menu(controller);
    menu.menu_hide->trigger();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Hide"});
    emit menu.Menu_Acs()->aboutToShow();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Show"});

    menu.Menu_Acs()->actions()[1]->trigger();
    EXPECT_TRUE(host.log.empty()) << "the switch waits until the menu has closed";
    // Running queued events carries out the deferred switch, and the load is the second host call,
    // so at(1) is the entry checked.
    QApplication::processEvents();
    EXPECT_EQ(State().AgentIndex, 1);
    EXPECT_EQ(host.log.at(1), "Load JL " + folder.File("acs/XM.acs"));
}

TEST_F(AgentMenuQt, RightClicksOnTheCharacterAndOnTheMainWindowOpenTheMenu) {
    AgentPopupMenu menu(controller);
    // Button 2 at (100, 100) on the character host is the right click the test name refers to.
    host.Click(2, 100, 100);
    EXPECT_TRUE(menu.menu_xm()->isVisible());
    CloseMenus();

    QWidget main;
    main.resize(200, 100);
    main.show();
    menu.InstallRightClickHook(&main);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), main.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&main, &e);
    EXPECT_TRUE(menu.menu_xm()->isVisible());
    CloseMenus();
}

TEST(QtFileDialogFilter, TurnsPairsIntoQtFilters) {
    EXPECT_EQ(QtFileDialog::QtFilter("动画精灵角色文件 (*.acs)|*.acs"), "动画精灵角色文件 (*.acs)");
    // The label's own parenthesised pattern is replaced by the pattern list after the bar, with
    // its semicolons turned into spaces.
    EXPECT_EQ(QtFileDialog::QtFilter("图像文件(*.bmp,*.ico,*.gif)|*.bmp;*.jpg;*.ico;*.gif"),
              "图像文件 (*.bmp *.jpg *.ico *.gif)");
    EXPECT_EQ(QtFileDialog::QtFilter(""), "");
}

TEST(AgentPlacementQt, UsesTheWindowsFrameAndScreen) {
    QWidget w;
    w.setGeometry(0, 0, 100, 100);
    QRect screen = w.screen()->geometry();
    const QRect g = w.frameGeometry();
    EXPECT_EQ(AgentPopupMenu::AgentLeftOfForm(&w),
              AgentController::AgentLeftOfForm(g.left(), g.width(), screen.width()));
    EXPECT_EQ(AgentPopupMenu::AgentTopOfForm(&w),
              AgentController::AgentTopOfForm(g.top(), g.height(), screen.height()));
}

}  // namespace
}  // namespace trainer
