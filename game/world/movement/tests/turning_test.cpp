/*
 * Tests for gradual turning of the body, the turret and the drift direction of a heavy tank on the
 * flat test world. Right and Below give points 100 pixels away on bearings 90 and 180. The
 * expected angle sequences follow from the step, the snap margin and the short-way rule, each
 * worked through in the assertions.
 */
#include <gtest/gtest.h>

#include "game/world/movement/turning.h"
#include "game/world/testing/flat_world.h"

namespace world {
namespace {

class TurningTest : public ::testing::Test, public FlatWorld {
protected:
    int tank = 0;
    void SetUp() override { tank = Make(kDefHeavyTank, 1, 50, 50); }
    // Points straight right of, below and left of the tank (bearings 90, 180 and 270).
    Vector3 Right() { return {E(tank).X + 100, E(tank).Y, 0}; }
    Vector3 Below() { return {E(tank).X, E(tank).Y + 100, 0}; }
};

TEST_F(TurningTest, TheBodyTurnsByItsStepAndSnapsOnceWithinTheStepPlusTwo) {
    E(tank).Dir = 90;
    // A nonzero Dir2 shows that turning the body clears it.
    E(tank).Dir2 = 7;
    std::vector<int> dirs;
    int calls = 0;
    while (!TurnTowardPoint(w, tank, Below(), 11)) {
        dirs.push_back(E(tank).Dir);
        ASSERT_LT(++calls, 20);
    }
    // From 90 in steps of 11: 101 to 167. The next step, 178, lies within 11 + 2 of 180 and snaps,
    // so that call returns true and is not recorded.
    EXPECT_EQ(dirs, (std::vector<int>{101, 112, 123, 134, 145, 156, 167}));
    EXPECT_EQ(E(tank).Dir, 180) << "178 lies within 13 of 180";
    EXPECT_EQ(E(tank).Dir2, 0);
    const ObjectDef& d = w.ObjectDefs[kDefHeavyTank];
    // The frame is derived from the snapped direction and the definition's DegPerFrame, wrapped
    // into 16 frames.
    EXPECT_EQ(E(tank).DirFrame, static_cast<int>((180 + d.DegPerFrame[2]) / d.DegPerFrame[1]) % 16);

    // A point 2 pixels to the side still lies within 3 degrees of the current heading, so the call
    // returns true without stepping.
    EXPECT_TRUE(TurnTowardPoint(w, tank, {E(tank).X + 2, E(tank).Y + 100, 0}, 11))
        << "within 3 degrees the body takes the angle at once";
}

TEST_F(TurningTest, AnAirborneTractionBoundBodyTurnsAQuarterAsFast) {
    E(tank).Dir = 90;
    // Z 5 above the flat ground counts as off the ground; 11 / 4 = 2.75 gives 92.75, which rounds
    // to 93.
    E(tank).Z = 5;
    TurnTowardPoint(w, tank, Below(), 11);
    EXPECT_EQ(E(tank).Dir, 93) << "90 + 2.75 rounded";
    E(tank).Z = 0;
    TurnTowardPoint(w, tank, Below(), 11);
    // Back on the ground the full step applies again: 93 + 11 = 104.
    EXPECT_EQ(E(tank).Dir, 104);
}

TEST_F(TurningTest, TurnsGoTheShortWayThroughThreeSixty) {
    struct Case {
        int from, want, first;
    } cases[] = {{359, 2, 6}, {2, 350, 355}, {350, 20, 357}, {20, 300, 13}};
    for (const Case& c : cases) {
        E(tank).DriftDir = c.from;
        TurnDriftDir(w, tank, c.want, 7);
        EXPECT_EQ(E(tank).DriftDir, c.first) << c.from << " toward " << c.want;
        // Up to 60 further calls must land exactly on the wanted angle.
        for (int i = 0; i < 60 && E(tank).DriftDir != c.want; ++i) TurnDriftDir(w, tank, c.want, 7);
        EXPECT_EQ(E(tank).DriftDir, c.want);
    }
    E(tank).DriftDir = 100;
    TurnDriftDir(w, tank, 200, 30);
    // Step 30 is 22 or more, so the step used is 11: 100 + 11 = 111.
    EXPECT_EQ(E(tank).DriftDir, 111) << "steps of 22 and more turn by 11";
}

TEST_F(TurningTest, TheTurretTurnsSixDegreesAndSnapsWithinEight) {
    E(tank).TopDir = 90;
    E(tank).Dir = 90;
    // Already facing right, so the turret takes the angle at once.
    EXPECT_TRUE(TurnTopToward(w, tank, Right()));
    int calls = 0;
    while (!TurnTopToward(w, tank, Below())) ASSERT_LT(++calls, 30);
    // 90 + 13 * 6 = 168 after 13 stepping calls. The 14th reaches 174, which is within 8 of 180
    // and snaps.
    EXPECT_EQ(calls, 13) << "13 steps to 168; the next reaches 174, within 8 of 180";
    EXPECT_EQ(E(tank).TopDir, 180);
    EXPECT_EQ(E(tank).Dir, 90) << "the body stays";
}

}  // namespace
}  // namespace world
