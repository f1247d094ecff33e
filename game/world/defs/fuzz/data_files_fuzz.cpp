// Any battle data file, read through its line reader in place of the carried one: the unit
// definitions, the imprints or the terrain profiles (the first byte picks which). The world then
// runs on what was read: after new profiles the map is generated again, an object of every
// definition is made beside the objects already on the map, and a few turns are played. A
// damaged file may be reported, never crash or read past a table, nor leave the world something it
// cannot run on. The world is built once and put back after every input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/world/defs/object_defs.h"
#include "game/world/defs/object_imprints.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/terrain_profiles.h"
#include "game/world/testing/live_world.h"
#include "platform/text/line_reader.h"

namespace {

constexpr int kTurnsAfterLoading = 4;

// One object of every definition read, on a grid of tiles of its own, the sides taking turns.
void MakeOneOfEach(world::World& w) {
    for (int def = 1; def <= w.ObjectDefCount && def <= world::kMaxObjectDefs; ++def)
        world::CreateEntity(w, def, 1 + def % 2, 6 + 3 * (def % 10), 6 + 3 * (def / 10), 0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static world::testing::LiveWorld live;
    world::World& w = live.w();
    text::LineReader file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    switch (data[0] % 3) {
        case 0:
            w.ObjectDefs = {};
            w.ObjectDefCount = 0;
            world::LoadObjectDefinitions(w, file);
            break;
        case 1:
            w.ObjectImprints = {};
            world::LoadObjectImprints(w, file);
            break;
        case 2:
            w.TerrainProfiles = {};
            world::LoadTerrainProfiles(w, file);
            live.GenerateMap();
            break;
    }
    MakeOneOfEach(w);
    live.RunTurns(kTurnsAfterLoading);
    live.Restore();
    return 0;
}
