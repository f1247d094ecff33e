#pragma once
// Map, view and screen pixels. The game view occupies ViewRect at the screen's top-left, so view
// pixels equal screen pixels inside it; map pixels are view pixels plus the scroll position. Every
// result is a whole number, rounded to the nearest with halves to even.
#include <cstdint>

#include "game/shell/game_loop/screen_layout.h"
#include "game/shell/game_loop/scrolling.h"
#include "game/world/maths/vector3.h"

namespace shell {

struct ViewCoords {
    const ScrollState& scroll;
    const ScreenLayout& layout;

    int16_t MapToViewX(double x) const;
    int16_t MapToViewY(double y) const;
    int16_t ScreenToMapX(double x) const;
    int16_t ScreenToMapY(double y) const;
    // x and y converted, z unchanged.
    world::Vector3 MapToViewVector(const world::Vector3& v) const;
    world::Vector3 ScreenToMapVector(const world::Vector3& v) const;
};

// A whole number as a 16-bit value: rounded half to even, held to the 16-bit range.
int16_t RoundToInt16(double value);

}  // namespace shell
