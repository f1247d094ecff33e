/*
 * Tests damage, area blasts and explosions on the flat test world. Entities are created with Make
 * and read through E. The fixture's links record kills, relayed messages and effects, and
 * LiveParticles counts particles still in use. Each test sets health or definition attributes
 * first, so that the expected numbers follow directly from intensity and radius.
 */
#include <gtest/gtest.h>

#include "game/world/events/game_event.h"
#include "game/world/movement/damage.h"
#include "game/world/testing/flat_world.h"

namespace world {
namespace {

class DamageTest : public ::testing::Test, public FlatWorld {
protected:
    // Counts only particles whose InUse flag is set, whatever else is in the pool.
    int LiveParticles() const {
        int n = 0;
        for (const auto& p : w.Effects.Particles) n += p.InUse ? 1 : 0;
        return n;
    }
};

TEST_F(DamageTest, HealthBelowOneStopsUpdatesAndDestroysThroughTheEvent) {
    const int tank = Make(kDefHeavyTank, 2, 10, 10);
    E(tank).Params[param::kHealth] = 10;
    DamageEntity(w, tank, 4.5);
    // 10 - 4.5 = 5.5, stored as 6.
    EXPECT_EQ(E(tank).Params[param::kHealth], 6) << "10 - 4.5 rounds half to even";
    EXPECT_TRUE(E(tank).Alive);
    DamageEntity(w, tank, 6);
    // Health of exactly 0 counts as dead. Without a relay connection the destroy event runs at
    // once and clears the tank's tile.
    EXPECT_FALSE(E(tank).Alive) << "exactly 0 is dead; not connected, the event runs at once";
    EXPECT_EQ(links.counters.kills, std::vector<int>{tank});
    EXPECT_FALSE(w.MapTiles(10, 10).Occupied);
}

TEST_F(DamageTest, WhileConnectedEachFurtherBlowSendsTheDestroyEventAgain) {
    // With the relay connected, the destroy event is sent as a message instead of being executed.
    links.relay.connected = true;
    const int tank = Make(kDefHeavyTank, 2, 10, 10);
    E(tank).Params[param::kHealth] = 3;
    DamageEntity(w, tank, 5);
    DamageEntity(w, tank, 5);
    EXPECT_TRUE(E(tank).Alive) << "destroyed only when the relayed event comes back";
    // The tank is no longer updated but stays alive until its own event returns. Each further blow
    // sends the event again, hence two messages.
    EXPECT_TRUE(E(tank).NoUpdate);
    ASSERT_EQ(links.relay.sent.size(), 2u);
    EXPECT_EQ(links.relay.sent[0].first, kGameEventMessage);
    // The expected message prefix holds only for a tank in slot 1, so that is asserted first.
    ASSERT_EQ(tank, 1);
    EXPECT_EQ(links.relay.sent[0].second.substr(0, 8), "00030001");

    // Feeding the sent body back through ExecuteGameEvent is what finally destroys the tank.
    ExecuteGameEvent(w, ParseEventBody(links.relay.sent[0].second));
    EXPECT_FALSE(E(tank).Alive);
}

TEST_F(DamageTest, TheBlastReachesBelowTenPixelsPerRadiusUnit) {
    // Tanks straight right of the blast point at 19 and 20 pixels.
    const int near = Make(kDefHeavyTank, 2, 10, 10);
    const int far = Make(kDefHeavyTank, 2, 10, 20);
    E(near).Params[param::kHealth] = 100;
    E(far).Params[param::kHealth] = 100;
    // Radius 2 reaches strictly below 20 pixels, so 19 pixels is hit and 20 is not. Intensity 5
    // takes health 100 down to 95.
    AreaDamage(w, {E(near).X - 19, E(near).Y, 0}, 2, 5, 0);
    AreaDamage(w, {E(far).X - 20, E(far).Y, 0}, 2, 5, 0);
    EXPECT_EQ(E(near).Params[param::kHealth], 95);
    EXPECT_EQ(E(far).Params[param::kHealth], 100);
    // Only the tank that was hit throws metal, 8 particles.
    EXPECT_EQ(LiveParticles(), 8) << "metal thrown off the side of the one hit";
}

TEST_F(DamageTest, TheOccupantOfTheBlastTileIsHitOnceAsOccupantAndAgainInTheSweep) {
    const int tank = Make(kDefHeavyTank, 2, 10, 10);
    const int builder = Make(kDefUnitBuilder, 1, 30, 30);
    ASSERT_NE(builder, 0);
    const int healthBefore = E(builder).Params[param::kHealth];
    // The blast point lies on the tank's own tile: it loses 5 as occupant and 5 more in the sweep,
    // so 100 becomes 90.
    AreaDamage(w, Centre(10, 10), 2, 5, 0);
    EXPECT_EQ(E(tank).Params[param::kHealth], 90);
    // With radius 0 the sweep reaches no one, so the builder is hit only as the occupant of the
    // blast tile.
    AreaDamage(w, Centre(30, 30), 0, 5, 0);
    EXPECT_EQ(E(builder).Params[param::kHealth], healthBefore - 5) << "radius 0: only as occupant";
}

TEST_F(DamageTest, AnExplodingShellThrowsFireDamagesAroundAndIsDestroyedWithoutAKill) {
    const int tank = Make(kDefHeavyTank, 2, 10, 10);
    const int shell = Make(kDefHeavyShell, 1, 10, 10);
    E(shell).Dir = 90;
    ExplodeEntity(w, shell);
    EXPECT_FALSE(E(shell).Alive);
    EXPECT_EQ(E(tank).Params[param::kHealth], 90);
    // The shell's intensity gives 5 fire particles; the tank hit by the blast adds 8 metal
    // particles.
    EXPECT_EQ(LiveParticles(), 5 + 8) << "five fire particles (intensity 5) and the tank's metal";
    EXPECT_EQ(links.effects.CountOf(1), 1) << "the shell's explosion picture";
    // A destroyed shell is not counted as a kill.
    EXPECT_TRUE(links.counters.kills.empty());
}

TEST_F(DamageTest, ATankBlowingUpIsHitByItsOwnBlastFirstThenKillsItsNeighbour) {
    // Radius 3 reaches 30 pixels, enough for the neighbour on the next tile. Intensity 100 equals
    // the neighbour's full health.
    w.ObjectDefs[kDefHeavyTank].Attributes[attribute::kExplosionRadius] = 3;
    w.ObjectDefs[kDefHeavyTank].Attributes[attribute::kExplosionIntensity] = 100;
    const int a = Make(kDefHeavyTank, 1, 10, 10);
    const int b = Make(kDefHeavyTank, 2, 11, 10);
    ExplodeEntity(w, a);
    EXPECT_FALSE(E(a).Alive);
    EXPECT_FALSE(E(b).Alive) << "100 health, 100 damage";
    // The exploding tank is hit by its own blast before its neighbour, so it is recorded first,
    // and each one is recorded only once.
    EXPECT_EQ(links.counters.kills, (std::vector<int>{a, b})) << "once each";
}

}  // namespace
}  // namespace world
