#include <gtest/gtest.h>

#include "game/world/state/world.h"
#include "platform/basic/vb.h"

namespace world {
namespace {

TEST(WorldTest, FreshWorldIsEmptyWithDoNothingServices) {
    World w;
    EXPECT_EQ(w.ObjectDefCount, 0);
    EXPECT_EQ(w.MapSize, MapSizeRecord{});
    EXPECT_EQ(w.MapTiles(-2, -2).Terrain, 0);
    EXPECT_EQ(w.MapTiles(162, 162).LayerCount, 0);
    EXPECT_EQ(w.Trig.SinTable[90], 0.0f);
    EXPECT_EQ(w.Services.assets->FindSprite("x"), kNoSprite);
    EXPECT_EQ(w.Services.assets->FindPicture("x"), kNoPicture);
    EXPECT_FALSE(w.Services.assets->FindSoundByName("x"));
    EXPECT_EQ(w.Services.entities->CreateEntity(1, 1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(&w.Rng(), &vb::GlobalRandom());
}

TEST(WorldTest, GridSpansMinusTwoToOneHundredSixtyTwoIndexedByColumnThenRow) {
    World w;
    EXPECT_TRUE(MapTileGrid::Contains(-2, 162));
    EXPECT_FALSE(MapTileGrid::Contains(-3, 0));
    EXPECT_FALSE(MapTileGrid::Contains(0, 163));
    w.MapTiles(5, 6).Terrain = 2;
    w.MapTiles(-2, 162).Occupant = 7;
    w.MapTiles(162, -2).Occupant = 8;
    EXPECT_EQ(w.MapTiles(6, 5).Terrain, 0);
    EXPECT_EQ(w.MapTiles(5, 6).Terrain, 2);
    EXPECT_EQ(w.MapTiles(-2, 162).Occupant, 7);
    EXPECT_EQ(w.MapTiles(162, -2).Occupant, 8);
}

}  // namespace
}  // namespace world
