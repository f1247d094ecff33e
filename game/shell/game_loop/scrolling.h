#pragma once
// The view's position on the map and its scroll momentum. Map pixels = view pixels + (ScrollX,
// ScrollY). Directions: 1 up, 2 right, 3 down, 4 left.
#include "game/shell/game_loop/screen_layout.h"

namespace shell {

enum ScrollDirection : int { kScrollUp = 1, kScrollRight = 2, kScrollDown = 3, kScrollLeft = 4 };

struct ScrollState {
    int ScrollX = 0;
    int ScrollY = 0;
    int ScrollVelocityX = 0;  // pixels per turn; negative is left
    int ScrollVelocityY = 0;  // negative is up
    int MaxScrollSpeed = 0;
    int MaxScrollX = 0;
    int MaxScrollY = 0;
    int ViewWidth = 0;
    int ViewHeight = 0;
    int ScrollMargin = 0;  // tiles; a scroll redraws a band of ScrollMargin + 1 tiles
};

// The terrain layer's side of scrolling: the whole view redrawn, or shifted by step pixels
// towards direction with the uncovered strip drawn.
class TerrainView {
public:
    virtual ~TerrainView() = default;
    virtual void RedrawTerrainView() = 0;
    virtual void ScrollTerrainView(int direction, int step) = 0;
};

// Speed and margin by screen height, the view size, and how far the view may go on a map of the
// given size in tiles.
void SetScrollLimits(ScrollState& s, const ScreenLayout& layout, int screenHeight, int mapWidthTiles,
                     int mapHeightTiles);

void AccelerateScroll(ScrollState& s, int direction);
void UpdateScrollMomentum(ScrollState& s, TerrainView& terrain);
void ScrollView(ScrollState& s, TerrainView& terrain, int direction);

}  // namespace shell
