/*
 * Checks ViewCoords against fixed scroll and layout values. Map to view subtracts the scroll, and
 * screen to map adds it and takes away the view's top-left corner. Results round halves to even,
 * vectors keep z, and RoundToInt16 holds out-of-range values at the 16-bit limits.
 */
#include <gtest/gtest.h>

#include "game/shell/ingame/view_coords.h"

namespace shell {
namespace {

TEST(ViewCoords, MapViewAndScreenRoundHalvesToEven) {
    ScrollState scroll;
    scroll.ScrollX = 100;
    scroll.ScrollY = 40;
    ScreenLayout layout;
    // With an 800 by 600 screen the cases expect ViewRect's left and top to be 0, since screen 0
    // maps to exactly the scroll (100, 40).
    ComputeScreenLayout(layout, 800, 600);
    const ViewCoords c{scroll, layout};
    const struct {
        double in;
        int mapToViewX, mapToViewY, screenToMapX, screenToMapY;
    } cases[] = {
        {0, -100, -40, 100, 40},   {150, 50, 110, 250, 190},
        {10.5, -90, -30, 110, 50},  // 10.5 - 100 = -89.5 -> -90; 10.5 - 40 = -29.5 -> -30
        {11.5, -88, -28, 112, 52},  // -88.5 -> -88; -28.5 -> -28; 111.5 -> 112; 51.5 -> 52
        {2.5, -98, -38, 102, 42},   // 102.5 -> 102; 42.5 -> 42
    };
    for (const auto& t : cases) {
        EXPECT_EQ(c.MapToViewX(t.in), t.mapToViewX) << t.in;
        EXPECT_EQ(c.MapToViewY(t.in), t.mapToViewY) << t.in;
        EXPECT_EQ(c.ScreenToMapX(t.in), t.screenToMapX) << t.in;
        EXPECT_EQ(c.ScreenToMapY(t.in), t.screenToMapY) << t.in;
    }
    // Only x and y convert: 300 - 100 = 200 and 200 - 40 = 160, with z 7.5 passed through; below,
    // 12 + 100 = 112 and 13 + 40 = 53.
    const world::Vector3 v = c.MapToViewVector({300, 200, 7.5f});
    EXPECT_EQ(v, (world::Vector3{200, 160, 7.5f}));
    const world::Vector3 m = c.ScreenToMapVector({12, 13, 2});
    EXPECT_EQ(m, (world::Vector3{112, 53, 2}));
}

TEST(ViewCoords, ScreenToMapTakesTheViewOriginAndRoundTrips) {
    ScrollState scroll;
    scroll.ScrollX = 16;
    scroll.ScrollY = 32;
    ScreenLayout layout;
    layout.ViewRect.Left = 10;
    layout.ViewRect.Top = 20;
    const ViewCoords c{scroll, layout};
    EXPECT_EQ(c.ScreenToMapX(10), 16);
    EXPECT_EQ(c.ScreenToMapY(20), 32);
    // Screen 50 gives map 50 + 16 - 10 = 56, and back to view 56 - 16 = 40, the screen x less the
    // view's left edge.
    EXPECT_EQ(c.MapToViewX(c.ScreenToMapX(50)), 40);
    // 1e9 and -1e9 are clamped before rounding, so they land on the 16-bit limits.
    EXPECT_EQ(RoundToInt16(1e9), 32767);
    EXPECT_EQ(RoundToInt16(-1e9), -32768);
}

}  // namespace
}  // namespace shell
