/*
 * Tests fix the pixel-tile rules: tiles 16 pixels wide, rounding down on negatives, centres at 16t
 * + 7 rounded half to even, and z carried through unchanged.
 */
#include <gtest/gtest.h>

#include "game/world/map/tile_coords.h"

namespace world {
namespace {

TEST(TileCoordsTest, PixelsToTilesRoundDown) {
    // Rounding down, not towards zero: -17 / 16 = -1.0625 gives tile -2.
    const std::pair<double, int> cases[] = {{0, 0},   {15, 0},   {15.9, 0}, {16, 1},
                                            {-1, -1}, {-16, -1}, {-17, -2}, {2255, 140}};
    for (auto [pixel, tile] : cases) {
        EXPECT_EQ(PixelToTileX(pixel), tile) << pixel;
        EXPECT_EQ(PixelToTileY(pixel), tile) << pixel;
    }
}

TEST(TileCoordsTest, TilesToPixelsAreTileCentres) {
    // 0.03125 * 16 + 7 = 7.5 and 0.09375 * 16 + 7 = 8.5 both round to the even 8.
    const std::pair<double, int> cases[] = {{0, 7},    {2, 39},      {-1, -9},    {140, 2247},
                                            {0.5, 15}, {0.03125, 8}, {0.09375, 8}};
    for (auto [tile, pixel] : cases) {
        EXPECT_EQ(TileToPixelX(tile), pixel) << tile;
        EXPECT_EQ(TileToPixelY(tile), pixel) << tile;
    }
}

TEST(TileCoordsTest, VectorConversionsKeepZ) {
    EXPECT_EQ(SnapToTileCentre({20, 33, 5}), (Vector3{23, 39, 5}));
    EXPECT_EQ(PixelToTilePos({20, 33, 5}), (Vector3{1, 2, 5}));
    EXPECT_EQ(TileToPixelPos({1, 2, -3}), (Vector3{23, 39, -3}));
    EXPECT_EQ(SnapToTileCentre({-1, 0, 0}), (Vector3{-9, 7, 0}));
}

}  // namespace
}  // namespace world
