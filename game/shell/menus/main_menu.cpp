/*
 * Builds the main menu window and reads which of its buttons ended a run; ShowMainMenu chains the
 * two through RunMenu. Each MainMenuResult value is simply the index of the button's control in
 * BuildMainMenu, so renumbering the controls changes the results.
 */
#include "game/shell/menus/main_menu.h"

namespace shell {

MenuWindow BuildMainMenu(const GraphicsTables& graphics, const PicIdTable& picIds) {
    const int logo = picIds[kPicMenuLogo];
    const PicDef* logoPic = PictureOrNull(graphics, logo);
    const int logoWidth = logoPic ? logoPic->Width : 0;
    const int logoHeight = logoPic ? logoPic->Height : 0;
    // Rows start 10 pixels below the logo's height and lie 15 apart. With the 30-high logo, row 0
    // is at 40 and row 9 at 175; without the picture the height is 0 and row 0 is at 10. Row 4 is
    // left out to separate the two groups.
    const int y0 = logoHeight + 10;
    auto row = [y0](int k) { return y0 + 15 * k; };

    MenuWindow w;
    w.SoundName = "MainMenu";
    // Count is 13 although only 1 to 10 are made; 11 to 13 stay kNoControl, which DrawMenu draws
    // nothing for.
    w.Count = 13;
    // The logo is placed by its centre at (160, 24): a 56-wide, 30-high logo spans 132 to 188
    // across and 9 to 39 down.
    w.Controls[1] = MakeControl(kPictureControl, 160, 24, logoWidth, logoHeight, logo);
    w.Controls[2] = MakeControl(kLabelControl, 90, row(0), 140, 11, std::string("单人游戏"));
    w.Controls[3] = MakeControl(kButtonControl, 90, row(1), 140, 11, std::string("开始新游戏"));
    w.Controls[4] = MakeControl(kButtonControl, 90, row(2), 140, 11, std::string("保存进度"));
    w.Controls[5] = MakeControl(kButtonControl, 90, row(3), 140, 11, std::string("调入进度"));
    w.Controls[6] = MakeControl(kLabelControl, 90, row(5), 140, 11, std::string("联网对战"));
    w.Controls[7] = MakeControl(kButtonControl, 90, row(6), 140, 11, std::string("连接服务器"));
    w.Controls[8] = MakeControl(kButtonControl, 90, row(7), 140, 11, std::string("设为服务器"));
    w.Controls[9] = MakeControl(kButtonControl, 90, row(8), 140, 11, std::string("关于本游戏"));
    w.Controls[10] = MakeControl(kButtonControl, 90, row(9), 140, 11, std::string("退出游戏"));
    return w;
}

// Scans 1 to Count, capped at kMaxMenuControls. Pressed labels and text boxes are skipped, so a
// nonzero result always names a button.
int PressedButton(const MenuControlList& list) {
    for (int i = 1; i <= list.Count && i <= kMaxMenuControls; ++i) {
        const MenuControl& c = list.Controls[static_cast<size_t>(i)];
        if (c.Kind == kButtonControl && c.Pressed)
            return i;
    }
    return kMenuNone;
}

int ShowMainMenu(const UiContext& ui) {
    return PressedButton(RunMenu(ui, BuildMainMenu(*ui.graphics, *ui.picIds)));
}

}  // namespace shell
