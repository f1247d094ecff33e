/*
 * Converts between map pixels and tiles with the same rule on both axes; the vector forms convert
 * x and y and keep z, and snapping is a round trip through tiles.
 */
#include "game/world/map/tile_coords.h"

#include "game/world/state/map_tables.h"
#include "platform/basic/vb.h"

namespace world {

int PixelToTileX(double pixel) {
    // vb::Int rounds down, so pixel -1 gives tile -1 where a plain cast would give 0.
    return static_cast<int>(vb::Int(pixel / kTileSize));
}
int PixelToTileY(double pixel) {
    return PixelToTileX(pixel);
}
int TileToPixelX(double tile) {
    return static_cast<int>(vb::Round(tile * kTileSize + 7));
}
int TileToPixelY(double tile) {
    return TileToPixelX(tile);
}

Vector3 TileToPixelPos(const Vector3& tiles) {
    return {static_cast<float>(TileToPixelX(tiles.x)), static_cast<float>(TileToPixelY(tiles.y)), tiles.z};
}

Vector3 PixelToTilePos(const Vector3& pixels) {
    return {static_cast<float>(PixelToTileX(pixels.x)), static_cast<float>(PixelToTileY(pixels.y)), pixels.z};
}

Vector3 SnapToTileCentre(const Vector3& pixels) {
    // The round trip lands on the tile's centre: pixel 20 is tile 1, whose centre is 23.
    return TileToPixelPos(PixelToTilePos(pixels));
}

}  // namespace world
