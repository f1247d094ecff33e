/*
 * Drives the order and action functions on a test world that starts with one side-1 heavy tank at
 * tile (20, 20), then adds enemy tanks, guns and trees and checks the states, targets,
 * destinations and footprints each call leaves. Cases cover the choice between moving and
 * attacking at a clicked point, the shooting band, pushes and evasion, firing with every slot
 * full, animation and deploying. Picture sizes for the enemy sprite are set per test through the
 * asset table, because whether a click hits a tank's picture decides the attack target.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/entities/entity_actions.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/testing/entity_fixture.h"

namespace world {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;

// The sprite sides 2 tanks draw with, per SpriteFor.
constexpr int kEnemySprite = 12;

// A pixel 7 into the 16-pixel tile: tile 30 gives 487, tile 50 gives 807.
double Pixel(int tile) {
    return tile * 16 + 7;
}

class OrderTest : public EntityTest {
protected:
    // Made in the fixture, so every test starts with this attacker on (20, 20).
    OrderTest() { tank = Make(kDefHeavyTank, 1, 20, 20); }
    // Enemy tanks are drawn from 15 pixels left of and above their position.
    void EnemyPictureSize(int side) { assets.frames[{kEnemySprite, 1, 1}] = {side, side, 1}; }
    int tank = 0;
};

TEST_F(OrderTest, CommandAtAPointMovesOrAttacksByWhatIsThere) {
    EnemyPictureSize(10);  // clear of its own tile
    const int enemy = Make(kDefHeavyTank, 2, 30, 30);

    CommandEntityAt(w, tank, -30, -5, 0);
    EXPECT_EQ(E(tank).State, kStateMoving) << "left of and above the map is tile 0";
    EXPECT_EQ(E(tank).DestX, 0);
    EXPECT_EQ(E(tank).DestY, 0);

    CommandEntityAt(w, tank, Pixel(30) + 5, Pixel(30) + 5, 0);  // beside the picture, on the enemy's tile
    EXPECT_EQ(E(tank).State, kStateAttacking);
    EXPECT_EQ(E(tank).Target, enemy);

    // The same point as the attack above, but mode kOrderMove skips the target choice.
    CommandEntityAt(w, tank, Pixel(30) + 5, Pixel(30) + 5, kOrderMove);
    EXPECT_EQ(E(tank).State, kStateMoving) << "a move order onto an enemy's tile still moves";
    EXPECT_EQ(E(tank).DestX, 29) << "to the nearest free tile that is nobody's destination";
    EXPECT_EQ(E(tank).DestY, 30) << "the enemy settles on (29, 31)";

    // An empty point under an attack order targets the ground there.
    CommandEntityAt(w, tank, Pixel(25), Pixel(25), kOrderAttack);
    EXPECT_EQ(E(tank).State, kStateAttacking);
    EXPECT_EQ(E(tank).Target, kGroundTarget);
    EXPECT_EQ(E(tank).TargetX, 25);

    const Entity before = E(tank);
    // 141 * 16 = 2256 pixels lies right of the map, so the order is refused and the tank's fields
    // are compared with a copy taken before it.
    CommandEntityAt(w, tank, 141 * 16, Pixel(25), 0);
    EXPECT_EQ(E(tank).TargetX, before.TargetX) << "right of the map is refused";
    EXPECT_TRUE(w.MapTiles(20, 20).Occupied) << "and the footprint is back in place";
    EXPECT_EQ(w.MapTiles(20, 20).Occupant, tank);
}

TEST_F(OrderTest, AClickOnEnemyPicturesAttacksTheHighestSlotWhateverStandsOnTheTile) {
    // Pictures 30 pixels wide overlap neighbouring tanks, so one click can hit two.
    EnemyPictureSize(30);
    const int lower = Make(kDefHeavyTank, 2, 50, 50);
    const int higher = Make(kDefHeavyTank, 2, 51, 50);
    Make(kDefPalmTree, -1, 52, 50);

    CommandEntityAt(w, tank, Pixel(50) + 8, Pixel(50), 0);  // on both pictures
    EXPECT_EQ(E(tank).State, kStateAttacking);
    EXPECT_EQ(E(tank).Target, higher);

    // 797 is left of the higher tank's picture but on the lower one's.
    CommandEntityAt(w, tank, Pixel(50) - 10, Pixel(50), 0);  // on the lower one only
    EXPECT_EQ(E(tank).Target, lower);

    // 826 stands on the tree's tile (832 and up is tile 52) yet hits the higher tank's picture,
    // which wins over a tile with no enemy.
    CommandEntityAt(w, tank, Pixel(52) - 6, Pixel(50), 0);  // the tree's tile, the higher tank's picture
    EXPECT_EQ(E(tank).Target, higher);

    CommandEntityAt(w, tank, Pixel(50) + 8, Pixel(50), kOrderMove);
    EXPECT_EQ(E(tank).State, kStateMoving) << "mode 2 moves after the picture hit";
}

TEST_F(OrderTest, TheLaserGunIgnoresMoveAndAttackOrders) {
    const int gun = Make(kDefLaserGun, 1, 60, 60);
    // Three orders in a row, by point, by enemy tile and as an attack, must all leave the gun as
    // it was.
    const int enemy = Make(kDefHeavyTank, 2, 70, 60);
    const Entity before = E(gun);
    CommandEntityAt(w, gun, Pixel(65), Pixel(65), 0);
    CommandEntityAt(w, gun, Pixel(70), Pixel(60), 0);
    CommandEntityAt(w, gun, Pixel(65), Pixel(65), kOrderAttack);
    EXPECT_EQ(E(gun).State, before.State);
    EXPECT_EQ(E(gun).Target, before.Target);
    EXPECT_EQ(E(gun).DestX, before.DestX);
    EXPECT_NE(E(gun).Target, enemy);
    EXPECT_EQ(w.MapTiles(60, 60).Occupant, gun);
}

// Each case puts one enemy in column 20 at the given row and checks where the attacker is sent.
// The expected rows follow from pixels over 16: row 40 closes in to 91 pixels, 40 - 91/16 = 34.3,
// row 34; row 23 backs off to 86, 23 - 86/16 = 17.6, row 18; ground row 27 closes to 75, 27 -
// 75/16 = 22.3, row 22.
TEST_F(OrderTest, AttackKeepsToTheShootingBandMeasuredFromTheTargetsEdge) {
    // Heavy tank: shooting radius 100, minimum 50, size 1 (16 pixels); the band's middle is 75.
    struct Case {
        int targetTileY;
        bool ground;
        int state;
        float destY;  // the attacker's destination row; -1: no new destination
    } cases[] = {
        {25, false, kStateAttacking, -1},   // 80 - 16 = 64: within the band
        {23, false, kStateBackingOff, 18},  // 48 - 16 = 32: backs off to 16 + 50 + 20 from the target
        {40, false, kStateAttacking, 34},   // 320 - 16: closes in to 16 + 75 from the target
        {26, true, kStateAttacking, -1},    // ground 96: within the band
        {27, true, kStateAttacking, 22},    // ground 112: closes in to 75, no size
    };
    for (const Case& c : cases) {
        World& world = w;
        // Reset to -1 so a case that sets no destination shows -1.
        E(tank).DestX = E(tank).DestY = -1;
        int target = kGroundTarget;
        if (!c.ground)
            target = Make(kDefHeavyTank, 2, 20, c.targetTileY);
        AttackEntity(world, tank, target, 20, static_cast<float>(c.targetTileY));
        EXPECT_EQ(E(tank).State, c.state) << "row " << c.targetTileY;
        EXPECT_EQ(E(tank).Target, target);
        EXPECT_EQ(E(tank).Speed, 0);
        EXPECT_EQ(E(tank).DestX, c.destY < 0 ? -1 : 20) << "row " << c.targetTileY;
        EXPECT_EQ(E(tank).DestY, c.destY) << "row " << c.targetTileY;
        // Destroyed so the next case's search finds only its own enemy.
        if (!c.ground)
            DestroyEntity(world, target);
    }
}

TEST_F(OrderTest, AttackWithoutATargetTakesTheTankTheSearchFinds) {
    // Two tiles (32 pixels) away, inside the sight radius side 1 needs.
    const int enemy = Make(kDefHeavyTank, 2, 22, 20);
    AttackEntity(w, tank, kNoTarget, 0, 0);
    EXPECT_EQ(E(tank).Target, enemy);
    DestroyEntity(w, enemy);
    // With no enemy left, the search finds nothing and the target becomes 0.
    AttackEntity(w, tank, kNoTarget, 0, 0);
    EXPECT_EQ(E(tank).Target, 0);
}

TEST_F(OrderTest, APushStraightAlongTheHeadingTurnsFifteenDegreesAside) {
    // The other tank stands straight below, along the pushed tank's heading, the case the test
    // name covers.
    const int other = Make(kDefHeavyTank, 1, 60, 61);
    const int pushed = Make(kDefHeavyTank, 1, 60, 60);
    E(pushed).Dir = 360;
    E(pushed).State = kStateAttacking;
    PushEntityAway(w, pushed, other, 50);
    EXPECT_EQ(E(pushed).State, kStateEvading);
    EXPECT_EQ(E(pushed).Params[param::kResumeState], kStateAttacking);
    EXPECT_EQ(E(pushed).Params[param::kResumeX], 60);
    EXPECT_EQ(E(pushed).Params[param::kResumeY], 60);
    EXPECT_THAT(E(pushed).DestX, AnyOf(59.0f, 61.0f)) << "straight up would stay in column 60";
    // 50 pixels is about three rows up from row 60.
    EXPECT_EQ(E(pushed).DestY, 57);
}

TEST_F(OrderTest, SmallOrdersSetTheirStates) {
    E(tank).State = kStateAttacking;
    PauseEntity(w, tank, 20);
    EXPECT_EQ(E(tank).State, kStatePausing);
    EXPECT_EQ(E(tank).Params[param::kResumeState], kStateAttacking);
    EXPECT_EQ(E(tank).Params[param::kPauseFrames], 20);

    // All ten flags are set so the idle order can be seen to leave Flags[0] and clear 1..9.
    E(tank).Flags = {true, true, true, true, true, true, true, true, true, true};
    SetEntityIdle(w, tank);
    EXPECT_EQ(E(tank).State, kStateIdle);
    EXPECT_TRUE(E(tank).Flags[0]);
    EXPECT_FALSE(E(tank).Flags[9]);
    EXPECT_EQ(E(tank).Target, kNoTarget);
    EXPECT_EQ(E(tank).TargetY, 20);

    // FindPath returns an empty path, so the tank has nothing to follow (last waypoint 0).
    FollowPathTo(w, tank, 40, 40);
    EXPECT_EQ(E(tank).State, kStateFollowingPath);
    EXPECT_EQ(E(tank).Params[param::kResumeState], kStateIdle);
    EXPECT_EQ(E(tank).WaypointIndex, 1);
    EXPECT_EQ(E(tank).Path.LastWaypoint, 0);

    const float dir = static_cast<float>(E(tank).Dir);
    EvadeAround(w, tank);
    EXPECT_EQ(E(tank).State, kStateEvading);
    EXPECT_EQ(E(tank).Params[param::kResumeState], kStateFollowingPath);
    EXPECT_NEAR(E(tank).Dir, dir + 22, 5) << "then facing the evasion point";

    BeginBuild(w, tank, kDefBase);
    EXPECT_TRUE(E(tank).Flags[flag::kBuilding]);
    EXPECT_EQ(E(tank).Params[param::kBuildType], kDefBase);
    EXPECT_EQ(E(tank).FrameGroup, 3);
}

TEST_F(OrderTest, AHeavyTankFiresFromItsTurretMuzzle) {
    E(tank).TopDir = 180;
    // A charge of -1 shows the shot resets it to 0.
    E(tank).Params[param::kWeaponCharge] = -1;
    links.sounds.played.clear();
    const int shot = FireWeapon(w, tank, 20, 30, 0, 77);
    ASSERT_NE(shot, 0);
    const Entity& t = E(tank);
    const Entity& s = E(shot);
    EXPECT_THAT(links.sounds.played, ElementsAre(kTankFireSound));
    EXPECT_EQ(t.TopFrameGroup, 2);
    EXPECT_EQ(t.FrameGroup, 1);
    EXPECT_EQ(t.Params[param::kWeaponCharge], 0);
    EXPECT_EQ(s.Def, kDefHeavyShell);
    // The tolerance is the sideways drift of a 15-pixel muzzle turned 4.5 degrees.
    EXPECT_NEAR(s.X, t.X, 15 * std::sin(4.5 * 3.14159 / 180)) << "scatter of at most 4 degrees";
    EXPECT_NEAR(s.Y, t.Y + 15, 0.1);
    EXPECT_EQ(s.Z, 0.5f);
    EXPECT_EQ(s.Dir, 180);
    EXPECT_EQ(s.Target, 77);
    EXPECT_EQ(s.TargetY, 30);
    EXPECT_EQ(s.DestY, 30);
    EXPECT_EQ(s.Params[param::kShotLife], 80) << "160 pixels at the tank's speed of 2";
}

TEST_F(OrderTest, NoShotLeavesWhenEverySlotIsTaken) {
    // Shells are made until CreateEntity returns 0, so afterwards every slot is in use.
    while (CreateEntity(w, kDefHeavyShell, 1, 5, 5, 0, 0, 0) != 0) {
    }
    const Entity zero = E(0);
    EXPECT_EQ(FireWeapon(w, tank, 20, 30, 0, 0), 0);
    EXPECT_EQ(E(0).Def, zero.Def);
    EXPECT_EQ(E(0).Target, zero.Target);
    EXPECT_FALSE(E(0).Alive);
    EXPECT_EQ(E(tank).Params[param::kWeaponCharge], 0) << "the weapon charges again";
}

TEST_F(OrderTest, AnimationAdvancesByFrameDurationsAndLeavesAGroupThatDoesNotRepeat) {
    // The turret's group 2 has one frame and is not marked repeating, so it ends and the top
    // sprite falls back to group 1.
    assets.frameCounts[{kEnemySprite, 2}] = 1;
    assets.frames[{kEnemySprite, 2, 1}] = {30, 30, 1};
    E(tank).TopFrameGroup = 2;
    E(tank).TopFrame = 1;
    AnimateEntity(w, tank);
    EXPECT_EQ(E(tank).TopFrameGroup, 2);
    AnimateEntity(w, tank);
    EXPECT_EQ(E(tank).TopFrameGroup, 1) << "a turret animates only its top sprite";
    EXPECT_EQ(E(tank).TopFrame, 1);
    EXPECT_EQ(E(tank).FrameTick, 0);

    const int shell = Make(kDefHeavyShell, 1, 5, 5);
    const int sprite = E(shell).Sprite;
    // Two frames in a repeating group, so the frame alternates and the group stays.
    assets.frameCounts[{sprite, 2}] = 2;
    assets.repeatingGroups.insert({sprite, 2});
    E(shell).FrameGroup = 2;
    int frames[4];
    for (int& f : frames) {
        AnimateEntity(w, shell);
        f = E(shell).Frame;
    }
    EXPECT_THAT(frames, ElementsAre(2, 1, 2, 1)) << "frames of no duration last one tick";
    EXPECT_EQ(E(shell).FrameGroup, 2);
}

TEST_F(OrderTest, DeployReplacesTheBuilderByItsBase) {
    const int builder = Make(kDefBaseBuilder, 1, 60, 60);
    links.counters.kills.clear();
    // Deploying counts the builder as a kill but keeps its slot alive with the base's definition
    // on the same tile.
    DeployEntity(w, builder);
    EXPECT_THAT(links.counters.kills, ElementsAre(builder));
    EXPECT_TRUE(E(builder).Alive);
    EXPECT_EQ(E(builder).Def, kDefBase);
    EXPECT_EQ(E(builder).CellX, 60);
    EXPECT_EQ(E(builder).CellY, 60);

    DeployEntity(w, tank);
    EXPECT_TRUE(E(tank).Alive) << "a tank has no deploy object";
    EXPECT_EQ(E(tank).Def, kDefHeavyTank);
}

}  // namespace
}  // namespace world
