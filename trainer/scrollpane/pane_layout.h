#pragma once
// Where the pane stands in the two windows that carry it (twips; 15 twips to the pixel).
#include "trainer/scrollpane/scroll_pane_model.h"

namespace pane {

inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr Rect kFrameRect{168, 1080, 7116, 5280};
inline constexpr Rect kVBarRect{7308, 288, 240, 5772};
inline constexpr Rect kHBarRect{132, 6396, 7116, 255};
inline constexpr double kContentWidth = 6912;
inline constexpr double kContentHeight = 5244;
// The windows' client area.
inline constexpr double kWindowWidth = 7770;
inline constexpr double kWindowHeight = 7455;

}  // namespace pane
