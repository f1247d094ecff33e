// Objects made before the map exists (the word battle makes its laser gun, a base and a tank on a
// cleared map, and the map comes after) must not be refused for standing on ungenerated ground.
#include <gtest/gtest.h>

#include "game/world/defs/carried_defs.h"
#include "game/world/defs/object_defs.h"
#include "game/world/map/map_generation.h"
#include "game/world/map/occupancy.h"
#include "game/world/testing/fake_entity_store.h"
#include "game/world/testing/fixtures.h"
#include "platform/basic/vb.h"

namespace world {
namespace {

using testing::FakeEntityStore;

int Near(vb::Random& rng, int base) {
    return static_cast<int>(vb::Int(2 * rng.Rnd() + base)) + 3;
}

TEST(BattlePlacementTest, LaserGunMadeBeforeTheMapTakesSlotOne) {
    testing::FakeAssets assets = testing::CarriedAssets();
    vb::Random rng(99);
    World w;
    w.Services.assets = &assets;
    w.Services.random = &rng;
    testing::LoadCarriedData(w);
    ASSERT_EQ(FindObjectDef(w, "EDF_PAO"), kDefLaserGun);
    ClearMap(w);
    FakeEntityStore store(w);
    w.Services.entities = &store;

    int x = Near(rng, 10), y = Near(rng, 10);
    ASSERT_EQ(w.MapTiles(x, y).Terrain, 0);  // no ground yet under the laser gun
    EXPECT_EQ(store.CreateEntity(kDefLaserGun, 1, x, y, 0, 0, 0), 1);
    EXPECT_TRUE(w.MapTiles(x, y).Occupied);
    EXPECT_EQ(w.MapTiles(x, y).Occupant, 1);
    x = Near(rng, 20), y = Near(rng, 20);
    EXPECT_EQ(store.CreateEntity(kDefBase, 1, x, y, 0, 0, 0), 2);
    x = Near(rng, 30), y = Near(rng, 30);
    EXPECT_EQ(store.CreateEntity(kDefHeavyTank, 1, x, y, 0, 0, 0), 3);

    MapArgs args = kNewGameMapArgs;
    GenerateRandomMap(w, args);
    EXPECT_EQ(store.slots[1].def, kDefLaserGun);
    EXPECT_TRUE(store.slots[1].alive);
    // The scenery stays off the tiles the laser gun stands on.
    for (int s = 4; s <= store.lastSlot; ++s)
        EXPECT_NE(w.MapTiles(store.slots[s].cellX, store.slots[s].cellY).Occupant, 1);
    EXPECT_EQ(w.MapTiles(store.slots[1].cellX, store.slots[1].cellY).Occupant, 1);
}

TEST(BattlePlacementTest, ABaseKeepsLaterBasesOffItsTile) {
    testing::FakeAssets assets = testing::CarriedAssets();
    World w;
    w.Services.assets = &assets;
    testing::LoadCarriedData(w);
    ClearMap(w);
    FakeEntityStore store(w);
    w.Services.entities = &store;
    EXPECT_EQ(store.CreateEntity(kDefBase, 2, 100, 100, 0, 0, 0), 1);
    EXPECT_EQ(store.CreateEntity(kDefBase, 2, 100, 100, 0, 0, 0), 0);
    EXPECT_EQ(store.CreateEntity(kDefBase, 2, 20, 20, 0, 0, 0), 2);
    // Its footprint is the 3 x 3 base imprint.
    for (int x = 99; x <= 101; ++x) {
        for (int y = 99; y <= 101; ++y) EXPECT_EQ(w.MapTiles(x, y).Occupant, 1);
    }
}

}  // namespace
}  // namespace world
