/*
 * The Qt side of the character. QtFileDialog turns the controller's filter strings into Qt's form
 * and wraps the open-file dialog. AgentPopupMenu owns the 助手菜单 menu and its 更换动画 submenu, and
 * plugs itself into the controller: it sets the PopupMenu hook (cleared in its destructor), passes
 * the primary screen's size, and forwards the hide item and every submenu entry to controller
 * methods. The submenu is rebuilt from AcsMenuCaptions at construction and each time it is about
 * to show, so added characters appear without any further call.
 */
#include "trainer/agent/agent_menu.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/messages/messages.h"
#include "trainer/core/guarded.h"

namespace trainer {

QString QtFileDialog::QtFilter(const std::string& filter) {
    if (filter.empty())
        return {};
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    // Reads the parts two at a time, so a trailing description without a pattern is dropped.
    // Example: "图像文件(*.bmp,*.ico,*.gif)|*.bmp;*.jpg;*.ico;*.gif" becomes "图像文件 (*.bmp *.jpg *.ico
    // *.gif)", because the bracketed part of the description is cut.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        int paren = desc.indexOf('(');
        if (paren >= 0)
            desc = desc.left(paren);
        out << desc.trimmed() + " (" + parts[i + 1].split(';').join(' ') + ")";
    }
    return out.join(";;");
}

std::optional<std::string> QtFileDialog::Open(const std::string& startFolder, const std::string& filter) {
    QString chosen = QFileDialog::getOpenFileName(nullptr, QStringLiteral("打开"),
                                                  QString::fromStdString(startFolder), QtFilter(filter));
    // A cancelled dialog gives a null QString, which becomes nullopt; an accepted name is passed
    // on even when it is empty.
    if (chosen.isNull())
        return std::nullopt;
    return chosen.toStdString();
}

AgentPopupMenu::AgentPopupMenu(AgentController& controller, QObject* parent)
    : QObject(parent),
      controller_(controller),
      menu_xm_(QStringLiteral("助手菜单")),
      Menu_Acs_(QStringLiteral("更换动画")) {
    auto add = [this](const char* caption) { return menu_xm_.addAction(QString::fromUtf8(caption)); };
    menu_closecd = add("关闭菜单");
    menu_xm_read = add("朗读单词");
    menu_filter = add("过滤单词");
    menu_tx = add("听写");
    menu_showzw = add("显示中文");
    menu_showzw->setCheckable(true);
    menu_showzw->setChecked(true);
    menu_selbook = add("选书");
    // The submenu's own action sits in the item list between 选书 and 设置语音.
    menu_chgcanton = menu_xm_.addMenu(&Menu_Acs_);
    menu_setvoice = add("设置语音");
    menu_help = add("帮助");
    menu_hide = add("隐藏动画");
    menu_about = add("关于");
    menu_endapp = add("结束程序");
    menu_closecd2 = add("关闭菜单");

    connect(menu_hide, &QAction::triggered, this,
            [this] { Guarded([this] { controller_.menu_hide_Click(); }); });
    // Each time the submenu opens, a hidden character is shown again and the entries are rebuilt.
    connect(&Menu_Acs_, &QMenu::aboutToShow, this, [this] {
        controller_.ShowIfHidden();
        RebuildAcsMenu();
    });
    controller_.PopupMenu = [this](int x, int y) { Popup(QPoint(x, y)); };
    // Without a primary screen, the controller keeps its 800 x 600 default.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        controller_.SetScreenSize(s->geometry().width(), s->geometry().height());
    }
    RebuildAcsMenu();
}

AgentPopupMenu::~AgentPopupMenu() {
    controller_.PopupMenu = nullptr;
}

void AgentPopupMenu::RebuildAcsMenu() {
    // Clearing deletes the previous entries together with their connections, so each entry has one
    // connection.
    Menu_Acs_.clear();
    const std::vector<std::string> captions = controller_.AcsMenuCaptions();
    for (size_t k = 0; k < captions.size(); ++k) {
        QAction* a = Menu_Acs_.addAction(QString::fromStdString(captions[k]));
        // The index is the caption's position; the last one is the add item, which Menu_Acs_Click
        // reads as a request to add.
        const int index = static_cast<int>(k);
        // Queued, so the menu has closed before a dialog or a character load runs.
        connect(
            a, &QAction::triggered, this,
            [this, index] { Guarded([this, index] { controller_.Menu_Acs_Click(index); }); },
            Qt::QueuedConnection);
    }
}

void AgentPopupMenu::Popup(const QPoint& globalPos) {
    menu_xm_.popup(globalPos);
}

void AgentPopupMenu::InstallRightClickHook(QWidget* window) {
    if (window)
        window->installEventFilter(this);
}

bool AgentPopupMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        Popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Returning true consumes the event, so the window's own context-menu handling does not
        // also run.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

int AgentPopupMenu::AgentLeftOfForm(const QWidget* w) {
    // Falls back to the primary screen, and to 800 (or 600) when there is no screen at all;
    // frameGeometry includes the window frame.
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect g = w->frameGeometry();
    return AgentController::AgentLeftOfForm(g.left(), g.width(), s ? s->geometry().width() : 800);
}

int AgentPopupMenu::AgentTopOfForm(const QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect g = w->frameGeometry();
    return AgentController::AgentTopOfForm(g.top(), g.height(), s ? s->geometry().height() : 600);
}

}  // namespace trainer
