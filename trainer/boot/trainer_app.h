#pragma once
// The trainer for one run of the application: the main window and its controller, and the
// companions the main window wires together (the character host with the character's menu and the
// reading timer, the readme window, the about box). It lives as long as the process, so what must
// outlive the main window (the speech window, the readme window the battle borrows fonts from)
// stays when the main window closes for the battle.
#include <memory>

#include "platform/character/host.h"
#include "trainer/boot/boot_controller.h"

namespace trainer {

class AgentController;
class AgentPopupMenu;
class Boot;
class FileDialog;
class ReadAloud;

class TrainerApp {
public:
    // With no host given, the character stands on the desktop; tests pass a recording host.
    explicit TrainerApp(std::unique_ptr<agent::Host> host = nullptr);
    ~TrainerApp();
    TrainerApp(const TrainerApp&) = delete;
    TrainerApp& operator=(const TrainerApp&) = delete;

    // Runs the start-up and shows the main window. False when there is nothing to study and the
    // application should end.
    bool Start();

    BootController& Controller() { return controller_; }
    Boot& MainWindow() { return *boot_; }
    AgentController& Agent() { return *agent_; }
    AgentPopupMenu& AgentMenu() { return *menu_; }
    ReadAloud& Reading() { return *reading_; }

private:
    void WireHooks();
    void WireMenu();
    void MoveCharacterBesideWindow();

    BootController controller_;
    std::unique_ptr<agent::Host> host_;
    std::unique_ptr<FileDialog> dialog_;
    std::unique_ptr<AgentController> agent_;
    std::unique_ptr<AgentPopupMenu> menu_;
    std::unique_ptr<ReadAloud> reading_;
    std::unique_ptr<Boot> boot_;
};

}  // namespace trainer
