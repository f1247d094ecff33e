/*
 * Exercises map generation against fake assets, a recording view, a fake entity store and a seeded
 * random source. Several tests replay the seed with a second source to prove the exact order and
 * number of draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/world/defs/carried_defs.h"
#include "game/world/map/map_generation.h"
#include "game/world/map/occupancy.h"
#include "game/world/testing/fake_entity_store.h"
#include "game/world/testing/fakes.h"
#include "game/world/testing/fixtures.h"
#include "platform/basic/vb.h"

namespace world {
namespace {

using testing::CarriedAssets;
using testing::FakeAssets;
using testing::FakeEntityStore;
using testing::RecordingView;

class MapGenerationTest : public ::testing::Test {
protected:
    // Members are built in declaration order, then the body wires the services, loads the data and
    // clears the map. No entity store is set here, so each generating test installs its own.
    MapGenerationTest() : assets(CarriedAssets()), rng(1234) {
        w.Services.assets = &assets;
        w.Services.view = &view;
        w.Services.random = &rng;
        testing::LoadCarriedData(w);
        ClearMap(w);
    }

    FakeAssets assets;
    RecordingView view;
    vb::Random rng;
    World w;
};

TEST_F(MapGenerationTest, ClearMapEmptiesTheBuiltTilesAndTheSize) {
    SetMapSize(w, 10, 12);
    w.MapTiles(0, 0).Terrain = 1;
    w.MapTiles(152, 152).Occupied = true;
    // Column 153 and tile (-1, -1) lie in the margin that ClearMap does not touch.
    w.MapTiles(153, 0).Terrain = 1;
    w.MapTiles(-1, -1).LayerCount = 3;
    ClearMap(w);
    EXPECT_EQ(w.MapTiles(0, 0).Terrain, 0);
    EXPECT_FALSE(w.MapTiles(152, 152).Occupied);
    EXPECT_EQ(w.MapTiles(153, 0).Terrain, 1);
    EXPECT_EQ(w.MapTiles(-1, -1).LayerCount, 3);
    EXPECT_EQ(w.MapSize, MapSizeRecord{});
}

TEST_F(MapGenerationTest, SetMapSizeSetsPixelsAndScrollLimits) {
    SetMapSize(w, 140, 100);
    // This implies 140 tiles of 16 pixels give 2240 pixels, and 100 tiles give 1600.
    EXPECT_EQ(w.MapSize, (MapSizeRecord{140, 2240, 100, 1600}));
    ASSERT_EQ(view.limits.size(), 1u);
    EXPECT_EQ(view.limits[0], w.MapSize);
}

TEST_F(MapGenerationTest, NewGameMapIsGrassWithBoundedScenery) {
    FakeEntityStore store(w);
    w.Services.entities = &store;
    MapArgs args = kNewGameMapArgs;
    GenerateRandomMap(w, args);
    EXPECT_EQ(args[7], 0);
    EXPECT_FLOAT_EQ(w.AirDrag, 0.01f);
    EXPECT_EQ(w.Gravity, 1);
    EXPECT_EQ(w.MapSize, (MapSizeRecord{140, 2240, 140, 2240}));
    int heights[5] = {};
    // The loop runs one column and row past the width, which are never generated.
    for (int x = 0; x <= 141; ++x) {
        for (int y = 0; y <= 141; ++y) {
            const MapTile& t = w.MapTiles(x, y);
            if (x == 141 || y == 141) {
                EXPECT_EQ(t.Terrain, 0) << x << "," << y;
                continue;
            }
            ASSERT_EQ(t.Terrain, kTerrainGrass) << x << "," << y;
            ASSERT_EQ(t.Friction, 1);
            ASSERT_GE(t.GroundHeight, 0);
            ASSERT_LE(t.GroundHeight, 4);
            ++heights[t.GroundHeight];
            ASSERT_EQ(t.LayerCount, 1);
            ASSERT_EQ(t.LayerSprites[1], assets.sprites["SummerGrass1"]);
            ASSERT_GE(t.LayerFrames[1], 1);
            // The grass sprite has four frames, which matches the replay's 4 * Rnd.
            ASSERT_LE(t.LayerFrames[1], 4);
        }
    }
    // There are 141 x 141 = 19881 tiles, about 3976 per height, so 3000 is a loose floor.
    for (int h : heights) EXPECT_GT(h, 3000);  // every height turns up
    const int trees = store.CountOf(kDefPalmTree);
    const int rocks = store.CountOf(kDefBoulder);
    EXPECT_LE(trees, 70);
    EXPECT_LE(rocks, 30);
    // The counts fall below the 70 and 30 attempts only when an attempt lands on a tile that
    // earlier scenery already holds.
    EXPECT_GT(trees, 50);
    EXPECT_GT(rocks, 20);
    EXPECT_EQ(store.CountOf(kDefPalmTree) + store.CountOf(kDefBoulder), store.lastSlot);
    for (int s = 1; s <= store.lastSlot; ++s) {
        EXPECT_EQ(store.slots[s].side, -1);
        EXPECT_TRUE(w.MapTiles(store.slots[s].cellX, store.slots[s].cellY).Occupied);
    }
}

TEST_F(MapGenerationTest, RandomDrawsComeInAFixedOrder) {
    // Records every scenery request and makes nothing, so every attempt on free grass is seen.
    FakeEntityStore recorder(w);
    // Since nothing is made, no tile becomes taken, and all 100 attempts reach the store.
    recorder.makesNothing = true;
    w.Services.entities = &recorder;
    MapArgs args = kNewGameMapArgs;
    GenerateRandomMap(w, args);

    vb::Random replay(1234);
    for (int x = 0; x <= 140; ++x) {
        for (int y = 0; y <= 140; ++y) {
            // The heights take the first 141 x 141 draws.
            ASSERT_EQ(w.MapTiles(x, y).GroundHeight, vb::Int(5 * replay.Rnd())) << x << "," << y;
        }
    }
    ASSERT_EQ(recorder.requests.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        // The product is taken in float, as RandomBelow does, so the values round the same way.
        const int x = static_cast<int>(vb::Int(replay.Rnd() * 140.0f));
        const int y = static_cast<int>(vb::Int(replay.Rnd() * 140.0f));
        EXPECT_EQ(recorder.requests[i].def, i < 70 ? kDefPalmTree : kDefBoulder);
        EXPECT_EQ(recorder.requests[i].side, -1);
        EXPECT_EQ(recorder.requests[i].x, x) << i;
        EXPECT_EQ(recorder.requests[i].y, y) << i;
    }
    for (int x = 0; x <= 152; ++x) {
        for (int y = 0; y <= 152; ++y) {
            // Only grass tiles draw, and tiles past 140 have terrain 0.
            if (x > 140 || y > 140)
                continue;  // no draws for tiles never generated
            // GrassCount is 1 here, so the draw is consumed but always picks entry 1.
            const int sprite = static_cast<int>(vb::Int(1 * replay.Rnd())) + 1;
            ASSERT_EQ(sprite, 1);
            ASSERT_EQ(w.MapTiles(x, y).LayerFrames[1], vb::Int(4 * replay.Rnd()) + 1) << x << "," << y;
        }
    }
    // Equal states show that the replay made exactly as many draws.
    EXPECT_EQ(rng.State(), replay.State());  // no draw more, none fewer
    EXPECT_EQ(recorder.mapsBuilt, 1);
    EXPECT_EQ(recorder.requestsWhenBuilt, 100u) << "the store hears of the map once its scenery stands";
}

TEST_F(MapGenerationTest, TheSameSeedGivesTheSameMap) {
    // Each build has its own world, assets and random source, independent of the fixture.
    auto build = [](uint32_t seed) {
        FakeAssets assets = CarriedAssets();
        vb::Random rng(seed);
        World w;
        w.Services.assets = &assets;
        w.Services.random = &rng;
        testing::LoadCarriedData(w);
        FakeEntityStore store(w);
        w.Services.entities = &store;
        MapArgs args = kNewGameMapArgs;
        GenerateRandomMap(w, args);
        std::vector<int> picture;
        for (int x = 0; x <= 140; ++x) {
            for (int y = 0; y <= 140; ++y) {
                // The encoding is height * 100 + frame * 10 + occupied. For example, height 3,
                // frame 2 and taken gives 321, which is unique because the frame is at most 4.
                picture.push_back(w.MapTiles(x, y).GroundHeight * 100 + w.MapTiles(x, y).LayerFrames[1] * 10 +
                                  w.MapTiles(x, y).Occupied);
            }
        }
        return picture;
    };
    EXPECT_EQ(build(77), build(77));
    EXPECT_NE(build(77), build(78));
}

TEST_F(MapGenerationTest, TilesTakenBeforeTheMapStayTakenAndGetNoScenery) {
    FakeEntityStore store(w);
    w.Services.entities = &store;
    // This marks rows 0..70 of every column as taken by slot 500.
    for (int x = 0; x <= 140; ++x) {
        for (int y = 0; y <= 70; ++y) {
            w.MapTiles(x, y).Occupied = true;
            w.MapTiles(x, y).Occupant = 500;
        }
    }
    MapArgs args = kNewGameMapArgs;
    GenerateRandomMap(w, args);
    EXPECT_TRUE(w.MapTiles(0, 0).Occupied);
    EXPECT_EQ(w.MapTiles(0, 0).Terrain, kTerrainGrass);
    for (const auto& r : store.requests) EXPECT_GT(r.y, 70);
    // Attempts whose y falls in the taken rows are refused, so fewer than 100 requests arrive.
    EXPECT_LT(store.requests.size(), 100u);
}

TEST_F(MapGenerationTest, OnlyTheSummerProfileBuildsAMap) {
    FakeEntityStore store(w);
    w.Services.entities = &store;
    w.MapTiles(5, 5).LayerSprites[1] = 42;
    MapArgs args = kNewGameMapArgs;
    // Profile 0 still sets the size and runs BuildTileSprites, but it lays no grass and makes no
    // draws.
    args[2] = 0;
    GenerateRandomMap(w, args);
    EXPECT_EQ(w.MapSize.Width, 140);
    EXPECT_EQ(w.MapTiles(5, 5).Terrain, 0);
    EXPECT_EQ(w.MapTiles(5, 5).LayerSprites[1], 42);  // never generated: keeps its sprite
    EXPECT_EQ(w.MapTiles(5, 5).LayerCount, 1);
    EXPECT_TRUE(store.requests.empty());
    EXPECT_EQ(rng.State(), vb::Random(1234).State());
}

TEST_F(MapGenerationTest, SecondLevelBuildsTheMapAgainAndKeepsTheFirstScenery) {
    FakeEntityStore store(w);
    w.Services.entities = &store;
    MapArgs first = kNewGameMapArgs;
    GenerateRandomMap(w, first);
    const int before = store.lastSlot;
    MapArgs second = kSecondLevelMapArgs;
    GenerateRandomMap(w, second);
    // The second set gives one tree attempt and one rock attempt, so at most 2 more requests.
    EXPECT_LE(store.requests.size(), 102u);
    EXPECT_GE(store.lastSlot, before);
    // Occupancy is not cleared between maps, so the first scenery still holds its tiles.
    for (int s = 1; s <= before; ++s) {
        EXPECT_TRUE(w.MapTiles(store.slots[s].cellX, store.slots[s].cellY).Occupied);
    }
}

TEST_F(MapGenerationTest, SceneryTypesThatNameNoDefinitionMakeNothing) {
    FakeEntityStore store(w);
    w.Services.entities = &store;
    // kNoObjectDef and 0 both fail the known-definition test, so no request is made.
    w.TerrainProfiles[1].TreeObjects[1] = kNoObjectDef;
    w.TerrainProfiles[1].RockObjects[1] = 0;
    MapArgs args = kNewGameMapArgs;
    GenerateRandomMap(w, args);
    EXPECT_TRUE(store.requests.empty());
}

TEST_F(MapGenerationTest, ShoreOverlaysFollowTheNeighboursOrder) {
    MapArgs args = kNewGameMapArgs;
    args[6] = args[13] = 0;
    GenerateRandomMap(w, args);
    // Water to the W, S and NE of (10, 10); water on (20, 20) itself gets no layers.
    w.MapTiles(9, 10).Terrain = kTerrainWater;
    w.MapTiles(10, 11).Terrain = kTerrainWater;
    w.MapTiles(11, 9).Terrain = kTerrainWater;
    w.MapTiles(20, 20).Terrain = kTerrainWater;
    w.MapTiles(20, 20).LayerSprites[1] = 42;
    // Rebuilding the sprites draws the grass sprites and frames again.
    BuildTileSprites(w, 1);
    const MapTile& t = w.MapTiles(10, 10);
    ASSERT_EQ(t.LayerCount, 4);
    EXPECT_EQ(t.LayerSprites[1], assets.sprites["SummerGrass1"]);
    EXPECT_EQ(t.LayerSprites[2], assets.sprites["SummerWaterOverlayW"]);
    EXPECT_EQ(t.LayerSprites[3], assets.sprites["SummerWaterOverlayS"]);
    EXPECT_EQ(t.LayerSprites[4], assets.sprites["SummerWaterOverlayNE"]);
    for (int l = 1; l <= 4; ++l) EXPECT_EQ(t.LayerFrames[l] >= 1, true);
    EXPECT_EQ(t.LayerFrames[2], 1);
    // The water tile keeps its sprite, but its count and frame are reset to 1.
    EXPECT_EQ(w.MapTiles(20, 20).LayerSprites[1], 42);
    EXPECT_EQ(w.MapTiles(20, 20).LayerCount, 1);
    EXPECT_EQ(w.MapTiles(20, 20).LayerFrames[1], 1);
    // Water at (20, 20) lies to the E of (19, 20) and to the NW of (21, 21).
    EXPECT_EQ(w.MapTiles(19, 20).LayerSprites[2], assets.sprites["SummerWaterOverlayE"]);
    EXPECT_EQ(w.MapTiles(21, 21).LayerSprites[2], assets.sprites["SummerWaterOverlayNW"]);
}

}  // namespace
}  // namespace world
