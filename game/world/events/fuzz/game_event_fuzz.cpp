// Any game event body from the relay server, run on a world with tanks, shells, a base and
// scenery on its map: a body whose values lie outside what its type takes is refused whole,
// and no body reads or writes past a table or overflows a number.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/world/defs/carried_defs.h"
#include "game/world/entities/entity_store.h"
#include "game/world/events/game_event.h"
#include "game/world/map/map_generation.h"
#include "game/world/testing/fixtures.h"
#include "game/world/testing/recording_links.h"
#include "platform/basic/vb.h"

namespace {

struct EventWorld {
    EventWorld() : assets(world::testing::CarriedAssets()), links(*w), store(*w) {
        w->Services.assets = &assets;
        w->Services.random = &rng;
        w->Services.entities = &store;
        world::testing::LoadCarriedData(*w);
        world::SetMapSize(*w, 140, 140);
        world::CreateEntity(*w, world::kDefHeavyTank, 1, 30, 30, 0, 90, 0);
        world::CreateEntity(*w, world::kDefHeavyTank, 2, 34, 30, 0, 270, 0);
        world::CreateEntity(*w, world::kDefHeavyShell, 1, 31, 30, 5, 90, 0);
        world::CreateEntity(*w, world::kDefBase, 2, 60, 60, 0, 0, 0);
        world::CreateEntity(*w, world::kDefPalmTree, 0, 10, 12, 0, 0, 0);
    }
    std::unique_ptr<world::World> w = std::make_unique<world::World>();
    vb::Random rng{7};
    world::testing::FakeAssets assets;
    world::testing::RecordingLinks links;
    world::EntityStoreLink store;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EventWorld world;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Several events in a row, one per 44-character body, as a busy game sends them.
    while (!bytes.empty()) {
        const std::string_view body = bytes.substr(0, world::kGameEventBodyLength);
        world::ExecuteReceivedGameEvent(*world.w, world::ParseEventBody(body));
        bytes.remove_prefix(body.size());
    }
    return 0;
}
