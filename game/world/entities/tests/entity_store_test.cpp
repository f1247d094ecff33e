/*
 * Tests of the entity table kept in the world: how slots are handed out and reused, how the bound
 * on live slots follows them, and when a creation is refused. They also cover what a new tank
 * looks like and where it heads, and what destroying an entity releases and reports. Most tests
 * run on the EntityTest fixture, which gives a world `w`, `Make` and `E` helpers over it, and
 * recorders in `links` for sounds, effects, selection, kill counts, player changes and per-slot
 * updates. Each test asserts on those recorders and on the world's tiles and entity fields after
 * calling the store's functions directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/world/entities/entity_orders.h"
#include "game/world/map/map_generation.h"
#include "game/world/testing/entity_fixture.h"

namespace world {
namespace {

using ::testing::ElementsAre;

// Slot 0 is never handed out, so a returned 0 can mean a refused creation; a free slot is taken
// lowest first, and LastEntitySlot is the highest live slot, not a count.
TEST_F(EntityTest, SlotsStartAtOneAreReusedLowestFirstAndTheBoundFollowsTheHighestLiveSlot) {
    EXPECT_EQ(Make(kDefPalmTree, -1, 10, 10), 1);
    EXPECT_EQ(Make(kDefPalmTree, -1, 12, 10), 2);
    EXPECT_EQ(Make(kDefPalmTree, -1, 14, 10), 3);
    EXPECT_EQ(Make(kDefPalmTree, -1, 16, 10), 4);
    // Slot 0 stays dead even after four creations, which is what lets 0 stand for no entity.
    EXPECT_FALSE(E(0).Alive);
    EXPECT_EQ(w.Entities.LastEntitySlot, 4);

    DestroyEntity(w, 2);
    // Killing slot 2 of 1..4 leaves a hole; the bound only moves when the top slot dies.
    EXPECT_EQ(w.Entities.LastEntitySlot, 4) << "a hole in the middle keeps the bound";
    DestroyEntity(w, 3);
    DestroyEntity(w, 4);
    // With 2 and 3 already dead, destroying 4 walks the bound down past both to slot 1.
    EXPECT_EQ(w.Entities.LastEntitySlot, 1) << "the highest slot going drops past the dead ones";
    // Slots 2, 3 and 4 are free; the lowest, 2, is taken and the bound rises to it.
    EXPECT_EQ(Make(kDefPalmTree, -1, 20, 10), 2);
    EXPECT_EQ(w.Entities.LastEntitySlot, 2);

    DestroyEntity(w, 1);
    DestroyEntity(w, 2);
    // With every slot dead the bound is 0, so loops from 1 to the bound run no times.
    EXPECT_EQ(w.Entities.LastEntitySlot, 0);
}

// Fills every slot from 1 to kLastEntitySlot with shells, which are not physical and so can all
// share tile 5,5.
TEST_F(EntityTest, AFullTableRefusesTheThousandthAndAFreedSlotIsTakenAgain) {
    for (int k = 1; k <= kLastEntitySlot; ++k)
        ASSERT_EQ(CreateEntity(w, kDefHeavyShell, 1, 5, 5, 0, 0, 0), k);
    // A full table answers 0 for a shell and a tree alike.
    EXPECT_EQ(CreateEntity(w, kDefHeavyShell, 1, 5, 5, 0, 0, 0), 0);
    EXPECT_EQ(CreateEntity(w, kDefPalmTree, -1, 50, 50, 0, 0, 0), 0);
    // The refused tree must not leave its tile marked as taken.
    EXPECT_FALSE(w.MapTiles(50, 50).Occupied) << "a refused creation changes nothing";
    EXPECT_FALSE(E(0).Alive);
    EXPECT_EQ(w.Entities.LastEntitySlot, kLastEntitySlot);

    // Freeing a slot in the middle of a full table makes it the lowest free one, so the next
    // creation gets exactly 500 while the bound stays at the top.
    DestroyEntity(w, 500);
    EXPECT_EQ(CreateEntity(w, kDefPalmTree, -1, 50, 50, 0, 0, 0), 500);
}

// A tree on 30,30 makes that tile taken, so a second physical object there is refused.
TEST_F(EntityTest, APhysicalObjectOnATakenTileOrAnUnknownDefinitionIsRefused) {
    ASSERT_EQ(Make(kDefPalmTree, -1, 30, 30), 1);
    EXPECT_TRUE(w.MapTiles(30, 30).Occupied);
    EXPECT_EQ(Make(kDefHeavyTank, 1, 30, 30), 0);
    // Both kNoObjectDef and a number past kMaxObjectDefs are refused before anything else happens:
    // no slot, no sound.
    EXPECT_EQ(Make(kNoObjectDef, 1, 40, 40), 0);
    EXPECT_EQ(Make(kMaxObjectDefs + 1, 1, 40, 40), 0);
    EXPECT_EQ(w.Entities.LastEntitySlot, 1);
    EXPECT_TRUE(links.sounds.played.empty());
    // A shell is not physical, so it takes a slot on the tree's tile.
    EXPECT_EQ(Make(kDefHeavyShell, 1, 30, 30), 2) << "a shell is not physical";
}

// Sides 1 and 2 of a heavy tank get sprites 11 and 12 whatever the definition says; side 3 keeps
// the definition's sprite, set here to 40 to show it is read.
TEST_F(EntityTest, TanksOfTheTwoSidesTakeTheColouredSpritesOthersKeepTheirOwn) {
    w.ObjectDefs[kDefHeavyTank].Attributes[attribute::kSprite] = 40;
    struct Case {
        int def, side, sprite;
    } cases[] = {{kDefHeavyTank, 1, 11},   {kDefHeavyTank, 2, 12},   {kDefHeavyTank, 3, 40},
                 {kDefBaseBuilder, 1, 17}, {kDefBaseBuilder, 2, 17}, {kDefPalmTree, 1, 18}};
    // Each case moves five tiles to the right, starting at 15, so no two physical objects ask for
    // the same tile.
    int x = 10;
    for (const Case& c : cases) {
        const int s = Make(c.def, c.side, x += 5, 10);
        ASSERT_NE(s, 0);
        EXPECT_EQ(E(s).Sprite, c.sprite) << "def " << c.def << " side " << c.side;
    }
}

// A tank made on the built fixture map: its pixel position is its tile times 16 plus 7, the tile's
// centre, e.g. 20 becomes 327.
TEST_F(EntityTest, ANewTankStandsOnItsTileCentreAndSettlesOnTheNearestFreeTile) {
    const int s = CreateEntity(w, kDefHeavyTank, 1, 20, 30, 4, 90, 7);
    const Entity& e = E(s);
    EXPECT_TRUE(e.Alive);
    EXPECT_EQ(e.X, 20 * 16 + 7);
    EXPECT_EQ(e.Y, 30 * 16 + 7);
    EXPECT_EQ(e.Z, 4);
    EXPECT_EQ(e.CellX, 20);
    EXPECT_EQ(e.CellY, 30);
    // The new tank is already moving toward a neighbouring tile, not standing idle.
    EXPECT_EQ(e.State, kStateMoving);
    // Its own tile is its destination already, so the order takes the first tile of the ring
    // around it: a tank that stayed put would never go idle for the computer player or auto-engage.
    EXPECT_EQ(e.DestX, 19);
    EXPECT_EQ(e.DestY, 31);
    EXPECT_EQ(e.GoalX, 19);
    EXPECT_EQ(e.GoalY, 31);
    // Both hull and turret face the direction given at creation; the last argument becomes Dir2.
    EXPECT_EQ(e.Dir, 90);
    EXPECT_EQ(e.TopDir, 90);
    EXPECT_EQ(e.Dir2, 7);
    EXPECT_EQ(e.Params[param::kHealth], 100);
    EXPECT_EQ(e.Params[param::kReaimCountdown], 3);
    // The weapon comes from the definition: a heavy tank fires heavy shells.
    EXPECT_EQ(e.Params[param::kWeaponDef], kDefHeavyShell);
    EXPECT_EQ(e.TopSprite, 12);
    EXPECT_EQ(e.Frame, 1);
    EXPECT_EQ(e.TopFrameGroup, 1);
    EXPECT_TRUE(w.MapTiles(20, 30).Occupied);
    // The tile records the slot as its occupant, which is how the map finds the tank again.
    EXPECT_EQ(w.MapTiles(20, 30).Occupant, s);
    // Effect kind 3 is added ten times for one new tank.
    EXPECT_EQ(links.effects.CountOf(3), 10) << "dust around a new tank";
    EXPECT_THAT(links.sounds.played, ElementsAre(kTankSpawnSound));
}

// A grass map of 140 x 140 tiles with water on the tiles given.
void LayGrassMap(World& w, const std::vector<std::pair<int, int>>& water) {
    // Terrain is written for indices 0 through 140, one past the 140 given to SetMapSize.
    for (int x = 0; x <= 140; ++x) {
        for (int y = 0; y <= 140; ++y) w.MapTiles(x, y).Terrain = kTerrainGrass;
    }
    // Water tiles are laid after the grass so they overwrite it.
    for (auto [x, y] : water) w.MapTiles(x, y).Terrain = kTerrainWater;
    SetMapSize(w, 140, 140);
}

// The battle's set-up makes its tanks before there is a map; once the map stands each one must
// head where the same tank made on the built map heads. That one looks for its place before its
// footprint is on the tiles, so the footprint it has already stamped must not keep it off its own
// neighbours (a Base Builder covers the eight tiles around its own).
TEST(SetUpSettling, ATankMadeBeforeTheMapSettlesWhereOneMadeOnTheBuiltMapDoes) {
    // Each case gives where the entity is made, which tiles are water and the tile it must head
    // for once the map stands.
    struct Case {
        const char* name;
        int def, x, y;
        std::vector<std::pair<int, int>> water;
        int destX, destY;
    } cases[] = {
        {"heavy tank", kDefHeavyTank, 20, 30, {}, 19, 31},
        {"base builder", kDefBaseBuilder, 7, 7, {}, 6, 8},
        {"base builder beside water", kDefBaseBuilder, 7, 7, {{6, 8}, {6, 7}}, 6, 6},
        {"base builder in the corner", kDefBaseBuilder, 0, 0, {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The early world has no map yet, as during the battle's set-up: the entity is made on a
        // cleared map and holds its own tile.
        EntityWorld early;
        ClearMap(early.w);
        const int s = early.Make(c.def, 1, c.x, c.y);
        ASSERT_NE(s, 0);
        ASSERT_EQ(early.E(s).DestX, c.x) << "no map yet: it holds its own tile";
        LayGrassMap(early.w, c.water);
        // OnMapBuilt must re-settle the entity made before the map, with its own footprint already
        // stamped on the tiles.
        early.store.OnMapBuilt();

        // The late world makes the same entity on the finished map, giving the destination the
        // early one must match.
        EntityWorld late;
        ClearMap(late.w);
        LayGrassMap(late.w, c.water);
        const int t = late.Make(c.def, 1, c.x, c.y);
        ASSERT_NE(t, 0);

        EXPECT_EQ(early.E(s).DestX, late.E(t).DestX);
        EXPECT_EQ(early.E(s).DestY, late.E(t).DestY);
        EXPECT_EQ(late.E(t).DestX, c.destX);
        EXPECT_EQ(late.E(t).DestY, c.destY);
        EXPECT_EQ(early.E(s).State, kStateMoving);
        // Settling again after the map is built must not lift the early entity's footprint off its
        // tile.
        EXPECT_TRUE(early.w.MapTiles(c.x, c.y).Occupied) << "its footprint stays on the map";
        EXPECT_EQ(early.w.MapTiles(c.x, c.y).Occupant, s);
    }
}

// A destroyed entity keeps its old fields until its slot is taken again; creation must clear every
// field, not only the ones it sets.
TEST_F(EntityTest, AReusedSlotStartsFromAnEmptyRecord) {
    const int tank = Make(kDefHeavyTank, 1, 20, 20);
    E(tank).Flags[flag::kFiring] = true;
    E(tank).Requests[kRequestPath] = true;
    E(tank).Word = "apple";
    E(tank).VerticalSpeed = 3;
    DestroyEntity(w, tank);
    EXPECT_EQ(E(tank).Word, "apple") << "a destroyed entity keeps its fields";
    EXPECT_EQ(E(tank).X, 20 * 16 + 7);

    // The tank's slot is the lowest free one, so the shell lands in it.
    ASSERT_EQ(CreateEntity(w, kDefHeavyShell, 1, 40, 40, 0, 0, 0), tank);
    // A flag left over from the dead tank would make the new shell act as if firing.
    EXPECT_FALSE(E(tank).Flags[flag::kFiring]) << "a shell in a dead gunner's slot must not fire";
    EXPECT_FALSE(E(tank).Requests[kRequestPath]);
    EXPECT_EQ(E(tank).Word, "");
    EXPECT_EQ(E(tank).VerticalSpeed, 0);
}

// Destroying a tank frees its tile, plays its sound and effect, tells selection and counters, and
// releases every entity that targeted it; other targets are left alone.
TEST_F(EntityTest, DestroyingATankReleasesItsAttackersAndHasItsEffects) {
    const int victim = Make(kDefHeavyTank, 2, 50, 50);
    const int attacking = Make(kDefHeavyTank, 1, 40, 40);
    const int backingOff = Make(kDefHeavyTank, 1, 42, 40);
    const int evading = Make(kDefHeavyTank, 1, 44, 40);
    const int bystander = Make(kDefHeavyTank, 1, 46, 40);
    // Three tanks on victim, each in a different state, to check how each state is let go.
    for (int s : {attacking, backingOff, evading}) {
        E(s).Target = victim;
        E(s).Flags[flag::kFiring] = true;
    }
    E(attacking).State = kStateAttacking;
    E(backingOff).State = kStateBackingOff;
    E(evading).State = kStateEvading;
    E(evading).Params[param::kResumeState] = kStateAttacking;
    // Slot 77 is not the victim, so this tank's target must survive.
    E(bystander).Target = 77;
    // Creation already played sounds and added effects; clearing them leaves only what destruction
    // adds.
    links.sounds.played.clear();
    links.effects.added.clear();

    DestroyEntity(w, victim);

    EXPECT_FALSE(E(victim).Alive);
    EXPECT_FALSE(w.MapTiles(50, 50).Occupied);
    EXPECT_THAT(links.sounds.played, ElementsAre(kTankExplodeSound));
    EXPECT_EQ(links.effects.CountOf(4), 1) << "tanks burn";
    EXPECT_THAT(links.selection.removed, ElementsAre(victim));
    EXPECT_THAT(links.counters.kills, ElementsAre(victim));
    for (int s : {attacking, backingOff, evading}) {
        EXPECT_EQ(E(s).Target, kNoTarget);
        EXPECT_FALSE(E(s).Flags[flag::kFiring]);
    }
    EXPECT_EQ(E(attacking).State, kStateIdle);
    // An attacker whose target dies goes idle and aims at its own cell.
    EXPECT_EQ(E(attacking).TargetX, E(attacking).CellX);
    EXPECT_EQ(E(backingOff).State, kStateIdle);
    EXPECT_EQ(E(evading).State, kStateEvading);
    // An evading tank keeps evading, but its state to return to changes from attacking to idle.
    EXPECT_EQ(E(evading).Params[param::kResumeState], kStateIdle);
    EXPECT_EQ(E(bystander).Target, 77);

    // Destroying a slot that is already dead reports nothing again.
    DestroyEntity(w, victim);
    EXPECT_EQ(links.counters.kills.size(), 1u) << "a second destruction of the same entity counts nothing";
}

// A shell's death adds one effect of kind 1 and counts no kill; a unit builder's creation and
// death both tell its player, side 2.
TEST_F(EntityTest, ShellsAreNotCountedAndBuildersTellTheirPlayer) {
    const int shell = Make(kDefHeavyShell, 1, 10, 10);
    const int builder = Make(kDefUnitBuilder, 2, 30, 30);
    EXPECT_THAT(links.players.changed, ElementsAre(2));
    DestroyEntity(w, shell);
    EXPECT_TRUE(links.counters.kills.empty());
    EXPECT_EQ(links.effects.CountOf(1), 1) << "the shell's explosion picture";
    DestroyEntity(w, builder);
    EXPECT_THAT(links.players.changed, ElementsAre(2, 2));
    EXPECT_THAT(links.counters.kills, ElementsAre(builder));
    EXPECT_FALSE(w.MapTiles(30, 30).Occupied) << "the imprint is freed";
}

// EntityIs answers from the entity's definition and state; a kind outside the known ones, or a
// slot outside 1 to the table end, answers false.
TEST_F(EntityTest, EntityIsAnswersEachKindFromTheDefinition) {
    const int tank = Make(kDefHeavyTank, 1, 10, 10);
    const int enemy = Make(kDefHeavyTank, 2, 20, 10);
    const int tree = Make(kDefPalmTree, -1, 30, 10);
    const int gun = Make(kDefLaserGun, 1, 40, 10);
    struct Case {
        int slot, kind;
        bool expected;
    } cases[] = {
        {tank, kIsAlive, true},
        {tank, kIsMobile, true},
        {tank, kIsMobileToo, true},
        {tank, kIsSelectable, true},
        {tank, kIsShooter, true},
        {tank, kIsPhysical, true},
        {tank, kIsOwnSelectable, true},
        {enemy, kIsOwnSelectable, false},
        {tank, kIsHittable, true},
        {tank, kHasSprite, true},
        {tree, kIsMobile, false},
        {tree, kIsPhysical, true},
        {tree, kIsHittable, false},
        {gun, kIsMobile, false},
        {gun, kIsShooter, false},
        {tank, 0, false},
        {tank, 10, false},
        {0, kIsAlive, false},
        {-1, kIsAlive, false},
        {1000, kIsAlive, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntityIs(w, c.slot, c.kind), c.expected) << "slot " << c.slot << " kind " << c.kind;
    // Clearing the definition's sprite changes the answer for an entity already made, so the
    // sprite test reads the definition at each call.
    w.ObjectDefs[kDefPalmTree].Attributes[attribute::kSprite] = kNoSprite;
    EXPECT_FALSE(EntityIs(w, tree, kHasSprite));
    DestroyEntity(w, tank);
    EXPECT_FALSE(EntityIs(w, tank, kIsAlive));
}

// UpdateEntities skips slots marked NoUpdate and dead slots, and reads its bound once before the
// loop.
TEST_F(EntityTest, UpdateFixesItsBoundAndSkipsTheDeadAndTheDying) {
    Make(kDefPalmTree, -1, 10, 10);
    Make(kDefPalmTree, -1, 12, 10);
    Make(kDefPalmTree, -1, 14, 10);
    // Slot 2 stays alive but is marked not to be updated.
    E(2).NoUpdate = true;
    DestroyEntity(w, 3);
    // Slot 3 was freed just above and is the lowest free slot.
    Make(kDefPalmTree, -1, 16, 10);  // takes slot 3 again
    // While slot 1 is updated a new tree appears in slot 4, above the bound the loop started with.
    links.behaviour.onUpdate = [](World& world, int slot) {
        if (slot == 1)
            CreateEntity(world, kDefPalmTree, -1, 60, 60, 0, 0, 0);
    };
    UpdateEntities(w);
    // Slot 4, made during this pass, is updated only from the next call.
    EXPECT_THAT(links.behaviour.updated, ElementsAre(1, 3)) << "slot 4, made during the loop, waits";
    links.behaviour.updated.clear();
    UpdateEntities(w);
    EXPECT_THAT(links.behaviour.updated, ElementsAre(1, 3, 4));
}

// FindTargetTank picks among other sides' live tanks: a side-1 seeker only within its sight
// radius, a side-2 seeker at any distance, the highest slot when several qualify.
TEST_F(EntityTest, FindTargetTankBySide) {
    const int mine = Make(kDefHeavyTank, 1, 10, 10);
    const int theirs = Make(kDefHeavyTank, 2, 100, 100);
    EXPECT_EQ(FindTargetTank(w, mine), std::nullopt) << "farther than the candidate's sight radius";
    // Tile 14 against tile 10 on the same row: 4 tiles of 16 pixels, 64 pixels.
    const int near = Make(kDefHeavyTank, 2, 14, 10);  // 64 pixels away
    const int far = Make(kDefHeavyTank, 2, 120, 120);
    EXPECT_EQ(FindTargetTank(w, mine), near);
    EXPECT_EQ(FindTargetTank(w, theirs), mine) << "side 2 looks at any distance";
    const int mine2 = Make(kDefHeavyTank, 1, 130, 10);
    // far is side 2; both mine and mine2 are side 1 and in reach, and mine2 has the higher slot.
    EXPECT_EQ(FindTargetTank(w, far), mine2) << "the highest slot wins";
    Make(kDefUnitBuilder, 1, 60, 60);
    // The unit builder takes a higher slot but is no tank, so it is never the answer.
    EXPECT_EQ(FindTargetTank(w, far), mine2) << "only tanks";
    const int other = Make(kDefHeavyTank, 3, 70, 70);
    EXPECT_EQ(FindTargetTank(w, other), std::nullopt);
    // Side 3 counts as an enemy for side 2, and its higher slot beats mine2.
    EXPECT_EQ(FindTargetTank(w, far), other) << "any side but its own";
    DestroyEntity(w, other);
    DestroyEntity(w, mine2);
    // With the two higher tanks gone, the lowest side-1 tank is left.
    EXPECT_EQ(FindTargetTank(w, far), mine);
}

// ClearEntities empties dead slots above the bound too: slot 2 is dead and above bound 1, yet its
// Word is cleared.
TEST_F(EntityTest, ClearEntitiesEmptiesEverySlot) {
    Make(kDefHeavyTank, 1, 10, 10);
    Make(kDefHeavyTank, 1, 20, 10);
    E(2).Word = "pear";
    DestroyEntity(w, 2);
    ClearEntities(w);
    EXPECT_EQ(w.Entities.LastEntitySlot, 0);
    EXPECT_FALSE(E(1).Alive);
    EXPECT_EQ(E(1).Def, 0);
    EXPECT_EQ(E(2).Word, "") << "also a dead slot above the bound";
}

// A generated map's scenery goes through CreateEntity: trees and boulders with side -1, each
// alive, each on a taken tile, filling slots 1 to the bound with no gaps.
TEST_F(EntityTest, MapGenerationMakesRealSceneryThroughTheStore) {
    MapArgs args = kNewGameMapArgs;
    GenerateRandomMap(w, args);
    int trees = 0;
    int rocks = 0;
    for (int s = 1; s <= w.Entities.LastEntitySlot; ++s) {
        const Entity& e = E(s);
        ASSERT_TRUE(e.Alive);
        EXPECT_EQ(e.Side, -1);
        trees += e.Def == kDefPalmTree;
        rocks += e.Def == kDefBoulder;
        EXPECT_TRUE(w.MapTiles(int(e.CellX), int(e.CellY)).Occupied);
    }
    EXPECT_GT(trees, 0);
    EXPECT_GT(rocks, 0);
    // Trees and rocks together fill every slot up to the bound, so generation makes nothing else.
    EXPECT_EQ(trees + rocks, w.Entities.LastEntitySlot);
}

// A destination counts only while its entity lives, and the x, y order matters: 30,40 is not
// 40,30.
TEST_F(EntityTest, LiveDestinationsAreThoseOfLiveEntities) {
    const int tank = Make(kDefHeavyTank, 1, 10, 10);
    MoveEntityTo(w, tank, 30, 40);
    EXPECT_TRUE(store.IsLiveEntityDestination(30, 40));
    EXPECT_FALSE(store.IsLiveEntityDestination(40, 30));
    DestroyEntity(w, tank);
    EXPECT_FALSE(store.IsLiveEntityDestination(30, 40));
}

}  // namespace
}  // namespace world
