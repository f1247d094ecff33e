#pragma once
// The screen layout of a battle: the game view above the 40-pixel control panel, with the build
// slots, the radar box and its button.
#include <array>
#include <cstdint>

namespace shell {

struct LayoutRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool Visible = false;  // only the radar box uses it
    int16_t Height = 0;
    int16_t Width = 0;
};

struct ScreenLayout {
    LayoutRect PanelRect;
    std::array<LayoutRect, 4> BuildSlotRects{};  // 1 to 3
    LayoutRect ViewRect;
    LayoutRect RadarBox;
    LayoutRect RadarButtonRect;
};

void ComputeScreenLayout(ScreenLayout& layout, int screenWidth, int screenHeight);

}  // namespace shell
