#pragma once
// The character's pop-up menu "助手菜单" (menu_xm) with its items and the character submenu
// Menu_Acs under "更换动画", as Qt objects the main window hosts. The items that open other windows
// (filter, dictation, voice settings, help, about, end) are exposed as actions for the main window
// to connect; "朗读单词" and "显示中文" are connected by the reading module.
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

#include "trainer/agent/agent_controller.h"

namespace trainer {

// The Qt file-open dialog.
class QtFileDialog : public FileDialog {
public:
    std::optional<std::string> Open(const std::string& startFolder, const std::string& filter) override;
    // "desc|*.a;*.b|desc2|*.c" -> "desc (*.a *.b);;desc2 (*.c)".
    static QString QtFilter(const std::string& filter);
};

class AgentPopupMenu : public QObject {
    Q_OBJECT
public:
    explicit AgentPopupMenu(AgentController& controller, QObject* parent = nullptr);
    ~AgentPopupMenu() override;

    QMenu* menu_xm() { return &menu_xm_; }
    QMenu* Menu_Acs() { return &Menu_Acs_; }

    QAction* menu_closecd;
    QAction* menu_xm_read;
    QAction* menu_filter;
    QAction* menu_tx;
    QAction* menu_showzw;  // checkable, checked at the start
    QAction* menu_selbook;
    QAction* menu_chgcanton;
    QAction* menu_setvoice;
    QAction* menu_help;
    QAction* menu_hide;
    QAction* menu_about;
    QAction* menu_endapp;
    QAction* menu_closecd2;

    // Opens menu_xm at a screen point without waiting for it to close.
    void Popup(const QPoint& globalPos);
    // A right click (context-menu request) on the window opens menu_xm too, so a hidden
    // character can always be brought back.
    void InstallRightClickHook(QWidget* window);
    // Rebuilds Menu_Acs from the character list (done each time it opens).
    void RebuildAcsMenu();

    // The character's position beside a window (its right and bottom edges), 800 x 600 scale.
    static int AgentLeftOfForm(const QWidget* w);
    static int AgentTopOfForm(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AgentController& controller_;
    QMenu menu_xm_;
    QMenu Menu_Acs_;
};

}  // namespace trainer
