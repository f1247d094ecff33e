/*
 * Runs single entities through the real per-frame update on a flat world and checks what it
 * produces: arriving and going idle, evading and returning, landing and drag, splash particles,
 * the weapon charge and its fire event, building production, and exact replay of a seeded battle.
 * Most tests call UpdateEntity on one slot. The building and battle tests use Frames, which
 * updates every entity through the world's entity loop. The 6-pixel distances match the tank state
 * machine's arrival distance.
 */
#include <gtest/gtest.h>

#include "game/world/behaviour/tests/behaviour_fixture.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/maths/angles.h"

namespace world {
namespace {

// Counts particles flagged InUse, so a before-and-after difference shows whether a frame spawned
// one.
int LiveParticles(const World& w) {
    int n = 0;
    for (const auto& p : w.Effects.Particles) n += p.InUse ? 1 : 0;
    return n;
}

// The loop steps the tank until the Moving state sets it idle; the 200-frame cap turns a tank that
// never arrives into a failure rather than a hang.
TEST_F(BehaviourTest, ANewTankRollsOntoAFreeTileNextToItAndGoesIdle) {
    const int s = Make(kDefHeavyTank, 2, 30, 30);
    ASSERT_EQ(E(s).State, kStateMoving);
    int frames = 0;
    while (E(s).State != kStateIdle) {
        UpdateEntity(w, s);
        ASSERT_LT(++frames, 200) << "a tank that never goes idle is never sent to fight";
    }
    EXPECT_LT(GetDistance(Pos(s), Centre(29, 31)), 6);
}

// When the evade ends with a resume state of idle, Resume calls MoveEntityTo with the stored
// resume cell, so the tank's destination should be the tile it stood on.
TEST_F(BehaviourTest, AnIdleTankThatEvadesComesBackToTheTileItStoodOn) {
    const int s = Make(kDefHeavyTank, 1, 30, 30);
    auto untilIdle = [&] {
        for (int frames = 0; E(s).State != kStateIdle; ++frames) {
            UpdateEntity(w, s);
            if (frames > 400)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(untilIdle());
    const int x = static_cast<int>(E(s).CellX);
    const int y = static_cast<int>(E(s).CellY);
    EvadeAround(w, s);
    ASSERT_EQ(E(s).State, kStateEvading);
    while (E(s).State == kStateEvading) UpdateEntity(w, s);
    EXPECT_EQ(E(s).DestX, x) << "not the map's corner";
    EXPECT_EQ(E(s).DestY, y);
    ASSERT_TRUE(untilIdle());
    EXPECT_LT(GetDistance(Pos(s), Centre(x, y)), 6);
}

// With weight 1 and gravity 1, as the expected values imply: a fall of -20 becomes -22, the tank
// goes below ground, snaps to z 0 and bounces at 22/4 - 1 = 4.5; a fall of -10 gives 12/4 - 1 = 2,
// which is under 3, so it rests.
TEST_F(BehaviourTest, ALandingTankBouncesWithAQuarterOfItsFallLessGravityOrComesToRest) {
    struct Case {
        float z, fall, bounce;
    } cases[] = {{1, -20, 4.5f}, {1, -10, 0}};
    int y = 10;
    for (const Case& c : cases) {
        const int s = Make(kDefHeavyTank, 1, 10, y += 5);
        E(s).State = kStateIdle;
        E(s).Z = c.z;
        E(s).VerticalSpeed = c.fall;
        UpdateEntity(w, s);
        EXPECT_EQ(E(s).Z, 0) << c.fall;
        EXPECT_FLOAT_EQ(E(s).VerticalSpeed, c.bounce) << c.fall << " - 2 for gravity times (weight + 1)";
    }
}

// In the air the speed loses AirDrag and is rounded, so 2 stays 2 and the engine adds nothing; on
// the ground the drag is friction times weight, so 5 - 1 = 4.
TEST_F(BehaviourTest, InertiaDragOnTheGroundTheEnginesPullAndNoDragLostInTheAir) {
    const int s = Make(kDefHeavyTank, 1, 10, 10);
    E(s).State = kStateIdle;
    E(s).Speed = 2;
    E(s).CurrentSpeed = 2;
    E(s).Z = 50;
    UpdateEntity(w, s);
    EXPECT_EQ(E(s).CurrentSpeed, 2) << "2 - 0.01 rounds back to 2";
    EXPECT_LT(E(s).Z, 50);

    const int g = Make(kDefHeavyTank, 1, 10, 20);
    E(g).State = kStateIdle;
    E(g).CurrentSpeed = 5;
    UpdateEntity(w, g);
    EXPECT_EQ(E(g).CurrentSpeed, 4) << "ground drag of friction 1 times weight 1";
}

// Two layers meet the splash condition in LeaveTraces. A standing tank returns before LeaveTraces,
// so it draws no random numbers; a tank facing 90 at speed 2 moves along +x and leaves one splash.
TEST_F(BehaviourTest, AStandingEntityLeavesNoSplashAndDoesNotMoveAMovingOneSplashesOnLayeredGround) {
    w.MapTiles(10, 10).LayerCount = 2;
    w.MapTiles(11, 10).LayerCount = 2;
    const int s = Make(kDefHeavyTank, 1, 10, 10);
    SetEntityIdle(w, s);
    const int particlesBefore = LiveParticles(w);
    const Vector3 before = Pos(s);
    const uint32_t rngBefore = rng.State();
    UpdateEntity(w, s);
    EXPECT_EQ(Pos(s), before);
    EXPECT_EQ(LiveParticles(w), particlesBefore);
    EXPECT_EQ(rng.State(), rngBefore) << "no random draw";

    E(s).Dir = 90;
    E(s).CurrentSpeed = 2;
    E(s).Speed = 2;
    UpdateEntity(w, s);
    EXPECT_GT(E(s).X, before.x);
    EXPECT_EQ(LiveParticles(w), particlesBefore + 1);
}

// The charge goes 1 to 20 over twenty frames without firing. On the 21st frame it passes the
// charge time, is set to -1 and raises the event once. While it is -1, ChargeWeapon returns early.
TEST_F(BehaviourTest, AChargedWeaponRaisesTheFireEventWithTheTargetPointOnce) {
    links.relay.connected = true;
    const int s = Make(kDefHeavyTank, 1, 10, 10);
    SetEntityIdle(w, s);
    E(s).Flags[flag::kFiring] = true;
    E(s).TargetX = 14;
    E(s).TargetY = 12;
    for (int i = 0; i < 20; ++i) UpdateEntity(w, s);
    EXPECT_EQ(E(s).Params[param::kWeaponCharge], 20);
    EXPECT_TRUE(links.relay.sent.empty());
    UpdateEntity(w, s);
    EXPECT_EQ(E(s).Params[param::kWeaponCharge], -1);
    ASSERT_EQ(links.relay.sent.size(), 1u);
    EXPECT_EQ(links.relay.sent[0].second.substr(0, 20), "00020001001400120000");
    for (int i = 0; i < 5; ++i) UpdateEntity(w, s);
    EXPECT_EQ(links.relay.sent.size(), 1u) << "waits for the relayed event to fire";
}

// The build counter goes up by one each frame and produces only when it equals the build frame:
// nothing after three frames, then the tank on the fourth. The counter goes on past that value, so
// it reaches 14 without a second object.
TEST_F(BehaviourTest, ABuildingProducesOneObjectAtItsBuildFrameThatDrivesOutDiagonally) {
    const int builder = Make(kDefUnitBuilder, 1, 30, 30);
    ASSERT_NE(builder, 0);
    BeginBuild(w, builder, kDefHeavyTank);
    Frames(3);
    EXPECT_EQ(w.Entities.LastEntitySlot, builder);
    Frames(1);
    const int made = builder + 1;
    ASSERT_TRUE(E(made).Alive);
    EXPECT_EQ(E(made).Def, kDefHeavyTank);
    EXPECT_EQ(E(made).State, kStateMoving);
    EXPECT_TRUE(E(made).Flags[flag::kWantsToDrive]);
    EXPECT_EQ(E(made).CellX, 31);
    EXPECT_EQ(E(made).DestX, 32);
    EXPECT_EQ(E(made).DestY, 32);
    Frames(10);
    EXPECT_EQ(E(builder).Params[param::kBuildFrame], 14);
    EXPECT_EQ(w.Entities.LastEntitySlot, made) << "one order, one object";
}

// Each seed plays four duels in a fresh world. Seed 7 must replay exactly, seed 8 must differ, and
// a kill count above zero shows that shots were fired.
TEST_F(BehaviourTest, TheSameSeedGivesTheSameBattle) {
    auto play = [](uint32_t seed) {
        BehaviourWorld b;
        b.rng.Seed(seed);
        for (int k = 0; k < 4; ++k) {
            const int own = b.Make(kDefHeavyTank, 1, 20 + 3 * k, 20);
            const int enemy = b.Make(kDefHeavyTank, 2, 20 + 3 * k, 28);
            AttackEntity(b.w, own, enemy, 20 + 3 * k, 28);
            AttackEntity(b.w, enemy, own, 20 + 3 * k, 20);
        }
        b.Frames(300);
        std::vector<float> trace;
        for (int k = 1; k <= b.w.Entities.LastEntitySlot; ++k) {
            const Entity& e = b.E(k);
            trace.insert(trace.end(), {float(e.Alive), e.X, e.Y, e.Z, float(e.Dir), float(e.TopDir),
                                       float(e.State), float(e.Params[param::kHealth])});
        }
        trace.push_back(float(b.rng.State()));
        return std::make_pair(trace, b.links.counters.kills.size());
    };
    const auto first = play(7);
    EXPECT_EQ(first, play(7));
    EXPECT_NE(first.first, play(8).first);
    EXPECT_GT(first.second, 0u) << "shots are fired and tanks die";
}

}  // namespace
}  // namespace world
