#pragma once
// The character is placed on an 800 x 600 grid whatever the screen's size: screen pixels as
// grid points.
#include "platform/basic/vb.h"

namespace trainer {

// The grid column of screen pixel column x (0 when the screen has no width).
inline int GridX(int x, int screenWidth) {
    return screenWidth <= 0 ? 0 : static_cast<int>(vb::Round(static_cast<double>(x) / screenWidth * 800));
}

// The grid row of screen pixel row y (0 when the screen has no height).
inline int GridY(int y, int screenHeight) {
    return screenHeight <= 0 ? 0 : static_cast<int>(vb::Round(static_cast<double>(y) / screenHeight * 600));
}

}  // namespace trainer
