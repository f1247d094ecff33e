/*
 * Drives the weapon behaviour through the shared behaviour fixture: each test places shells and
 * tanks on tiles, then runs frames or makes one behaviour call, and checks where a shell ends,
 * when it dies and what health its blast leaves. Shell() is the single setup path for shells, so
 * every test shares its side, starting tile and aim at a fixed map point. A test that edits an
 * ObjectDef ability changes the world's definition, so every shell it creates afterwards has that
 * ability too.
 */
#include <gtest/gtest.h>

#include "game/world/behaviour/tests/behaviour_fixture.h"
#include "game/world/entities/entity_actions.h"
#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/maths/angles.h"

namespace world {
namespace {

class WeaponTest : public BehaviourTest {
protected:
    // A shell of side 1 on tile (10, 10) flying right at tile point (tx, ty) with `life` frames.
    int Shell(float tx, float ty, int life) {
        // The shell is aimed at a map point, not an entity: Target is set to 0, and the target
        // point equals the destination. A test that needs a homing shell sets Target after this
        // call returns.
        const int s = CreateEntity(w, kDefHeavyShell, 1, 10, 10, 0, 90, 0);
        SetEntityDestination(w, s, tx, ty, 0);
        E(s).Target = 0;
        E(s).TargetX = tx;
        E(s).TargetY = ty;
        // The shell's remaining frames. The life test passes 2 so that the life runs out long
        // before the 20-tile trip could end.
        E(s).Params[param::kShotLife] = life;
        return s;
    }
};

TEST_F(WeaponTest, AShellWhoseLifeRunsOutExplodesWhereItIs) {
    const int s = Shell(30, 10, 2);
    // Three frames are run against a life of 2. X sits one 6-pixel step past the tile centre, so
    // the shell moved on only one frame and then exploded in place, with one effect counted.
    Frames(3);
    EXPECT_FALSE(E(s).Alive);
    EXPECT_EQ(E(s).X, Centre(10, 10).x + 6) << "one step of 6 before its life ran out";
    EXPECT_EQ(links.effects.CountOf(1), 1);
}

TEST_F(WeaponTest, AShellExplodesWithinEightPixelsOfItsTargetPointAndDamagesWhatIsThere) {
    const int enemy = Make(kDefHeavyTank, 2, 13, 10);
    const int s = Shell(13, 10, 100);
    int frames = 0;
    // Frames are stepped one at a time until the shell dies. The cap of 30 makes a shell that
    // never explodes fail the test instead of hanging it.
    while (E(s).Alive) {
        Frames(1);
        ASSERT_LT(++frames, 30);
    }
    // A distance under 8 from the target tile's centre shows that the explosion was set off by
    // nearness to the target point.
    EXPECT_LT(GetDistance(Pos(s), Centre(13, 10)), 8);
    EXPECT_EQ(E(enemy).Params[param::kHealth], 90) << "5 as occupant of the blast tile, 5 in the sweep";
}

TEST_F(WeaponTest, AShellMeetingAHittableEnemyAtItsOwnHeightExplodesThere) {
    // A tank of the shell's own side stands at tile 12, between the shell and the enemy at tile
    // 14, so the shell must fly past it.
    const int friendOnWay = Make(kDefHeavyTank, 1, 12, 10);
    const int enemy = Make(kDefHeavyTank, 2, 14, 10);
    const int s = Shell(30, 10, 100);
    int frames = 0;
    while (E(s).Alive) {
        Frames(1);
        ASSERT_LT(++frames, 30);
    }
    EXPECT_EQ(E(s).CellX, 14) << "passes its own side's tank";
    EXPECT_LT(E(enemy).Params[param::kHealth], 100);
    EXPECT_EQ(E(friendOnWay).Params[param::kHealth], 100);
}

TEST_F(WeaponTest, AShellAboveAnEnemyFliesOn) {
    const int enemy = Make(kDefHeavyTank, 2, 12, 10);
    const int s = Shell(30, 10, 100);
    // Raising Z to 0.5 puts the shell above the tank's height. After 8 frames it has crossed tile
    // 12, is still alive, and has done no damage.
    E(s).Z = 0.5f;
    Frames(8);
    EXPECT_TRUE(E(s).Alive);
    EXPECT_GT(E(s).CellX, 12);
    EXPECT_EQ(E(enemy).Params[param::kHealth], 100);
}

TEST_F(WeaponTest, AnInstantWeaponWithATrailJumpsToItsTargetAndExplodes) {
    // The definition is edited through a reference, so both shells created below inherit the two
    // abilities until the trail is switched off.
    ObjectDef& d = w.ObjectDefs[kDefHeavyShell];
    d.Abilities[ability::kReachesTargetInstantly] = true;
    d.Abilities[ability::kLeavesSparkleTrail] = true;
    const int s = Shell(20, 10, 100);
    // One direct behaviour call with no frame loop. With both abilities set, the shell is already
    // at its target tile's centre and dead.
    EntityBehaviour(w, s, kBehaviourWeapon);
    EXPECT_FALSE(E(s).Alive);
    EXPECT_EQ(Pos(s), Centre(20, 10));

    d.Abilities[ability::kLeavesSparkleTrail] = false;
    const int quiet = Shell(20, 10, 100);
    EntityBehaviour(w, quiet, kBehaviourWeapon);
    EXPECT_TRUE(E(quiet).Alive) << "without a trail it waits for its life to run out";
}

TEST_F(WeaponTest, AHomingWeaponFollowsItsTargetsTile) {
    w.ObjectDefs[kDefHeavyShell].Abilities[ability::kFollowsTarget] = true;
    const int enemy = Make(kDefHeavyTank, 2, 30, 20);
    const int s = Shell(30, 10, 100);
    // Target is set only after Shell() has zeroed it. One call then moves the goal to the enemy's
    // tile (30, 20) rather than the aimed point (30, 10).
    E(s).Target = enemy;
    EntityBehaviour(w, s, kBehaviourWeapon);
    EXPECT_EQ(E(s).GoalX, 30);
    EXPECT_EQ(E(s).GoalY, 20);
    EXPECT_EQ(E(s).Speed, 6);
}

TEST_F(WeaponTest, TwoTanksInRangeFireShellsThatWearEachOtherDown) {
    const int a = Make(kDefHeavyTank, 1, 20, 20);
    const int b = Make(kDefHeavyTank, 2, 25, 20);
    // Each tank is ordered to attack the other at its tile. The loop runs until either tank dies,
    // capped at 2000 frames.
    AttackEntity(w, a, b, 25, 20);
    AttackEntity(w, b, a, 20, 20);
    int frames = 0;
    while (E(a).Alive && E(b).Alive) {
        Frames(1);
        ASSERT_LT(++frames, 2000);
    }
    // Exactly one recorded kill, and the survivor returns to idle with its target cleared.
    EXPECT_EQ(links.counters.kills.size(), 1u);
    const int survivor = E(a).Alive ? a : b;
    EXPECT_EQ(E(survivor).State, kStateIdle) << "its target gone, it stands";
    EXPECT_EQ(E(survivor).Target, kNoTarget);
}

}  // namespace
}  // namespace world
