#pragma once
// The battle's main menu: single-player and network groups of buttons under the logo.
#include "game/shell/menus/menu_toolkit.h"

namespace shell {

enum MainMenuResult : int {
    kMenuNone = 0,
    kMenuNewGame = 3,
    kMenuSave = 4,
    kMenuLoad = 5,
    kMenuConnect = 7,
    kMenuServer = 8,
    kMenuAbout = 9,
    kMenuQuit = 10,
};

// The main menu's window: sound "MainMenu", thirteen controls of which 1 to 10 are made.
MenuWindow BuildMainMenu(const GraphicsTables& graphics, const PicIdTable& picIds);

// The first button, counting from 1, whose pressed flag is set; 0 when none is.
int PressedButton(const MenuControlList& list);

// Builds and runs the main menu; returns a MainMenuResult.
int ShowMainMenu(const UiContext& ui);

}  // namespace shell
