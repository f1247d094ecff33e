#include <gtest/gtest.h>

#include "game/world/defs/carried_defs.h"
#include "game/world/map/map_generation.h"
#include "game/world/map/occupancy.h"
#include "game/world/testing/fake_entity_store.h"
#include "game/world/testing/fixtures.h"

namespace world {
namespace {

using testing::CarriedAssets;
using testing::FakeAssets;

class OccupancyTest : public ::testing::Test {
protected:
    OccupancyTest() : assets(CarriedAssets()) {
        w.Services.assets = &assets;
        testing::LoadCarriedData(w);
    }
    int TakenTiles() const {
        int n = 0;
        for (int x = MapTileGrid::kFirst; x <= MapTileGrid::kLast; ++x) {
            for (int y = MapTileGrid::kFirst; y <= MapTileGrid::kLast; ++y) n += w.MapTiles(x, y).Occupied;
        }
        return n;
    }
    void Take(int x, int y, int slot = 99) {
        w.MapTiles(x, y).Occupied = true;
        w.MapTiles(x, y).Occupant = slot;
    }

    FakeAssets assets;
    World w;
};

TEST_F(OccupancyTest, SquareFootprintsBySize) {
    PlaceObjectImprint(w, 3, kDefHeavyTank, 10, 10);  // SIZE 1
    EXPECT_EQ(TakenTiles(), 1);
    EXPECT_TRUE(w.MapTiles(10, 10).Occupied);
    EXPECT_EQ(w.MapTiles(10, 10).Occupant, 3);

    PlaceObjectImprint(w, 4, kDefBaseBuilder, 20, 20);  // SIZE 2: 3 x 3
    EXPECT_EQ(TakenTiles(), 10);
    for (int x = 19; x <= 21; ++x) {
        for (int y = 19; y <= 21; ++y) EXPECT_EQ(w.MapTiles(x, y).Occupant, 4);
    }

    // A square frees its tiles whoever took them, and leaves the occupant's number.
    w.MapTiles(21, 21).Occupant = 7;
    RemoveObjectImprint(w, 4, kDefBaseBuilder, 20, 20);
    EXPECT_EQ(TakenTiles(), 1);
    EXPECT_EQ(w.MapTiles(20, 20).Occupant, 4);
    EXPECT_FALSE(w.MapTiles(21, 21).Occupied);
}

// A definition may give any SIZE; its square is walked over the grid's tiles only, so even one
// far wider than the grid, or a negative one, is stamped and freed at once.
TEST_F(OccupancyTest, ASquareOfAnySizeTakesOnlyTheGridsTiles) {
    constexpr int kGridTiles = MapTileGrid::kSpan * MapTileGrid::kSpan;
    struct Case {
        int size, x, y, taken;
    } cases[] = {
        {2'000'000'000, 10, 10, kGridTiles},
        {2'147'483'647, -2'000'000'000, 10, 0},
        {401, 500, 500, 0},
        {401, 300, 10, (MapTileGrid::kLast - 100 + 1) * MapTileGrid::kSpan},
        {-2'000'000'000, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        w.ObjectDefs[kDefHeavyTank].Attributes[attribute::kSize] = c.size;
        PlaceObjectImprint(w, 3, kDefHeavyTank, c.x, c.y);
        EXPECT_EQ(TakenTiles(), c.taken);
        RemoveObjectImprint(w, 3, kDefHeavyTank, c.x, c.y);
        EXPECT_EQ(TakenTiles(), 0);
    }
}

TEST_F(OccupancyTest, ImprintFootprintCoversItsCellsAroundTheTile) {
    PlaceObjectImprint(w, 5, kDefUnitBuilder, 50, 60);  // EDF_BuilderImprint
    const std::pair<int, int> cells[] = {{4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}};
    for (auto [i, j] : cells) {
        const MapTile& t = w.MapTiles(50 - 5 + i, 60 - 5 + j);
        EXPECT_TRUE(t.Occupied) << i << "," << j;
        EXPECT_EQ(t.Occupant, 5);
    }
    EXPECT_EQ(TakenTiles(), 7);
    EXPECT_TRUE(w.MapTiles(49, 60).Occupied);
    EXPECT_FALSE(w.MapTiles(49, 59).Occupied);  // cell (4, 4)
    EXPECT_FALSE(w.MapTiles(51, 61).Occupied);  // cell (6, 6)
}

TEST_F(OccupancyTest, RemovingAnImprintFreesOnlyItsOwnTilesInTheSquare) {
    PlaceObjectImprint(w, 5, kDefUnitBuilder, 50, 60);
    Take(46, 56, 5);  // the slot's tile elsewhere in the 10 x 10 square
    Take(55, 65, 5);
    Take(56, 66, 5);  // outside the square
    Take(50, 60, 8);  // another object on one of its cells
    RemoveObjectImprint(w, 5, kDefUnitBuilder, 50, 60);
    EXPECT_FALSE(w.MapTiles(46, 56).Occupied);
    EXPECT_FALSE(w.MapTiles(55, 65).Occupied);
    EXPECT_TRUE(w.MapTiles(56, 66).Occupied);
    EXPECT_TRUE(w.MapTiles(50, 60).Occupied);
    EXPECT_EQ(TakenTiles(), 2);
    EXPECT_EQ(w.MapTiles(49, 60).Occupant, 5);
}

TEST_F(OccupancyTest, ImprintsAtTheGridEdgeSkipTilesOutsideIt) {
    StampImprint(w, 2, -2, 162, 9);  // Rock: the 3 x 3 square around the tile
    EXPECT_EQ(TakenTiles(), 4);
    EXPECT_TRUE(w.MapTiles(-2, 162).Occupied);
    EXPECT_TRUE(w.MapTiles(-1, 161).Occupied);
    ClearImprintCells(w, -2, 162, 9);
    EXPECT_EQ(TakenTiles(), 0);
    StampImprint(w, 0, 10, 10, 1);   // imprint 0 covers nothing
    StampImprint(w, 81, 10, 10, 1);  // no such imprint
    EXPECT_EQ(TakenTiles(), 0);
}

TEST_F(OccupancyTest, TileAndAreaQueries) {
    Take(30, 30);
    EXPECT_FALSE(IsTileFree(w, 30, 30));
    EXPECT_TRUE(IsTileFree(w, 31, 30));
    EXPECT_FALSE(IsTileFree(w, 163, 0));  // outside the grid: never free
    EXPECT_TRUE(IsAreaOccupied(w, 30, 30, 1));
    EXPECT_FALSE(IsAreaOccupied(w, 31, 31, 1));
    EXPECT_TRUE(IsAreaOccupied(w, 31, 31, 2));
    EXPECT_TRUE(IsAreaOccupied(w, 31, 31, 3));
    EXPECT_FALSE(IsAreaOccupied(w, 32, 32, 3));
    EXPECT_TRUE(IsAreaOccupied(w, 32, 32, 4));
    EXPECT_FALSE(IsAreaOccupied(w, 152, 152, 2));
}

TEST_F(OccupancyTest, PlacementTestsNeverReportAHit) {
    // Before any map: every tile is of no terrain; then a taken tile, then the grid's edge.
    ClearMap(w);
    Take(50, 60);
    for (int imprint : {0, 1, 2, 3, 80}) {
        EXPECT_FALSE(ImprintHitsNonGrass(w, 50, 60, imprint));
        EXPECT_FALSE(ImprintHitsOccupied(w, 50, 60, imprint));
        EXPECT_FALSE(ImprintHitsNonGrass(w, 162, 162, imprint));
        EXPECT_FALSE(ImprintHitsOccupied(w, -2, -2, imprint));
    }
}

class FindFreeTileTest : public OccupancyTest {
protected:
    FindFreeTileTest() {
        MapArgs args = kNewGameMapArgs;
        args[6] = args[13] = 0;  // no scenery
        GenerateRandomMap(w, args);
    }
    Vector3 Find(int x, int y, bool check = false) { return FindFreeTileNear(w, x, y, kTerrainWater, check); }
};

TEST_F(FindFreeTileTest, ReturnsTheTileItselfOrTheFirstUsableRingCandidate) {
    EXPECT_EQ(Find(40, 40), (Vector3{40, 40, 0}));
    Take(40, 40);
    EXPECT_EQ(Find(40, 40), (Vector3{39, 41, 0}));  // ring 1 starts at its lower-left corner
    Take(39, 41);
    EXPECT_EQ(Find(40, 40), (Vector3{39, 40, 0}));  // then up the left column
    Take(39, 40);
    Take(39, 39);
    EXPECT_EQ(Find(40, 40), (Vector3{40, 39, 0}));  // then along the top row
    Take(40, 39);
    Take(41, 39);
    EXPECT_EQ(Find(40, 40), (Vector3{41, 40, 0}));  // then down the right column
    Take(41, 40);
    Take(41, 41);
    EXPECT_EQ(Find(40, 40), (Vector3{40, 41, 0}));  // then back along the bottom row
    Take(40, 41);
    EXPECT_EQ(Find(40, 40), (Vector3{38, 42, 0}));  // ring 2
}

TEST_F(FindFreeTileTest, AvoidsTheGivenTerrain) {
    w.MapTiles(40, 40).Terrain = kTerrainWater;
    w.MapTiles(39, 41).Terrain = kTerrainWater;
    EXPECT_EQ(Find(40, 40), (Vector3{39, 40, 0}));
    EXPECT_EQ(FindFreeTileNear(w, 40, 40, kTerrainGrass, false), (Vector3{40, 40, 0}));
}

TEST_F(FindFreeTileTest, CandidatesAreClampedToTheMap) {
    Take(0, 0);
    EXPECT_EQ(Find(0, 0), (Vector3{0, 1, 0}));
    Take(0, 1);
    Take(1, 0);
    // (0, 1), (0, 0), (0, 0), (0, 0), (1, 0) are taken; (1, 1) is next.
    EXPECT_EQ(Find(0, 0), (Vector3{1, 1, 0}));
    Take(140, 140);
    EXPECT_EQ(Find(140, 140), (Vector3{139, 140, 0}));
}

TEST_F(FindFreeTileTest, GivesUpAfterFourHundredCandidates) {
    for (int x = 40; x <= 80; ++x) {
        for (int y = 40; y <= 80; ++y) Take(x, y);
    }
    EXPECT_EQ(Find(60, 60), (Vector3{60, 60, 0}));  // ten rings all taken
    // Ring 10 is walked from (50, 70) up to (50, 50) and on to the right: its 40th candidate,
    // (69, 50), is the last one tried.
    w.MapTiles(69, 50).Occupied = false;
    EXPECT_EQ(Find(60, 60), (Vector3{69, 50, 0}));
    w.MapTiles(69, 50).Occupied = true;
    w.MapTiles(70, 50).Occupied = false;
    EXPECT_EQ(Find(60, 60), (Vector3{60, 60, 0}));
}

TEST_F(FindFreeTileTest, PassesOverLiveEntitiesDestinationsWhenAsked) {
    testing::FakeEntityStore store(w);
    w.Services.entities = &store;
    const int s = store.CreateEntity(kDefHeavyTank, 1, 70, 70, 0, 0, 0);
    store.slots[s].destX = 39;
    store.slots[s].destY = 41;
    Take(40, 40);
    EXPECT_EQ(Find(40, 40, /*check=*/false), (Vector3{39, 41, 0}));
    EXPECT_EQ(Find(40, 40, /*check=*/true), (Vector3{39, 40, 0}));
    store.slots[s].alive = false;
    EXPECT_EQ(Find(40, 40, /*check=*/true), (Vector3{39, 41, 0}));
}

}  // namespace
}  // namespace world
