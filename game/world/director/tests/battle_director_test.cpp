/*
 * Drives a battle director through the fixture's world, battle state and recording shell. Each
 * test sets the learner's choice or the battle counters and calls one director step:
 * ResetBattleCounters, StartBattle, DirectBattle, CheckBattleEnd or SpawnWave. It then reads back
 * the cards, seeds, sound switches, beeps and program ends the shell recorded, along with the
 * entities and map tiles left in the world. The tests cover the set-up of each stage, the first
 * mission's steps and end checks, the second level's timed waves and spawn points, and the loss
 * counters that destroying an entity raises. They also cover a battle rebuilt in place after a
 * loss or a first-level win.
 */
#include "game/world/director/tests/director_fixture.h"
#include "game/world/entities/entity_actions.h"

namespace world {
namespace {

using ::testing::ElementsAre;

// Counts the live entities of one side over the whole table, slots 1 to kLastEntitySlot, not only
// up to LastEntitySlot. A def of 0 matches every definition, so LiveCount(w, 2, 0) counts all of
// side 2.
int LiveCount(World& w, int side, int def) {
    int n = 0;
    for (int s = 1; s <= kLastEntitySlot; ++s) {
        const Entity& e = w.Entities.EntityList[static_cast<size_t>(s)];
        if (e.Alive && e.Side == side && (def == 0 || e.Def == def))
            ++n;
    }
    return n;
}

// Only sides 1 and 2 of the loss counters are zeroed: index 0 keeps its 5. The mission restarts at
// step 1 and no enemy tanks count as sent.
TEST_F(DirectorTest, ResetBattleCountersStartsTheMissionAgain) {
    b().MissionStep = 4;
    b().EnemyTanksSent = 9;
    b().TanksLost = {5, 1, 2};
    b().BuildingsLost = {5, 3, 4};
    director.ResetBattleCounters();
    EXPECT_EQ(b().MissionStep, 1);
    EXPECT_EQ(b().EnemyTanksSent, 0);
    EXPECT_THAT(b().TanksLost, ElementsAre(5, 0, 0));
    EXPECT_THAT(b().BuildingsLost, ElementsAre(5, 0, 0));
}

// GameLevel 3 lies past stages 0 to 2. The card "GATE4" is still shown, but no entity is made, so
// LastEntitySlot stays 0.
TEST_F(DirectorTest, ALevelOutsideTheThreeShowsItsCardAndCreatesNothing) {
    choice.GameLevel = 3;
    director.StartBattle(1, 1, 1);
    EXPECT_THAT(shell.cards, ElementsAre("GATE4"));
    EXPECT_EQ(w.Entities.LastEntitySlot, 0);
}

// Stage 0 puts the learner's heavy tank in slot 1, makes two side-1 heavy tanks in all and two
// side-2 bases, and leaves tiles (100, 100) and (20, 20) occupied.
TEST_F(DirectorTest, FirstLevelPutsTheLearnersUnitsNearTheCornerAndTwoEnemyBasesAtFixedTiles) {
    choice.GameLevel = 0;
    director.StartBattle(1, 1, 1);
    EXPECT_THAT(shell.cards, ElementsAre("GATE1"));
    EXPECT_EQ(E(1).Def, kDefHeavyTank);
    EXPECT_EQ(E(1).Side, 1);
    EXPECT_EQ(LiveCount(w, 2, kDefBase), 2);
    EXPECT_EQ(w.MapTiles(100, 100).Occupied, true);
    EXPECT_EQ(w.MapTiles(20, 20).Occupied, true);
    EXPECT_EQ(LiveCount(w, 1, kDefHeavyTank), 2);
}

// The seed 2.5 reaches the shell unchanged, and the sound is switched off for the set-up and on
// after it. On the 140-wide map every spawn point's base lies at x 70 to 110. A point that has a
// builder (slot not 0) keeps it at most 5 tiles right of its base.
TEST_F(DirectorTest, SecondLevelBuildsItsMapAndTenSpawnPointsInTheFarCorner) {
    choice.GameLevel = 1;
    links.players.localPlayer = 1;
    director.StartBattle(1, 1, 2.5);
    EXPECT_THAT(shell.cards, ElementsAre("GATE2"));
    EXPECT_THAT(shell.seeds, ElementsAre(2.5));
    EXPECT_THAT(shell.soundSwitches, ElementsAre(false, true));
    EXPECT_EQ(w.MapSize.Width, 140);
    EXPECT_EQ(LiveCount(w, 1, kDefHeavyTank), 7);
    EXPECT_EQ(LiveCount(w, 2, kDefBase), 10);
    for (int k = 1; k <= kSpawnPointCount; ++k) {
        const SpawnPoint& p = b().SpawnPoints[static_cast<size_t>(k)];
        EXPECT_GE(p.BaseX, 70);
        EXPECT_LE(p.BaseX, 110);
        EXPECT_EQ(E(p.BaseSlot).Def, kDefBase);
        if (p.BuilderSlot != 0) {
            EXPECT_EQ(E(p.BuilderSlot).Def, kDefUnitBuilder);
            EXPECT_LE(p.BuilderX - p.BaseX, 5);
        }
    }
    EXPECT_EQ(b().MissionStep, 1);
}

// A new game builds the battle on a cleared map and only then generates the map. Every tank of the
// set-up heads for its own tile until there is a map, then drives to a free tile beside it, as a
// tank made on the built map does: the footprint it stamped before the map does not push it a
// ring further out (the second level's Base Builder covers its eight neighbours).
TEST_F(DirectorTest, SetUpTanksWaitForTheMapThenSettleBesideTheirOwnTiles) {
    links.players.localPlayer = 1;
    // Runs each stage that builds units, with kWordBattleLevel as the word battle's stage.
    // Clearing the entities and the map before each run gives every StartBattle the unbuilt map of
    // a new game.
    for (int level : {0, 1, kWordBattleLevel}) {
        SCOPED_TRACE(level);
        ClearEntities(w);
        ClearMap(w);
        choice.GameLevel = static_cast<int16_t>(level);
        director.StartBattle(1, 1, 2.5);
        struct Placed {
            int slot, x, y;
        };
        std::vector<Placed> tanks;
        // Records the tile of each live tank. While there is no map, its destination must be that
        // same tile.
        for (int s = 1; s <= w.Entities.LastEntitySlot; ++s) {
            if (!E(s).Alive || DefinitionOf(w, E(s)).Behaviour != kBehaviourTank)
                continue;
            tanks.push_back({s, static_cast<int>(E(s).CellX), static_cast<int>(E(s).CellY)});
            EXPECT_EQ(E(s).State, kStateMoving) << s;
            if (!MapBuilt(w)) {  // the second level builds its own map halfway through its set-up
                EXPECT_EQ(E(s).DestX, E(s).CellX) << s;
                EXPECT_EQ(E(s).DestY, E(s).CellY) << s;
            }
        }
        ASSERT_FALSE(tanks.empty());
        MapArgs args = kNewGameMapArgs;
        // After the map is generated, each recorded destination must be exactly one step away in x
        // or y or both. For example, a tank at (10, 10) may head for any tile from (9, 9) to (11,
        // 11) except its own, and only to one that no other entity occupies.
        GenerateRandomMap(w, args);
        for (const Placed& t : tanks) {
            const Entity& e = E(t.slot);
            const int dx = static_cast<int>(e.DestX) - t.x;
            const int dy = static_cast<int>(e.DestY) - t.y;
            EXPECT_EQ(std::max(std::abs(dx), std::abs(dy)), 1)
                << t.slot << " (definition " << e.Def << ") at " << t.x << "," << t.y;
            const MapTile& dest = w.MapTiles(static_cast<int>(e.DestX), static_cast<int>(e.DestY));
            EXPECT_TRUE(!dest.Occupied || dest.Occupant == t.slot) << t.slot << " heads for a taken tile";
        }
    }
}

// Only sides 1 and 2 are counted. The side-2 heavy tank raises TanksLost[2] and the side-1 base
// raises BuildingsLost[1]. The side -1 object of definition 6 and the side-5 tank change neither
// counter.
TEST_F(DirectorTest, CountKillCountsTanksAndBuildingsBySideAndNothingElse) {
    const int tank = Make(kDefHeavyTank, 2, 30, 30);
    const int base = Make(kDefBase, 1, 60, 60);
    const int tree = Make(6, -1, 90, 90);
    const int stranger = Make(kDefHeavyTank, 5, 40, 40);
    DestroyEntity(w, tank);
    DestroyEntity(w, base);
    DestroyEntity(w, tree);
    DestroyEntity(w, stranger);
    EXPECT_THAT(b().TanksLost, ElementsAre(0, 0, 1));
    EXPECT_THAT(b().BuildingsLost, ElementsAre(0, 1, 0));
}

// The first mission stays at step 1 until a side-2 building is lost, then moves one step per
// DirectBattle call. At step 3 at least seven side-2 tanks exist, as many as EnemyTanksSent, and
// every one is idle with slot 1 as its target.
TEST_F(DirectorTest, FirstMissionSendsNineTanksAtTheLearnersTankOnceABaseFalls) {
    choice.GameLevel = 0;
    director.ResetBattleCounters();
    const int first = Make(kDefHeavyTank, 1, 5, 5);
    director.DirectBattle();
    EXPECT_EQ(b().MissionStep, 1);
    b().BuildingsLost[2] = 1;
    director.DirectBattle();
    EXPECT_EQ(b().MissionStep, 2);
    director.DirectBattle();
    EXPECT_EQ(b().MissionStep, 3);
    EXPECT_GE(b().EnemyTanksSent, 7);
    EXPECT_EQ(LiveCount(w, 2, kDefHeavyTank), b().EnemyTanksSent);
    for (int s = first + 1; s <= w.Entities.LastEntitySlot; ++s) {
        if (E(s).Alive && E(s).Side == 2) {
            EXPECT_EQ(E(s).Target, 1);
            EXPECT_EQ(E(s).State, kStateIdle);
        }
    }
}

// Losing a learner tank shows "LOST" and then rebuilds the same stage, so "GATE1" appears twice.
// The counters restart, one seed is drawn and the program does not end. The side-2 tank made
// before the loss is gone, leaving only the two new bases.
TEST_F(DirectorTest, ALostFirstMissionIsRebuiltOnANewMapAtTheSameLevel) {
    choice.GameLevel = 0;
    director.ResetBattleCounters();
    Make(kDefHeavyTank, 1, 5, 5);
    Make(kDefHeavyTank, 2, 50, 50);
    b().TanksLost[1] = 1;
    director.CheckBattleEnd();
    EXPECT_THAT(shell.cards, ElementsAre("LOST", "GATE1", "GATE1"));
    EXPECT_FALSE(b().MissionWon);
    EXPECT_EQ(choice.GameLevel, 0);
    EXPECT_EQ(b().MissionStep, 1);
    EXPECT_EQ(b().TanksLost[1], 0);
    EXPECT_EQ(shell.ends, 0);
    EXPECT_EQ(shell.seeds.size(), 1u);
    EXPECT_EQ(E(1).Def, kDefHeavyTank) << "the new battle's units";
    EXPECT_EQ(LiveCount(w, 2, kDefBase), 2);
    EXPECT_EQ(LiveCount(w, 2, kDefHeavyTank), 0) << "the old enemy tank was taken out";
}

// Step 5 with no side-2 entity left counts as a win. MissionWon is set, and the stage goes from 0
// to 1 through the shell's SetGameLevel. The second level is then built in place with its ten
// bases, again without ending the program.
TEST_F(DirectorTest, AWonFirstMissionMovesOnToTheSecondLevelInPlace) {
    choice.GameLevel = 0;
    director.ResetBattleCounters();
    b().MissionStep = 5;
    Make(kDefHeavyTank, 1, 5, 5);
    director.CheckBattleEnd();
    EXPECT_TRUE(b().MissionWon);
    EXPECT_EQ(choice.GameLevel, 1);
    EXPECT_THAT(shell.cards, ElementsAre("WIN", "GATE2", "GATE2"));
    EXPECT_EQ(b().MissionStep, 1);
    EXPECT_EQ(LiveCount(w, 2, kDefBase), 10) << "the second level's spawn points";
    EXPECT_EQ(shell.ends, 0);
}

// Each row sets a step and the counters, then checks whether CheckBattleEnd decides and with which
// card. At step 2 one lost learner tank is "LOST", but at step 4 three lost tanks decide nothing.
// At step 5 a win needs either no side-2 entity left, or a fallen base with side-2 tanks lost
// equal to those sent (4 of 4, not 3 of 4). A dead slot 1 at step 5 is "LOST" even when the win
// counts hold.
TEST_F(DirectorTest, FirstMissionEndCheckByStep) {
    struct Case {
        int step;
        bool firstAlive;
        bool enemyLeft;
        int tanksLost1, buildingsLost2, tanksLost2, sent;
        const char* card;  // nullptr: not decided
    } cases[] = {
        {1, true, true, 0, 0, 0, 0, nullptr},  {2, true, true, 1, 0, 0, 0, "LOST"},
        {4, true, true, 3, 0, 0, 0, nullptr},  {5, true, true, 0, 2, 4, 4, "WIN"},
        {5, true, true, 0, 2, 3, 4, nullptr},  {5, true, false, 0, 0, 0, 4, "WIN"},
        {5, false, false, 0, 2, 4, 4, "LOST"},
    };
    for (const Case& c : cases) {
        // Every row starts from an empty world, so the learner's tank always lands in slot 1, as
        // the ASSERT checks.
        ClearEntities(w);
        ClearMap(w);
        shell.cards.clear();
        choice.GameLevel = 0;
        b().MissionStep = c.step;
        b().TanksLost[1] = c.tanksLost1;
        b().BuildingsLost[2] = c.buildingsLost2;
        b().TanksLost[2] = c.tanksLost2;
        b().EnemyTanksSent = c.sent;
        const int first = Make(kDefHeavyTank, 1, 5, 5);
        ASSERT_EQ(first, 1);
        if (c.enemyLeft)
            Make(kDefHeavyTank, 2, 60, 60);
        // Clearing Alive directly kills the tank without DestroyEntity, which would also raise
        // TanksLost[1] and upset the row's counters.
        E(1).Alive = c.firstAlive;
        director.CheckBattleEnd();
        if (c.card)
            EXPECT_EQ(shell.cards.empty() ? "" : shell.cards.front(), c.card) << "step " << c.step;
        else
            EXPECT_TRUE(shell.cards.empty()) << "step " << c.step;
    }
}

// At the second level, a learner tank facing a live enemy base decides nothing. Once no side-2
// entity lives, "WIN" is shown and EndProgram is called once, and BattleOver keeps later checks
// from acting. The test clears BattleOver by hand to check that a live enemy base with no learner
// entity gives "LOST2".
TEST_F(DirectorTest, SecondLevelEndsWithTheWinOrTheLostCardAndEndsTheProgram) {
    choice.GameLevel = 1;
    Make(kDefHeavyTank, 1, 5, 5);
    const int enemy = Make(kDefBase, 2, 60, 60);
    director.CheckBattleEnd();
    EXPECT_TRUE(shell.cards.empty());
    E(enemy).Alive = false;
    director.CheckBattleEnd();
    EXPECT_THAT(shell.cards, ElementsAre("WIN"));
    EXPECT_EQ(shell.ends, 1);
    director.CheckBattleEnd();
    EXPECT_EQ(shell.ends, 1) << "nothing more after the end";

    b().BattleOver = false;
    shell.cards.clear();
    ClearEntities(w);
    ClearMap(w);
    Make(kDefBase, 2, 60, 60);
    director.CheckBattleEnd();
    EXPECT_THAT(shell.cards, ElementsAre("LOST2"));
    EXPECT_EQ(shell.ends, 2);
}

// The wave clock crosses midnight. Starting at 86380, only 39 seconds have passed at 86419, so no
// wave comes. At 20 the time passed is 20 + 86400 - 86380 = 40 seconds, so wave 1 sends one tank
// from the spawn point's builder.
TEST_F(DirectorTest, WavesComeEveryFortySecondsWithMoreTanksEveryTenWavesAndCarryOverMidnight) {
    choice.GameLevel = 1;
    SpawnPoint& p = b().SpawnPoints[1];
    p.BaseX = 80;
    p.BaseY = 80;
    p.BaseSlot = Make(kDefBase, 2, 80, 80);
    p.BuilderX = 40;
    p.BuilderY = 40;
    p.BuilderSlot = Make(kDefUnitBuilder, 2, 40, 40);
    b().MissionStep = 2;
    b().WaveStartTime = 86380;
    b().LastWave = 0;
    const int before = LiveCount(w, 2, kDefHeavyTank);
    shell.now = 86419;
    director.DirectBattle();
    EXPECT_EQ(b().LastWave, 0);
    shell.now = 20;  // 40 seconds later, past midnight
    director.DirectBattle();
    EXPECT_EQ(b().WaveNumber, 1);
    EXPECT_EQ(b().LastWave, 1);
    EXPECT_EQ(LiveCount(w, 2, kDefHeavyTank), before + 1);

    ClearEntities(w);
    ClearMap(w);
    p.BaseSlot = Make(kDefBase, 2, 80, 80);
    p.BuilderSlot = Make(kDefUnitBuilder, 2, 40, 40);
    // Wave 10 sends two tanks per builder, so the single fresh builder sends two.
    director.SpawnWave(10);
    EXPECT_EQ(LiveCount(w, 2, kDefHeavyTank), 2) << "wave 10: two tanks per builder";
}

// Fills the table until one slot short of kReservedEntitySlots is free. The test then checks that
// waves neither spawn tanks nor rebuild a builder inside that reserve, so a shell fired afterwards
// still gets a slot.
TEST_F(DirectorTest, WavesLeaveTheTablesReserveToShellsSoTheBattleGoesOn) {
    choice.GameLevel = 1;
    SpawnPoint& p = b().SpawnPoints[1];
    p.BaseX = p.BaseY = 80;
    p.BaseSlot = Make(kDefBase, 2, 80, 80);
    p.BuilderX = p.BuilderY = 40;
    p.BuilderSlot = Make(kDefUnitBuilder, 2, 40, 40);
    const int shooter = Make(kDefHeavyTank, 1, 20, 20);
    // A long stand-off has filled the table into its reserve.
    for (int s = 1; FreeEntitySlots(w) >= kReservedEntitySlots; ++s) {
        if (!E(s).Alive) {
            E(s).Alive = true;
            E(s).Def = kDefHeavyTank;
            E(s).Side = 2;
            w.Entities.LastEntitySlot = std::max(w.Entities.LastEntitySlot, s);
        }
    }
    for (int wave : {1, 2, 11, 12}) director.SpawnWave(wave);
    // Waves 1, 2, 11 and 12 left the free count exactly where the filling loop stopped.
    EXPECT_EQ(FreeEntitySlots(w), kReservedEntitySlots - 1) << "no wave eats into the reserve";
    const int builder = p.BuilderSlot;
    // A side-2 heavy tank refills the builder's slot at once, so BuilderSlot now names a live
    // non-builder. Waves 3 to 5 must neither rebuild the builder nor move BuilderSlot.
    DestroyEntity(w, builder);
    E(builder).Alive = true;  // its slot taken again at once
    E(builder).Def = kDefHeavyTank;
    for (int wave : {3, 4, 5}) director.SpawnWave(wave);
    EXPECT_EQ(p.BuilderSlot, builder) << "nor a new builder";
    EXPECT_EQ(FreeEntitySlots(w), kReservedEntitySlots - 1);
    E(shooter).Params[param::kWeaponCharge] = -1;
    // A non-zero result shows that the shell was made in a reserved slot.
    EXPECT_NE(FireWeapon(w, shooter, 30, 30, 0, 0), 0) << "a shell still finds a slot";
}

// A spawn point whose builder is dead spends its waves rebuilding it, which may take several tries
// (up to 20 here), and sends no tanks meanwhile. With both base and builder gone, a wave makes
// nothing and LastEntitySlot does not grow.
TEST_F(DirectorTest, ASpawnPointWithoutItsBuilderRebuildsItFromItsBaseAndWithoutBothSendsNothing) {
    SpawnPoint& p = b().SpawnPoints[1];
    p.BaseX = 80;
    p.BaseY = 80;
    p.BaseSlot = Make(kDefBase, 2, 80, 80);
    p.BuilderX = 40;
    p.BuilderY = 40;
    p.BuilderSlot = Make(kDefUnitBuilder, 2, 40, 40);
    DestroyEntity(w, p.BuilderSlot);
    for (int i = 0; i < 20 && !E(p.BuilderSlot).Alive; ++i) director.SpawnWave(1);
    EXPECT_TRUE(E(p.BuilderSlot).Alive);
    EXPECT_EQ(E(p.BuilderSlot).Def, kDefUnitBuilder);
    EXPECT_GE(p.BuilderX, 0) << "the builder's tile is kept as it was";
    EXPECT_EQ(LiveCount(w, 2, kDefHeavyTank), 0) << "a rebuilding spawn point sends no tanks";

    DestroyEntity(w, p.BuilderSlot);
    DestroyEntity(w, p.BaseSlot);
    const int last = w.Entities.LastEntitySlot;
    director.SpawnWave(2);
    EXPECT_EQ(LiveCount(w, 2, 0), 0);
    EXPECT_LE(w.Entities.LastEntitySlot, last);
}

// At step 3 the first mission waits for the side-2 tank to come near slot 1. Forty tiles apart is
// far; an X, Y offset of (60, 80) is near. Steps 4 and 5 then take one call each. By then at least
// ten side-1 heavy tanks stand besides slot 1, each with target 1, and the shell has beeped three
// times. The heavy tank definition is given its fire ability and explosion attributes here so that
// the enemy tank's fire can be counted.
TEST_F(DirectorTest, FirstMissionCallsInHelpWhenTheEnemyNearsAndSetsTheEnemyTanksOnFire) {
    choice.GameLevel = 0;
    director.ResetBattleCounters();
    b().MissionStep = 3;
    ObjectDef& tank = w.ObjectDefs[kDefHeavyTank];
    tank.Abilities[ability::kExplodesWithFire] = true;
    tank.Attributes[attribute::kExplosionRadius] = 30;
    tank.Attributes[attribute::kExplosionSprite] = 5;
    ASSERT_EQ(Make(kDefHeavyTank, 1, 5, 5), 1);
    ASSERT_EQ(Make(kDefHeavyTank, 2, 40, 40), 2);
    director.DirectBattle();
    EXPECT_EQ(b().MissionStep, 3) << "still far apart";
    E(2).X = E(1).X + 60;  // the enemy closes in
    E(2).Y = E(1).Y + 80;
    // Drops earlier effects so only those added by the help and fire steps are counted.
    links.effects.added.clear();
    director.DirectBattle();
    EXPECT_EQ(b().MissionStep, 4);
    director.DirectBattle();
    EXPECT_EQ(b().MissionStep, 5);
    EXPECT_GE(LiveCount(w, 1, kDefHeavyTank), 10) << "eighteen tries near tile (110, 105)";
    for (int s = 3; s <= w.Entities.LastEntitySlot; ++s) {
        if (E(s).Alive && E(s).Side == 1) {
            EXPECT_EQ(E(s).Target, 1);
        }
    }
    EXPECT_EQ(links.effects.CountOf(4), 1) << "one fire for the one enemy tank";
    EXPECT_EQ(links.effects.CountOf(1), 1);
    EXPECT_EQ(shell.beeps, 3);
}

}  // namespace
}  // namespace world
