/*
 * Keeps the view's scroll position on the map and moves it by a velocity that is built up in steps
 * of 2 and decays by 1 per update. SetScrollLimits sets the speed limit and the two position
 * maxima that the other functions read, so it runs once the layout is computed. AccelerateScroll
 * only changes the velocity. UpdateScrollMomentum moves the view by that velocity through
 * ScrollView, which has the TerrainView shift the view by the step, or redraw it whole when the
 * position was clamped at a limit.
 */
#include "game/shell/game_loop/scrolling.h"

namespace shell {

// A map of W tiles is W*16 pixels, and the limit lets the view travel one tile past it: 140 tiles
// on an 800-wide view give 2240 - 800 + 16 = 1456.
void SetScrollLimits(ScrollState& s, const ScreenLayout& layout, int screenHeight, int mapWidthTiles,
                     int mapHeightTiles) {
    switch (screenHeight) {
        case 200:
            s.MaxScrollSpeed = 10;
            s.ScrollMargin = 1;
            break;
        case 400:
            s.MaxScrollSpeed = 20;
            s.ScrollMargin = 2;
            break;
        case 480:
            s.MaxScrollSpeed = 20;
            s.ScrollMargin = 3;
            break;
        case 600:
            s.MaxScrollSpeed = 20;
            s.ScrollMargin = 4;
            break;
        default:
            break;
    }
    s.ViewWidth = layout.ViewRect.Width;
    s.ViewHeight = layout.ViewRect.Height;
    s.MaxScrollX = mapWidthTiles * 16 - s.ViewWidth + 16;
    s.MaxScrollY = mapHeightTiles * 16 - s.ViewHeight + 16;
    if (s.MaxScrollX < 0)
        s.MaxScrollX = 0;
    if (s.MaxScrollY < 0)
        s.MaxScrollY = 0;
}

// Adds 2 while the speed that way is below MaxScrollSpeed, so the speed can end one past it: 9
// with a limit of 10 becomes 11. Pressing against a speed the other way is not limited, so -10
// pushed down becomes -8.
void AccelerateScroll(ScrollState& s, int direction) {
    switch (direction) {
        case kScrollUp:
            if (!(-s.ScrollVelocityY >= s.MaxScrollSpeed))
                s.ScrollVelocityY -= 2;
            break;
        case kScrollRight:
            if (!(s.ScrollVelocityX >= s.MaxScrollSpeed))
                s.ScrollVelocityX += 2;
            break;
        case kScrollDown:
            if (!(s.ScrollVelocityY >= s.MaxScrollSpeed))
                s.ScrollVelocityY += 2;
            break;
        case kScrollLeft:
            if (!(-s.ScrollVelocityX >= s.MaxScrollSpeed))
                s.ScrollVelocityX -= 2;
            break;
        default:
            break;
    }
}

// A velocity of 2 moves 2, then 1, then stops: 3 pixels in all. A positive velocity that decays by
// 1 cannot become negative, so each axis moves at most once per call.
void UpdateScrollMomentum(ScrollState& s, TerrainView& terrain) {
    if (s.ScrollVelocityX > 0) {
        ScrollView(s, terrain, kScrollRight);
        s.ScrollVelocityX -= 1;
    }
    if (s.ScrollVelocityX < 0) {
        ScrollView(s, terrain, kScrollLeft);
        s.ScrollVelocityX += 1;
    }
    if (s.ScrollVelocityY < 0) {
        ScrollView(s, terrain, kScrollUp);
        s.ScrollVelocityY += 1;
    }
    if (s.ScrollVelocityY > 0) {
        ScrollView(s, terrain, kScrollDown);
        s.ScrollVelocityY -= 1;
    }
}

namespace {

// One axis towards its maximum (right or down).
void ScrollForward(int& pos, int max, int velocity, TerrainView& terrain, int direction) {
    if (pos >= max)
        return;
    pos += velocity;
    // The shift would not match velocity, so the whole view is redrawn: 5 + 6 against a limit of 8
    // stops at 8.
    if (pos > max) {
        pos = max;
        terrain.RedrawTerrainView();
    } else {
        terrain.ScrollTerrainView(direction, velocity);
    }
}

// One axis towards 0 (left or up); velocity is negative.
void ScrollBack(int& pos, int velocity, TerrainView& terrain, int direction) {
    if (pos < 1)
        return;
    pos += velocity;
    // Only going below 0 clamps and redraws; landing on 0 exactly is an ordinary shift.
    if (pos < 0) {
        pos = 0;
        terrain.RedrawTerrainView();
    } else {
        terrain.ScrollTerrainView(direction, -velocity);
    }
}

}  // namespace

void ScrollView(ScrollState& s, TerrainView& terrain, int direction) {
    switch (direction) {
        case kScrollRight:
            ScrollForward(s.ScrollX, s.MaxScrollX, s.ScrollVelocityX, terrain, kScrollRight);
            break;
        case kScrollDown:
            ScrollForward(s.ScrollY, s.MaxScrollY, s.ScrollVelocityY, terrain, kScrollDown);
            break;
        case kScrollLeft:
            ScrollBack(s.ScrollX, s.ScrollVelocityX, terrain, kScrollLeft);
            break;
        case kScrollUp:
            ScrollBack(s.ScrollY, s.ScrollVelocityY, terrain, kScrollUp);
            break;
        default:
            break;
    }
}

}  // namespace shell
