#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/world/defs/carried_defs.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/entities/entity_store.h"
#include "game/world/players/players.h"
#include "game/world/testing/live_world.h"

namespace world::testing {
namespace {

// What the world's turns and the next input can see of it.
std::string Digest(World& w) {
    std::ostringstream out;
    out << w.Entities.LastEntitySlot << ' ' << w.Rng().State() << '\n';
    for (int s = 1; s <= kLastEntitySlot; ++s) {
        const Entity& e = w.Entities.EntityList[static_cast<size_t>(s)];
        out << e.Alive << e.Def << ',' << e.Side << ',' << e.X << ',' << e.Y << ',' << e.Z << ',' << e.State
            << ',' << e.Target << ',' << e.DestX << ',' << e.DestY << ',' << e.Word << ',' << e.Meaning;
        for (int p : e.Params) out << ',' << p;
        out << '\n';
    }
    for (int x = 0; x <= MapTileGrid::kBuiltLast; ++x) {
        for (int y = 0; y <= MapTileGrid::kBuiltLast; ++y) {
            const MapTile& t = w.MapTiles(x, y);
            out << t.Occupied << t.Occupant << ',' << t.LayerSprites[1] << t.GroundHeight << ';';
        }
    }
    for (int p = 1; p <= kPlayerSlots; ++p) {
        const PlayerRecord& r = PlayerAt(w, p);
        out << '\n' << r.Active << ',' << r.Money << ',' << r.OptionCount << ',' << r.QueueCount;
    }
    out << '\n'
        << w.Effects.ParticleCount << ',' << w.Effects.EffectSpriteCount << ',' << w.Effects.FireEmitterCount
        << ',' << w.Battle.TanksLost[1] << ',' << w.Battle.TanksLost[2] << ',' << w.Battle.BuildingsLost[2];
    return out.str();
}

// One input: a tank sent into the fight, and with `heavy` a great deal more that the next input
// must not find: many new objects, some destroyed, a long word, money spent, production ordered,
// random numbers drawn.
void Play(LiveWorld& live, bool heavy) {
    World& w = live.w();
    MoveEntityTo(w, CreateEntity(w, kDefHeavyTank, 2, 40, 44, 0, 0, 0), 31, 30);
    if (heavy) {
        for (int i = 0; i < 60; ++i)
            CreateEntity(w, kDefHeavyTank, 1 + i % 2, 50 + i % 10, 50 + i / 10, 0, 0, 0);
        for (int s = 1; s <= w.Entities.LastEntitySlot; s += 3) DestroyEntity(w, s);
        w.Entities.EntityList[2].Word = std::string(200, 'w');
        SpendMoney(w, 1, 5000);
        AddToBuildQueue(w, 2, 1);
        for (int i = 0; i < 17; ++i) w.Rng().Rnd();
    }
    live.RunTurns(30);
}

// Every fuzz input must start from the same world, whatever the one before it did, or a crash
// found after thousands of inputs could not be had again from its own input.
TEST(LiveWorld, EveryInputFindsTheWorldAsItStoodAfterSetUp) {
    LiveWorld fresh, used;
    const std::string start = Digest(fresh.w());
    ASSERT_EQ(Digest(used.w()), start);
    Play(used, true);
    ASSERT_NE(Digest(used.w()), start);
    used.Restore();
    EXPECT_EQ(Digest(used.w()), start);

    Play(fresh, false);
    Play(used, false);
    const std::string played = Digest(fresh.w());
    EXPECT_NE(played, start) << "the turns move the fight on";
    EXPECT_EQ(Digest(used.w()), played);
    fresh.Restore();
    EXPECT_EQ(Digest(fresh.w()), start);
}

}  // namespace
}  // namespace world::testing
