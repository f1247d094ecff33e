#pragma once
// Map pixels and tiles. Tile (x, y) covers pixels 16x to 16x + 15 and 16y to 16y + 15; an object
// standing on a tile is centred on its pixel (16x + 7, 16y + 7).
#include "game/world/maths/vector3.h"

namespace world {

// Int(p / 16): rounds down, so pixel -1 is on tile -1.
int PixelToTileX(double pixel);
int PixelToTileY(double pixel);
// t * 16 + 7, rounded to the nearest whole number (halves to even).
int TileToPixelX(double tile);
int TileToPixelY(double tile);

Vector3 TileToPixelPos(const Vector3& tiles);
Vector3 PixelToTilePos(const Vector3& pixels);
Vector3 SnapToTileCentre(const Vector3& pixels);

}  // namespace world
