/*
 * Tests for stepping entities on the flat test world. Make puts an entity at tile * 16 + 7 pixels,
 * so one-tile steps are 16 pixels, and angle 90 moves right, 180 down, 270 left and 360 up. The
 * cases cover map bounds, footprints following a move, tanks blocked by water or steps, throws on
 * climbing, and non-physical shells. CollisionTest places a moving tank that steps right into its
 * neighbour on each Step. Cases share one world, so each new case sits on its own row to keep
 * tanks from touching.
 */
#include <gtest/gtest.h>

#include "game/world/entities/entity_orders.h"
#include "game/world/map/occupancy.h"
#include "game/world/movement/movement.h"
#include "game/world/testing/flat_world.h"

namespace world {
namespace {

class MovementTest : public ::testing::Test, public FlatWorld {};

TEST_F(MovementTest, AStepOffTheMapIsDroppedAndTheFarEdgeItselfIsInside) {
    EXPECT_FALSE(IsOutsideMap(w, {0, 0, 0}));
    // A point exactly on the far corner is still inside.
    EXPECT_FALSE(IsOutsideMap(w, {float(w.MapSize.WidthPixels), float(w.MapSize.HeightPixels), 0}));
    EXPECT_TRUE(IsOutsideMap(w, {-0.5f, 10, 0}));
    EXPECT_TRUE(IsOutsideMap(w, {10, -0.5f, 0}));
    EXPECT_TRUE(IsOutsideMap(w, {w.MapSize.WidthPixels + 0.5f, 10, 0}));
    EXPECT_TRUE(IsOutsideMap(w, {10, w.MapSize.HeightPixels + 0.5f, 0}));

    struct Case {
        int x, y, angle;
    } cases[] = {{0, 5, 270}, {5, 0, 360}, {139, 5, 90}, {5, 139, 180}};
    for (const Case& c : cases) {
        const int s = Make(kDefHeavyTank, 1, c.x, c.y);
        ASSERT_NE(s, 0);
        const Vector3 before = Pos(s);
        MoveEntityStep(w, s, c.angle, 20);
        EXPECT_EQ(Pos(s), before) << "tile " << c.x << "," << c.y << " angle " << c.angle;
        // A dropped step leaves the footprint on the starting tile.
        EXPECT_TRUE(w.MapTiles(c.x, c.y).Occupied);
        EXPECT_EQ(w.MapTiles(c.x, c.y).Occupant, s);
    }
}

TEST_F(MovementTest, AStepMovesAlongTheAngleAndTheFootprintFollows) {
    const int s = Make(kDefHeavyTank, 1, 10, 10);
    MoveEntityStep(w, s, 90, 16);
    // The tank starts at 10 * 16 + 7 and moves 16 pixels right; flat ground keeps Z at 0.
    EXPECT_EQ(Pos(s), (Vector3{10 * 16 + 7 + 16, 10 * 16 + 7, 0}));
    EXPECT_EQ(E(s).CellX, 11);
    EXPECT_FALSE(w.MapTiles(10, 10).Occupied);
    EXPECT_TRUE(w.MapTiles(11, 10).Occupied);
    EXPECT_EQ(w.MapTiles(11, 10).Occupant, s);

    MoveEntityStep(w, s, 180, 0);
    // Even a zero-length step lifts and places the footprint again.
    EXPECT_TRUE(w.MapTiles(11, 10).Occupied) << "a step of length 0 stamps the footprint again";
}

TEST_F(MovementTest, ATankStaysBeforeWaterOrAStepHigherThanItselfAndAsksForAPath) {
    // Height 3: a step of 4 blocks because 4 - 0 > 3; a step of 3 passes.
    w.ObjectDefs[kDefHeavyTank].Attributes[attribute::kLengthZ] = 3;
    struct Case {
        const char* what;
        int terrain, height;
        bool blocked;
    } cases[] = {{"water", kTerrainWater, 0, true},
                 {"a step of 4", kTerrainGrass, 4, true},
                 {"a step of exactly the tank's height", kTerrainGrass, 3, false}};
    // Rows 15, 20 and 25 keep the cases apart.
    int y = 10;
    for (const Case& c : cases) {
        y += 5;
        const int s = Make(kDefHeavyTank, 1, 10, y);
        w.MapTiles(11, y).Terrain = c.terrain;
        w.MapTiles(11, y).GroundHeight = c.height;
        const Vector3 before = Pos(s);
        MoveEntityStep(w, s, 90, 16);
        EXPECT_EQ(E(s).Requests[kRequestPath], c.blocked) << c.what;
        // The tank stays in place exactly when the case is blocked.
        EXPECT_EQ(Pos(s) == before, c.blocked) << c.what;
        if (!c.blocked) {
            EXPECT_EQ(E(s).Z, c.height) << "climbs onto the higher ground";
        }
    }
}

TEST_F(MovementTest, DrivingUpAHighStepThrowsAPhysicalEntityUpAShellOnlyRises) {
    const int tank = Make(kDefHeavyTank, 1, 10, 10);
    w.MapTiles(11, 10).GroundHeight = 4;
    E(tank).CurrentSpeed = 2;
    MoveEntityStep(w, tank, 90, 16);
    EXPECT_EQ(E(tank).Z, 4);
    // Rise 4, weight 1 and speed 2 give 4 * (2 / 2) / 1 = 4.
    EXPECT_FLOAT_EQ(E(tank).VerticalSpeed, 4 * (2 / 2.0f) / 1) << "(4 - 0) / weight 1 > 2";

    w.MapTiles(11, 20).GroundHeight = 2;
    const int low = Make(kDefHeavyTank, 1, 10, 20);
    E(low).CurrentSpeed = 2;
    MoveEntityStep(w, low, 90, 16);
    EXPECT_EQ(E(low).Z, 2);
    // 2 / 1 > 2 is false, so there is no throw and VerticalSpeed stays 0.
    EXPECT_EQ(E(low).VerticalSpeed, 0) << "a rise of 2 per weight unit is not thrown";

    const int shell = Make(kDefHeavyShell, 1, 10, 30);
    w.MapTiles(11, 30).GroundHeight = 4;
    E(shell).CurrentSpeed = 6;
    MoveEntityStep(w, shell, 90, 16);
    EXPECT_EQ(E(shell).Z, 4);
    // The shell is lifted onto the ground but gets no throw, because throws apply only to physical
    // entities.
    EXPECT_EQ(E(shell).VerticalSpeed, 0);
}

TEST_F(MovementTest, AShellFliesOverOccupiedTilesWithoutFootprint) {
    // Side -1 is used for scenery such as trees.
    const int tree = Make(kDefPalmTree, -1, 11, 10);
    const int shell = Make(kDefHeavyShell, 1, 10, 10);
    MoveEntityStep(w, shell, 90, 16);
    EXPECT_EQ(E(shell).CellX, 11);
    // The shell takes neither a collision nor a footprint, so the tree stays the tile's occupant.
    EXPECT_EQ(w.MapTiles(11, 10).Occupant, tree);
}

// A mover on (10, 10) heading right into whatever stands on (11, 10).
class CollisionTest : public MovementTest {
protected:
    int mover = 0;
    void SetUp() override {
        mover = Make(kDefHeavyTank, 1, 10, 10);
        // A moving state lets the tests check that evading or pausing remembers it as the resume
        // state.
        E(mover).State = kStateMoving;
    }
    // Each Step tries to move the mover onto tile (11, 10).
    void Step() { MoveEntityStep(w, mover, 90, 16); }
};

TEST_F(CollisionTest, MeetingSceneryAMoreImportantObjectOrADrivingOneTheMoverEvades) {
    struct Case {
        const char* what;
        int def;
        bool otherDriving;
    } cases[] = {{"a tree", kDefPalmTree, false},
                 {"a more important base builder", kDefBaseBuilder, false},
                 {"a driving tank", kDefHeavyTank, true}};
    int y = 10;
    for (const Case& c : cases) {
        y += 5;
        const int m = Make(kDefHeavyTank, 1, 10, y);
        E(m).State = kStateMoving;
        const int other = Make(c.def, 1, 11, y);
        ASSERT_NE(other, 0) << c.what;
        E(other).Flags[flag::kWantsToDrive] = c.otherDriving;
        const Vector3 before = Pos(m);
        MoveEntityStep(w, m, 90, 16);
        EXPECT_EQ(Pos(m), before) << c.what;
        EXPECT_EQ(E(m).State, kStateEvading) << c.what;
        // Evading stores the state to return to.
        EXPECT_EQ(E(m).Params[param::kResumeState], kStateMoving) << c.what;
        EXPECT_TRUE(w.MapTiles(10, y).Occupied) << c.what;
        // The blocked mover's footprint is restored on its own tile.
        EXPECT_EQ(w.MapTiles(10, y).Occupant, m) << c.what;
    }
}

TEST_F(CollisionTest, AStandingEqualTankIsPushedInACrowdAndOnlyThere) {
    const int other = Make(kDefHeavyTank, 1, 11, 10);
    E(other).State = kStateIdle;
    // The other tank and three trees fill four of the mover's eight neighbour tiles, which is not
    // yet a crowd.
    for (int k : {Make(kDefPalmTree, -1, 9, 9), Make(kDefPalmTree, -1, 10, 9), Make(kDefPalmTree, -1, 9, 11)})
        ASSERT_NE(k, 0);
    Step();
    EXPECT_EQ(E(mover).State, kStateEvading) << "four occupied neighbours are not a crowd";

    E(mover).State = kStateMoving;
    // A fifth occupied neighbour makes 5 > 4, a crowd.
    ASSERT_NE(Make(kDefPalmTree, -1, 10, 11), 0);
    Step();
    EXPECT_EQ(E(mover).State, kStatePausing);
    EXPECT_EQ(E(mover).Params[param::kPauseFrames], 20);
    EXPECT_EQ(E(mover).Params[param::kResumeState], kStateMoving);
    EXPECT_EQ(E(other).State, kStateEvading) << "pushed away";
    EXPECT_EQ(E(other).Params[param::kResumeState], kStateIdle);
    // 50 pixels is about three 16-pixel tiles beyond the other's tile 11.
    EXPECT_GE(E(other).DestX, 13) << "about 50 pixels away from the mover";
}

}  // namespace
}  // namespace world
