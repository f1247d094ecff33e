/*
 * Tests the tank state machine. Behave runs one EntityBehaviour frame with no physics or movement,
 * so position never changes in it. FramesUntil runs full UpdateEntity frames until a condition
 * holds. TankTest places an idle tank at tile (20, 20) whose goal and destination are its own
 * cell. AttackTest adds an idle enemy five tiles to its right. The cases cover turning on the
 * spot, the 6-pixel arrival rule, re-aiming every third frame, turret and body aiming, the
 * shooting band measured from the target's edge, backing off, resuming, waypoints, pauses and path
 * requests.
 */
#include <gtest/gtest.h>

#include "game/world/behaviour/tests/behaviour_fixture.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/maths/angles.h"

namespace world {
namespace {

class TankTest : public BehaviourTest {
protected:
    int tank = 0;
    void SetUp() override {
        tank = Make(kDefHeavyTank, 1, 20, 20);
        SetEntityIdle(w, tank);
        // Settled where it stands.
        E(tank).DestX = E(tank).GoalX = E(tank).CellX;
        // With the goal on its own cell, the tank is already within the arrival distance, so it
        // starts at rest.
        E(tank).DestY = E(tank).GoalY = E(tank).CellY;
    }
    void Behave() { EntityBehaviour(w, tank, kBehaviourTank); }
    // Returns the 1-based frame on which done first holds, or -1 once limit frames have passed.
    int FramesUntil(const std::function<bool()>& done, int limit = 500) {
        for (int n = 1; n <= limit; ++n) {
            UpdateEntity(w, tank);
            if (done())
                return n;
        }
        return -1;
    }
};

// At speed 0, Drive only turns: it takes seven 11-degree steps from 90, snaps to 180 on the eighth
// frame and only then takes the maximum speed, so the tank does not move while turning.
TEST_F(TankTest, AStoppedTankTurnsOnTheSpotThenDrivesToItsGoalAndGoesIdle) {
    E(tank).Dir = 90;
    E(tank).Y += 1;                 // 159 pixels from the goal: the last step ends 5 short of it
    MoveEntityTo(w, tank, 20, 30);  // straight below: bearing 180
    const Vector3 start = Pos(tank);
    const int turned = FramesUntil([&] { return E(tank).Speed > 0; });
    EXPECT_EQ(turned, 8) << "seven steps of 11 degrees, then the snap";
    EXPECT_EQ(E(tank).Dir, 180);
    EXPECT_EQ(Pos(tank).x, start.x) << "turned on the spot";

    const int arrived = FramesUntil([&] { return E(tank).State == kStateIdle; });
    ASSERT_GT(arrived, 0);
    EXPECT_LT(GetDistance(Pos(tank), Centre(20, 30)), 6);
    EXPECT_EQ(E(tank).Speed, 0);
    EXPECT_FALSE(E(tank).Flags[flag::kWantsToDrive]);
}

// While driving, a distance of 5 is under kArrived, so the tank stops and goes idle. A distance of
// 6 fails the test, so it stays Moving.
TEST_F(TankTest, ADrivingTankWithinSixPixelsOfItsGoalGoesIdleInThatFrame) {
    MoveEntityTo(w, tank, 20, 20);
    E(tank).GoalX = E(tank).GoalY = 20;
    E(tank).Speed = 2;
    E(tank).X += 5;
    Behave();
    EXPECT_EQ(E(tank).State, kStateIdle);
    EXPECT_EQ(E(tank).Speed, 0);
    E(tank).State = kStateMoving;
    E(tank).Speed = 2;
    E(tank).X += 1;  // 6 pixels away
    Behave();
    EXPECT_EQ(E(tank).State, kStateMoving);
}

// A stopped tank takes the arrival branch of Moving when it is under 6 pixels from its goal. At 6
// or more it only turns, and Behave never moves it.
TEST_F(TankTest, AStoppedTankWithinSixPixelsOfItsGoalHasArrivedAndGoesIdle) {
    struct Case {
        float offset;  // pixels from the goal, to the right
        int state;
    } cases[] = {{0, kStateIdle}, {5, kStateIdle}, {6, kStateMoving}, {20, kStateMoving}};
    for (const Case& c : cases) {
        const float x = Centre(20, 20).x + c.offset;
        MoveEntityTo(w, tank, 20, 20);
        E(tank).GoalX = E(tank).GoalY = 20;
        E(tank).X = x;
        E(tank).Speed = 0;  // came to rest short of the goal, as after coasting or a stop to turn
        Behave();
        EXPECT_EQ(E(tank).State, c.state) << c.offset;
        EXPECT_EQ(E(tank).X, x) << "does not move in that frame";
    }
}

// Idle gives StateAction nothing to do, so only Drive runs. The countdown goes 3 to 2 to 1 with
// the speed kept; at 0 it resets to 3, and the failed turn toward the new goal sets the speed to
// 0.
TEST_F(TankTest, ADrivingTankThatLosesItsHeadingStopsOnTheThirdFrameToTurn) {
    MoveEntityTo(w, tank, 40, 20);
    E(tank).Dir = 90;
    E(tank).Speed = 2;
    E(tank).Flags[flag::kWantsToDrive] = true;
    E(tank).Params[param::kReaimCountdown] = 3;
    E(tank).GoalY = 40;  // now the goal lies down and to the right
    E(tank).State = kStateIdle;
    Behave();
    Behave();
    EXPECT_EQ(E(tank).Speed, 2);
    Behave();
    EXPECT_EQ(E(tank).Speed, 0);
    EXPECT_EQ(E(tank).Params[param::kReaimCountdown], 3);
}

class AttackTest : public TankTest {
protected:
    int enemy = 0;
    void SetUp() override {
        TankTest::SetUp();
        enemy = Make(kDefHeavyTank, 2, 25, 20);  // 80 pixels right: 64 beyond its edge, inside the band
        SetEntityIdle(w, enemy);
        E(tank).Dir = 180;
        E(tank).TopDir = 180;
    }
};

// The enemy's size adds 16 pixels of reach, so the distance counted is 64, inside the band. Only
// the turret has to turn (89 degrees); the body stays at 180 and at rest.
TEST_F(AttackTest, ATurretedTankFiresAsSoonAsItsTurretIsAimedWhateverItsBody) {
    AttackEntity(w, tank, enemy, 25, 20);
    ASSERT_EQ(E(tank).State, kStateAttacking);
    int frames = 0;
    while (!E(tank).Flags[flag::kFiring]) {
        Behave();
        ASSERT_LT(++frames, 40);
    }
    EXPECT_EQ(frames, 14) << "89 degrees of turret in steps of 6";
    EXPECT_EQ(E(tank).TopDir, 91) << "the bearing of a point 80 pixels right";
    EXPECT_EQ(E(tank).Dir, 180);
    EXPECT_EQ(E(tank).Speed, 0);
}

// Without a turret, Attacking turns the body. While the turn is unfinished it clears
// kWantsToDrive, so the tank turns on the spot, one 11-degree step per frame, and fires only once
// it faces the target.
TEST_F(AttackTest, ATurretlessTankTurnsOnTheSpotAndFiresOnlyWhenFacing) {
    w.ObjectDefs[kDefHeavyTank].Abilities[ability::kBodyIsBisected] = false;
    AttackEntity(w, tank, enemy, 25, 20);
    Behave();
    EXPECT_FALSE(E(tank).Flags[flag::kFiring]);
    EXPECT_FALSE(E(tank).Flags[flag::kWantsToDrive]) << "turns on the spot";
    EXPECT_EQ(E(tank).Dir, 169);
    int frames = 1;
    while (!E(tank).Flags[flag::kFiring]) {
        Behave();
        ASSERT_LT(++frames, 40);
    }
    EXPECT_EQ(E(tank).Dir, 91);
    EXPECT_EQ(Pos(tank), Centre(20, 20));
}

TEST_F(AttackTest, TargetDistanceCountsFromTheTargetsEdgeButNotForAGroundPoint) {
    // 64 pixels between the centres: 48 beyond a tank's edge is too close, 64 to the ground is not.
    DestroyEntity(w, enemy);
    enemy = Make(kDefHeavyTank, 2, 24, 20);
    E(tank).TopDir = 90;
    E(tank).State = kStateAttacking;
    E(tank).Target = kGroundTarget;
    E(tank).TargetX = 24;
    E(tank).TargetY = 20;
    Behave();
    EXPECT_EQ(E(tank).State, kStateAttacking);
    EXPECT_TRUE(E(tank).Flags[flag::kFiring]);

    // Resetting to idle clears the kFiring flag left by the ground case, so the second check
    // starts clean.
    SetEntityIdle(w, tank);
    E(tank).State = kStateAttacking;
    E(tank).Target = enemy;
    Behave();
    EXPECT_EQ(E(tank).State, kStateBackingOff);
    EXPECT_FALSE(E(tank).Flags[flag::kFiring]);
}

// Backing off drives the tank to its goal; once it is within 6 pixels, BackingOff calls
// AttackEntity again, which puts the tank back into the attacking state.
TEST_F(AttackTest, AnAttackerTooCloseBacksOffAndComesBackToAttack) {
    DestroyEntity(w, enemy);
    enemy = Make(kDefHeavyTank, 2, 22, 20);  // 32 pixels: 16 beyond the edge
    SetEntityIdle(w, enemy);
    E(tank).State = kStateAttacking;
    E(tank).Target = enemy;
    Behave();
    EXPECT_EQ(E(tank).State, kStateBackingOff);
    const int back = FramesUntil([&] { return E(tank).State == kStateAttacking; });
    ASSERT_GT(back, 0);
    EXPECT_GT(GetDistance(Pos(tank), Pos(enemy)) - 16, 50);
}

// Both kNoTarget and 0 mean no target; SetEntityIdle also clears the kFiring flag.
TEST_F(AttackTest, AnAttackerWithoutATargetGoesIdle) {
    for (int target : {kNoTarget, 0}) {
        E(tank).State = kStateAttacking;
        E(tank).Target = target;
        E(tank).Flags[flag::kFiring] = true;
        Behave();
        EXPECT_EQ(E(tank).State, kStateIdle) << target;
        EXPECT_FALSE(E(tank).Flags[flag::kFiring]) << target;
    }
}

// About 304 pixels beyond the edge is at least the shoot radius, so Attacking calls AttackPoint
// and drives. The tank fires once the edge distance falls inside the band.
TEST_F(AttackTest, AnAttackerFollowsItsTargetOutOfRangeAndStopsWithinSixOfItsGoal) {
    AttackEntity(w, tank, enemy, 25, 20);
    DestroyEntity(w, enemy);  // releases the attacker; make a far one
    enemy = Make(kDefHeavyTank, 2, 40, 20);
    E(tank).State = kStateAttacking;
    E(tank).Target = enemy;
    Behave();
    EXPECT_TRUE(E(tank).Flags[flag::kWantsToDrive]);
    EXPECT_GT(E(tank).GoalX, 20) << "heads for the middle of its range";
    const int reached = FramesUntil([&] { return E(tank).Flags[flag::kFiring]; });
    ASSERT_GT(reached, 0);
    const int d = GetDistance(Pos(tank), Pos(enemy)) - 16;
    EXPECT_GT(d, 50);
    EXPECT_LT(d, 100);
}

// Because the goal is the tank's own cell, the evade ends on the first frame. Resume then maps the
// stored state: idle goes to the resume cell, moving goes to DestX, attacking or backing off
// returns to attacking, and pausing hits the default, which sets idle because the tank is not on a
// path.
TEST_F(TankTest, EvadingAndPathsResumeTheEarlierState) {
    struct Case {
        int resume, state;
    } cases[] = {{kStateIdle, kStateMoving},
                 {kStateMoving, kStateMoving},
                 {kStateAttacking, kStateAttacking},
                 {kStateBackingOff, kStateAttacking},
                 {kStatePausing, kStateIdle}};
    const int enemy = Make(kDefHeavyTank, 2, 25, 20);
    for (const Case& c : cases) {
        E(tank).State = kStateEvading;
        E(tank).GoalX = E(tank).CellX;
        E(tank).GoalY = E(tank).CellY;
        E(tank).Target = enemy;
        E(tank).TargetX = 25;
        E(tank).TargetY = 20;
        E(tank).Params[param::kResumeState] = c.resume;
        E(tank).Params[param::kResumeX] = 30;
        E(tank).Params[param::kResumeY] = 31;
        E(tank).DestX = 33;
        Behave();
        EXPECT_EQ(E(tank).State, c.state) << "resume " << c.resume;
        if (c.resume == kStateIdle) {
            EXPECT_EQ(E(tank).DestY, 31);
        }
        if (c.resume == kStateMoving) {
            EXPECT_EQ(E(tank).DestX, 33);
        }
    }
}

// An empty path has no next waypoint, so arriving at the goal ends the path with Resume(true), and
// the tank drives on to its destination.
TEST_F(TankTest, AFollowedEmptyPathEndsAtTheGoalInsteadOfTheMapCorner) {
    MoveEntityTo(w, tank, 20, 24);
    FollowPathTo(w, tank, 20, 24);
    ASSERT_EQ(E(tank).State, kStateFollowingPath);
    E(tank).Flags[flag::kWantsToDrive] = true;
    const int arrived = FramesUntil([&] { return E(tank).State != kStateFollowingPath; });
    ASSERT_GT(arrived, 0);
    EXPECT_EQ(E(tank).State, kStateMoving) << "resumes driving to its destination";
    EXPECT_LT(GetDistance(Pos(tank), Centre(20, 24)), 7);
    EXPECT_LE(std::abs(E(tank).DestY - 24), 1) << "the free tile nearest the old destination";
}

// Each time the tank comes within 6 pixels of its goal, FollowingPath moves to the next waypoint
// and takes its x and y as the goal. At the last waypoint it stops.
TEST_F(TankTest, APathIsWalkedWaypointByWaypoint) {
    FollowPathTo(w, tank, 0, 0);
    E(tank).Path.Points[2] = {24, 20};
    E(tank).Path.Points[3] = {24, 24};
    E(tank).Path.LastWaypoint = 3;
    E(tank).WaypointIndex = 1;
    Behave();
    EXPECT_EQ(E(tank).WaypointIndex, 2);
    EXPECT_EQ(E(tank).GoalX, 24);
    const int last = FramesUntil([&] { return E(tank).WaypointIndex == 3; });
    ASSERT_GT(last, 0);
    EXPECT_EQ(E(tank).GoalY, 24);
    FramesUntil([&] { return E(tank).Speed == 0 && !E(tank).Flags[flag::kWantsToDrive]; });
    EXPECT_LT(GetDistance(Pos(tank), Centre(24, 24)), 7);
}

// The resume state is set after PauseEntity, so that value wins. The count reaches 0 on the third
// frame and restores it.
TEST_F(TankTest, APauseCountsDownThenResumes) {
    E(tank).State = kStateAttacking;
    PauseEntity(w, tank, 3);
    E(tank).State = kStatePausing;
    E(tank).Params[param::kResumeState] = kStateMoving;
    Behave();
    Behave();
    EXPECT_EQ(E(tank).State, kStatePausing);
    Behave();
    EXPECT_EQ(E(tank).State, kStateMoving);
}

// The water tile to the right blocks the tank, which is expected to raise the path request without
// leaving its cell. At the start of the next frame Run calls FollowPathTo and clears the request.
TEST_F(TankTest, ABlockedTankAsksForAPathTheNextFrame) {
    w.MapTiles(21, 20).Terrain = kTerrainWater;
    E(tank).Dir = 90;
    MoveEntityTo(w, tank, 25, 20);
    FramesUntil([&] { return E(tank).Requests[kRequestPath]; }, 50);
    ASSERT_TRUE(E(tank).Requests[kRequestPath]);
    EXPECT_EQ(E(tank).CellX, 20);
    UpdateEntity(w, tank);
    EXPECT_EQ(E(tank).State, kStateFollowingPath);
    EXPECT_EQ(E(tank).Params[param::kResumeState], kStateMoving);
}

}  // namespace
}  // namespace world
