#pragma once
// A world loaded with the carried definitions on an empty 140 x 140 map, with the real entity
// store and recording stand-ins for everything beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/world/defs/carried_defs.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/map_generation.h"
#include "game/world/testing/fixtures.h"
#include "game/world/testing/recording_links.h"
#include "platform/basic/vb.h"

namespace world {

// Sound table entries of the heavy tank's event sounds.
inline constexpr int kTankFireSound = 21;
inline constexpr int kTankExplodeSound = 22;
inline constexpr int kTankSpawnSound = 23;

struct EntityWorld {
    EntityWorld() : assets(testing::CarriedAssets()), links(w), store(w) {
        assets.sounds["EDF_HEAVYTANK.Fire"] = kTankFireSound;
        assets.sounds["EDF_HEAVYTANK.Explode"] = kTankExplodeSound;
        assets.sounds["EDF_HEAVYTANK.Spawn"] = kTankSpawnSound;
        w.Services.assets = &assets;
        w.Services.random = &rng;
        w.Services.entities = &store;
        testing::LoadCarriedData(w);
        SetMapSize(w, 140, 140);
    }

    Entity& E(int slot) { return w.Entities.EntityList[slot]; }
    int Make(int def, int side, int x, int y) { return CreateEntity(w, def, side, x, y, 0, 90, 0); }

    World w;
    vb::Random rng{12345};
    testing::FakeAssets assets;
    testing::RecordingLinks links;
    EntityStoreLink store;
};

class EntityTest : public ::testing::Test, public EntityWorld {};

}  // namespace world
