/*
 * Lays out a w x h screen: a 40-pixel control panel along the bottom with three 30 x 30 build
 * slots at its left, and the view above it. At the right edge sit a 40 x 40 radar box just above
 * the panel and a 50 x 10 radar button inside the panel.
 */
#include "game/shell/game_loop/screen_layout.h"

#include "platform/basic/vb.h"

namespace shell {

void ComputeScreenLayout(ScreenLayout& l, int w, int h) {
    LayoutRect& panel = l.PanelRect;
    panel.Left = 0;
    panel.Top = h - 40;
    panel.Right = w;
    panel.Bottom = h;
    panel.Height = 40;
    panel.Width = static_cast<int16_t>(w);
    for (int i = 1; i <= 3; ++i) {
        LayoutRect& slot = l.BuildSlotRects[static_cast<size_t>(i)];
        slot.Left = 30 * (i - 1) + 5;
        // Slots start at x 5, 35 and 65 and are centred vertically in the panel: at h 600 the
        // panel top is 560, so each slot's top is Int(20 - 15 + 560) = 565.
        slot.Top = static_cast<int32_t>(vb::Int(panel.Height / 2.0 - 30 / 2.0 + panel.Top));
        slot.Right = slot.Left + 30;
        slot.Bottom = slot.Top + 30;
        slot.Height = 30;
        slot.Width = 30;
    }
    LayoutRect& view = l.ViewRect;
    view.Left = 0;
    view.Top = 0;
    view.Right = w;
    view.Bottom = h - 40;
    view.Height = static_cast<int16_t>(h - 40);
    view.Width = static_cast<int16_t>(w);
    LayoutRect& radar = l.RadarBox;
    radar.Left = w - 40;
    radar.Top = panel.Top - 40;
    radar.Right = w;
    radar.Bottom = panel.Top;
    LayoutRect& button = l.RadarButtonRect;
    button.Left = w - 50;
    // At h 600 this gives Round(20 + 560 - 5) = 575 with Bottom 585, so the button is centred in
    // the panel.
    button.Top = static_cast<int32_t>(vb::Round(panel.Height / 2.0 + panel.Top - 5));
    button.Right = w;
    button.Bottom = button.Top + 10;
    button.Height = 10;
    button.Width = 50;
}

}  // namespace shell
