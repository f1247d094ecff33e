// Any battle data file, read through its line reader into a fresh world: the unit definitions,
// the imprints or the terrain profiles. The first byte picks the loader; a damaged file may be
// reported, never crash or read past a table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/world/defs/object_defs.h"
#include "game/world/defs/object_imprints.h"
#include "game/world/map/terrain_profiles.h"
#include "game/world/maths/trig_tables.h"
#include "game/world/testing/fakes.h"
#include "game/world/testing/fixtures.h"
#include "platform/basic/vb.h"
#include "platform/text/line_reader.h"

namespace {

// One world for the whole run (building one is slow); each input starts from empty tables.
struct Fixture {
    Fixture() {
        w->Services.assets = &assets;
        w->Services.messages = &messages;
        w->Services.random = &rng;
        world::InitTrigTables(w->Trig);
    }
    void Clear() {
        w->ObjectDefs = {};
        w->ObjectDefCount = 0;
        w->ObjectImprints = {};
        w->TerrainProfiles = {};
        messages.shown.clear();
    }
    world::testing::FakeAssets assets = world::testing::CarriedAssets();
    world::testing::RecordingMessages messages;
    vb::Random rng{1};
    std::unique_ptr<world::World> w = std::make_unique<world::World>();
    const std::string imprints = world::testing::ImprintsText(world::testing::CarriedImprints());
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static Fixture fixture;
    fixture.Clear();
    world::World* w = fixture.w.get();

    text::LineReader file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    switch (data[0] % 3) {
        case 0: {
            text::LineReader imprints(fixture.imprints);
            world::LoadObjectImprints(*w, imprints);
            world::LoadObjectDefinitions(*w, file);
            break;
        }
        case 1:
            world::LoadObjectImprints(*w, file);
            break;
        case 2:
            world::LoadTerrainProfiles(*w, file);
            break;
    }
    return 0;
}
