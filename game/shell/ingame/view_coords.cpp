/*
 * Implements the coordinate conversions: each shifts by the scroll, and from screen also by the
 * view's top-left, then rounds through RoundToInt16.
 */
#include "game/shell/ingame/view_coords.h"

#include <algorithm>

#include "platform/basic/vb.h"

namespace shell {

int16_t RoundToInt16(double value) {
    // Clamping first keeps the cast within int16_t: 1e9 becomes 32767 and -1e9 becomes -32768.
    const double held = std::clamp(value, -32768.0, 32767.0);
    return static_cast<int16_t>(vb::Round(held));
}

int16_t ViewCoords::MapToViewX(double x) const {
    return RoundToInt16(x - scroll.ScrollX);
}

int16_t ViewCoords::MapToViewY(double y) const {
    return RoundToInt16(y - scroll.ScrollY);
}

int16_t ViewCoords::ScreenToMapX(double x) const {
    // Screen minus ViewRect.Left gives view pixels, and adding the scroll gives map pixels; with
    // scroll 16 and Left 10, screen 10 maps to 16.
    return RoundToInt16(x + scroll.ScrollX - layout.ViewRect.Left);
}

int16_t ViewCoords::ScreenToMapY(double y) const {
    return RoundToInt16(y + scroll.ScrollY - layout.ViewRect.Top);
}

world::Vector3 ViewCoords::MapToViewVector(const world::Vector3& v) const {
    return {static_cast<float>(MapToViewX(v.x)), static_cast<float>(MapToViewY(v.y)), v.z};
}

world::Vector3 ViewCoords::ScreenToMapVector(const world::Vector3& v) const {
    return {static_cast<float>(ScreenToMapX(v.x)), static_cast<float>(ScreenToMapY(v.y)), v.z};
}

}  // namespace shell
