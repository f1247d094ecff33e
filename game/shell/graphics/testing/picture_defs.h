#pragma once
// Picture definitions for the interface's tests: a rectangle of a graphics library described as
// the graphics tables describe a loaded picture.
#include <cstdint>

#include "game/shell/graphics/graphics_tables.h"

namespace shell::testing {

// Defines p over the w x h rectangle at (x, y) of library `library`, with its right and bottom
// edges and its halves (rounded down) as loading the picture file gives them.
inline void DefinePicture(PicDef& p, int library, int x, int y, int w, int h) {
    p.InUse = true;
    p.LibraryIndex = static_cast<int16_t>(library);
    p.X = x;
    p.Y = y;
    p.Width = static_cast<int16_t>(w);
    p.Height = static_cast<int16_t>(h);
    p.Right = x + w;
    p.Bottom = y + h;
    p.HalfWidth = static_cast<int16_t>(w / 2);
    p.HalfHeight = static_cast<int16_t>(h / 2);
}

}  // namespace shell::testing
