/*
 * Runs a directed battle for the level the shell reports. StartBattle marks the battle directed
 * and picks that level's set-up, then each turn DirectBattle advances the level's mission and
 * CheckBattleEnd judges it. Everything carried between turns lives in the world's BattleState:
 * MissionStep, the lost counters, the tanks sent, the spawn points and the wave clock. CountKill,
 * reached through the counters link, feeds the lost counters that CheckBattleEnd reads, and a
 * decided first mission clears the world and starts a battle again.
 */
#include "game/world/director/battle_director.h"

#include "game/world/defs/object_defs.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/map_generation.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

// A "draw until the tile is free" loop gives up after this many draws rather than hang on a map
// whose candidate tiles are all taken.
constexpr int kMaxDraws = 10000;

int IntOf(float v) {
    return static_cast<int>(vb::Int(v));
}
int RoundOf(float v) {
    return static_cast<int>(vb::Round(v));
}
// A spawn coordinate past the built map is drawn again just inside its edge.
int KeepOnMap(int v, float spread, vb::Random& rng) {
    // Only the high side is checked. With spread 5 and a draw below 1, a coordinate of 160 becomes
    // a rounded 152 - 5 * Rnd, so 147 to 152; a value at or below kBuiltLast is returned
    // unchanged.
    return v > MapTileGrid::kBuiltLast ? RoundOf(152.0f - spread * rng.Rnd()) : v;
}

}  // namespace

BattleDirector::BattleDirector(World& w, DirectorShell& shell) : w_(w), shell_(shell) {}

float BattleDirector::Rnd() {
    return w_.Rng().Rnd();
}

// Bounds are tested first so MapTiles is only read inside the grid; an off-grid tile counts as
// taken.
bool BattleDirector::TileFree(int x, int y) const {
    return MapTileGrid::Contains(x, y) && !w_.MapTiles(x, y).Occupied;
}

// Returns CreateEntity's slot, and callers treat a slot above 0 as a made entity. The result is
// often passed straight on, so the receiver must handle a failed creation, as SetZFromTile does.
int BattleDirector::Create(int def, int side, int x, int y, float z) {
    return CreateEntity(w_, def, side, x, y, z, 0, 0);
}

void BattleDirector::SetZFromTile(int slot) {
    // A slot of 0 or less means Create failed, so there is no entity to lift.
    if (slot <= 0)
        return;
    Entity& e = EntityAt(w_, slot);
    // The fractional cell position is rounded to the nearest tile; off the grid, Z is left as it
    // was.
    const int cx = static_cast<int>(vb::Round(e.CellX));
    const int cy = static_cast<int>(vb::Round(e.CellY));
    if (MapTileGrid::Contains(cx, cy))
        e.Z = static_cast<float>(w_.MapTiles(cx, cy).GroundHeight);
}

// Only the counters of sides 1 and 2 are reset, and MissionStep goes back to 1, the first step
// both missions start from.
void BattleDirector::ResetBattleCounters() {
    BattleState& b = w_.Battle;
    b.MissionStep = 1;
    b.EnemyTanksSent = 0;
    b.TanksLost[1] = b.TanksLost[2] = 0;
    b.BuildingsLost[1] = b.BuildingsLost[2] = 0;
}

void BattleDirector::ShowGate() {
    // The card name is one-based: GameLevel 0 shows GATE1 and level 1 shows GATE2.
    shell_.ShowStatusScreen("GATE" + std::to_string(shell_.Choice().GameLevel + 1));
}

void BattleDirector::StartBattle(double, double, double seed) {
    // Directed is set before the set-up so DirectBattle and CheckBattleEnd act from the next turn.
    // A level with no case still counts as directed but gets no units.
    w_.Battle.Directed = true;
    ShowGate();
    switch (shell_.Choice().GameLevel) {
        case 0:
            SetUpFirstLevel();
            break;
        case 1:
            SetUpSecondLevel(seed);
            break;
        case kWordBattleLevel:
            SetUpWordBattle();
            break;
        default:
            break;
    }
}

void BattleDirector::SetUpFirstLevel() {
    int x = 0;
    int y = 0;
    // Each pass draws the learner's tank tile as 23 or 24 on both axes (Int of 20 to 22, plus 3).
    // The loop ends on a free tile or after kMaxDraws passes, and then the last tile drawn is used
    // even if it is taken.
    for (int draw = 1;; ++draw) {
        int tx = IntOf(2 * Rnd() + 30) + 3;
        int ty = IntOf(2 * Rnd() + 30) + 3;
        Create(kDefHeavyTank, 1, tx, ty);
        tx = IntOf(2 * Rnd() + 40) + 3;
        ty = IntOf(2 * Rnd() + 40) + 3;
        Create(kDefBase, 1, tx, ty);
        tx = IntOf(2 * Rnd() + 50) + 3;
        ty = IntOf(2 * Rnd() + 50) + 3;
        Create(kDefHeavyShell, 1, tx, ty);
        x = IntOf(2 * Rnd() + 20) + 3;
        y = IntOf(2 * Rnd() + 20) + 3;
        if (TileFree(x, y) || draw >= kMaxDraws)
            break;
    }
    // The tank is lifted to its tile's ground height; a failed Create gives a slot that
    // SetZFromTile ignores.
    SetZFromTile(Create(kDefHeavyTank, 1, x, y));
    for (int k = 0; k < 10; ++k) {
        x = IntOf(152 * Rnd()) + 1;
        y = IntOf(152 * Rnd()) + 1;
        if (TileFree(x, y)) {
            Create(kDefBase, 2, 100, 100);
            Create(kDefBase, 2, 20, 20);
        } else {
            shell_.Beep();
        }
    }
}

void BattleDirector::SetUpSecondLevel(double seed) {
    BattleState& b = w_.Battle;
    // Spawn points are cleared first, so a point that finds no free tile below keeps cleared
    // values rather than those of an earlier battle.
    b.SpawnPoints = {};
    // Sound stays off while the units and the map are made, and comes back on only after
    // GenerateRandomMap.
    shell_.SetSoundOn(false);
    shell_.SeedRandom(seed);
    const int baseBuilder = FindObjectDef(w_, "EDF_BASEBUILDER");
    Create(baseBuilder, 1, 7, 7);
    Create(baseBuilder, 1, 7, 7);
    const int local = w_.Services.players->LocalPlayer(w_);
    for (int k = 0; k < 7; ++k) {
        int x = 0;
        int y = 0;
        for (int draw = 1;; ++draw) {
            // Seven tanks are made for the local player, each on a free tile drawn from 8 to 13 on
            // both axes.
            x = IntOf(6 * Rnd()) + 8;
            y = IntOf(6 * Rnd()) + 8;
            if (TileFree(x, y) || draw >= kMaxDraws)
                break;
        }
        SetZFromTile(Create(kDefHeavyTank, local, x, y));
    }
    MapArgs args = kSecondLevelMapArgs;
    GenerateRandomMap(w_, args);
    shell_.SetSoundOn(true);
    // Spawn points use indexes 1 to kSpawnPointCount; index 0 is never filled.
    for (int k = 1; k <= kSpawnPointCount; ++k) {
        SpawnPoint& p = b.SpawnPoints[static_cast<size_t>(k)];
        int bx = 0;
        int by = 0;
        bool found = false;
        for (int draw = 1; draw <= kMaxDraws && !found; ++draw) {
            // The enemy base lands on a rounded 70 to 110 on each axis. With no free tile within
            // kMaxDraws draws, the whole point is skipped, builder included.
            bx = RoundOf(40 * Rnd() + 70);
            by = RoundOf(40 * Rnd() + 70);
            found = TileFree(bx, by);
        }
        if (!found)
            continue;
        p.BaseX = bx;
        p.BaseY = by;
        p.BaseSlot = Create(kDefBase, 2, bx, by);
        int tx = 0;
        int ty = 0;
        found = false;
        for (int draw = 1; draw <= kMaxDraws && !found; ++draw) {
            // The builder is drawn from the base's tile up to 5 tiles further on each axis, never
            // on the lower side. If that fails, the point keeps its base but has no builder.
            tx = RoundOf(5 * Rnd() + static_cast<float>(bx));
            ty = RoundOf(5 * Rnd() + static_cast<float>(by));
            found = TileFree(tx, ty);
        }
        if (!found)
            continue;
        p.BuilderX = tx;
        p.BuilderY = ty;
        p.BuilderSlot = Create(kDefUnitBuilder, 2, tx, ty);
    }
    b.MissionStep = 1;
}

bool BattleDirector::SideHasUnits(int side) const {
    // Scans every slot from 0 to kLastEntitySlot, slot 0 included, and stops at the first live
    // unit of the side.
    for (int s = 0; s <= kLastEntitySlot; ++s) {
        const Entity& e = EntityAt(w_, s);
        if (e.Alive && e.Side == side)
            return true;
    }
    return false;
}

int BattleDirector::CountSideUnits(int side) const {
    int n = 0;
    for (int s = 0; s <= kLastEntitySlot; ++s) {
        const Entity& e = EntityAt(w_, s);
        if (e.Alive && e.Side == side)
            ++n;
    }
    return n;
}

void BattleDirector::DirectBattle() {
    // Nothing runs once the battle is over, or after StandDown until StartBattle directs again.
    if (w_.Battle.BattleOver || !w_.Battle.Directed)
        return;
    switch (shell_.Choice().GameLevel) {
        case 0:
            RunFirstMission();
            break;
        case 1:
            RunSecondMission();
            break;
        case kWordBattleLevel:
            RunWordBattle();
            break;
        default:
            break;
    }
}

void BattleDirector::RunFirstMission() {
    BattleState& b = w_.Battle;
    // The first mission is a step machine kept in MissionStep. Step 1 waits for any building loss
    // and step 2 sends the enemy tanks. Step 3 waits for slots 1 and 2 to come within 100 of each
    // other. Step 4 sends side 1's reinforcements and plays the enemy tanks' effects, and step 5
    // is left for CheckBattleEnd to judge.
    switch (b.MissionStep) {
        case 1:
            if (b.BuildingsLost[1] > 0 || b.BuildingsLost[2] > 0)
                b.MissionStep = 2;
            break;
        case 2:
            for (int k = 0; k < 9; ++k) {
                // Nine draws over tiles 1 to 102, each told to target slot 1. A taken tile is
                // skipped, so fewer than nine tanks may be sent.
                const int x = IntOf(102 * Rnd()) + 1;
                const int y = IntOf(102 * Rnd()) + 1;
                if (!TileFree(x, y))
                    continue;
                // Only a tank that was made counts as sent: the mission is won when every sent
                // tank is destroyed.
                const int s = Create(kDefHeavyTank, 2, x, y);
                if (s > 0) {
                    ++b.EnemyTanksSent;
                    EntityAt(w_, s).Target = 1;
                    EntityAt(w_, s).State = kStateIdle;
                }
            }
            b.MissionStep = 3;
            break;
        case 3: {
            const Entity& first = EntityAt(w_, 1);
            const Entity& second = EntityAt(w_, 2);
            if (GetDistance({first.X, first.Y, first.Z}, {second.X, second.Y, second.Z}) <= 100)
                b.MissionStep = 4;
            break;
        }
        case 4:
            for (int k = 0; k < 18; ++k) {
                // Eighteen draws with x from 101 to 120 and y from 101 to 110 for side 1's tanks,
                // again skipping taken tiles.
                const int x = IntOf(20 * Rnd() + 100) + 1;
                const int y = IntOf(10 * Rnd() + 100) + 1;
                if (!TileFree(x, y))
                    continue;
                const int s = Create(kDefHeavyTank, 1, x, y);
                if (s > 0) {
                    EntityAt(w_, s).Target = 1;
                    EntityAt(w_, s).State = kStateIdle;
                }
            }
            b.MissionStep = 5;
            // Walks slots 1 to the store's LastEntitySlot. Each live tank not on side 1 gets a
            // fire effect sized by its explosion radius when it explodes with fire, and three
            // beeps and its sprite when it has an explosion sprite.
            for (int s = 1; s <= w_.Entities.LastEntitySlot; ++s) {
                const Entity& e = EntityAt(w_, s);
                const ObjectDef& d = DefinitionOf(w_, e);
                if (!e.Alive || e.Side == 1 || d.Behaviour != kBehaviourTank)
                    continue;
                if (d.Has(ability::kExplodesWithFire))
                    w_.Services.effects->AddEffect4(w_, e.X, e.Y, 0, d.Attr(attribute::kExplosionRadius), 15);
                const int sprite = d.Attr(attribute::kExplosionSprite);
                if (sprite != kNoSprite) {
                    shell_.Beep();
                    shell_.Beep();
                    shell_.Beep();
                    // The sprite is moved by -10 to +9 on each axis (Int of 0 to 20, less 10) and
                    // raised by a third of the tank's height.
                    const int dx = IntOf(20 * Rnd());
                    const int dy = IntOf(20 * Rnd());
                    w_.Services.effects->AddEffect1(w_, e.X + static_cast<float>(dx) - 10,
                                                    e.Y + static_cast<float>(dy) - 10 - e.Z / 3, sprite);
                }
            }
            break;
        default:
            break;
    }
}

void BattleDirector::RunSecondMission() {
    BattleState& b = w_.Battle;
    if (b.MissionStep == 1) {
        // A point gets a tank only when Int(100 * Rnd) is even, placed within 5 tiles of its
        // builder's position, kept on the map and made only on a free tile.
        for (int k = 1; k <= kSpawnPointCount; ++k) {
            const SpawnPoint& p = b.SpawnPoints[static_cast<size_t>(k)];
            const int r = IntOf(100 * Rnd());
            if (r % 2 != 0)
                continue;
            int x = RoundOf(5 * Rnd() + static_cast<float>(p.BuilderX));
            int y = RoundOf(5 * Rnd() + static_cast<float>(p.BuilderY));
            x = KeepOnMap(x, 5, w_.Rng());
            y = KeepOnMap(y, 5, w_.Rng());
            if (TileFree(x, y))
                Create(kDefHeavyTank, 2, x, y);
        }
        // Start and clock take the same reading, so the wave number is 0 and the first wave comes
        // after 40 seconds.
        b.WaveStartTime = b.WaveClock = static_cast<int32_t>(vb::Int(shell_.SystemTimer()));
        b.WaveNumber = 0;
        b.LastWave = b.WaveNumber;
        b.MissionStep = 2;
    } else if (b.MissionStep == 2) {
        b.WaveClock = static_cast<int32_t>(vb::Int(shell_.SystemTimer()));
        // The system timer starts again at midnight: carry the clock over into the next day.
        if (b.WaveClock < b.WaveStartTime)
            b.WaveClock += 86400;
        // One wave comes every 40 seconds: 130 seconds gives wave 3 (Int of 3.25). With a day
        // added, a start of 86380 and a reading of 20 give 40 seconds and wave 1.
        b.WaveNumber = static_cast<int32_t>(vb::Int((b.WaveClock - b.WaveStartTime) / 40.0));
        // When several waves come due between two turns, only the newest is spawned, since
        // LastWave jumps straight to it.
        if (b.WaveNumber > b.LastWave) {
            SpawnWave(b.WaveNumber);
            b.LastWave = b.WaveNumber;
        }
    }
}

void BattleDirector::SpawnWave(int wave) {
    BattleState& b = w_.Battle;
    // A slot is live only when it is in range, alive, on side 2 and made from the expected
    // definition, so a slot since taken by another object fails.
    auto isLive = [this](int slot, int def) {
        if (slot <= 0 || slot > kLastEntitySlot)
            return false;
        const Entity& e = EntityAt(w_, slot);
        return e.Alive && e.Side == 2 && FindObjectDef(w_, DefinitionOf(w_, e).ObjClass) == def;
    };
    for (int k = 1; k <= kSpawnPointCount; ++k) {
        SpawnPoint& p = b.SpawnPoints[static_cast<size_t>(k)];
        if (isLive(p.BuilderSlot, kDefUnitBuilder)) {
            // One more tank per ten waves: waves 1 to 9 make 1, 10 to 19 make 2, and wave 25 makes
            // 3. They are placed within 2 tiles of the builder's recorded position at height 10,
            // with no free-tile check.
            const int n = static_cast<int>(vb::Int(wave / 10.0)) + 1;
            for (int i = 0; i < n; ++i) {
                int x = RoundOf(2 * Rnd() + static_cast<float>(p.BuilderX));
                x = KeepOnMap(x, 6, w_.Rng());
                int y = RoundOf(2 * Rnd() + static_cast<float>(p.BuilderY));
                y = KeepOnMap(y, 6, w_.Rng());
                if (!RoomForNewUnits(w_))
                    continue;  // the table's reserve is for shells and explosions
                const int s = Create(kDefHeavyTank, 2, x, y, 10);
                if (s > 0)
                    EntityAt(w_, s).State = kStateIdle;
            }
        } else if (isLive(p.BaseSlot, kDefBase)) {
            // With the builder gone but the base alive, a new builder is drawn up to 20 tiles
            // along x and 28 along y from the base. Its slot is recorded so the next wave's live
            // check can pass.
            int x = RoundOf(20 * Rnd() + static_cast<float>(p.BaseX));
            x = KeepOnMap(x, 6, w_.Rng());
            int y = RoundOf(28 * Rnd() + static_cast<float>(p.BaseY));
            y = KeepOnMap(y, 6, w_.Rng());
            if (TileFree(x, y) && RoomForNewUnits(w_))
                p.BuilderSlot = Create(kDefUnitBuilder, 2, x, y);
        }
    }
}

void BattleDirector::CountKill(World&, int slot) {
    // The World argument is not read; the director's own world is counted. Slot 0 is counted but
    // never clears a word.
    if (slot < 0 || slot > kLastEntitySlot)
        return;
    const Entity& e = EntityAt(w_, slot);
    BattleState& b = w_.Battle;
    // Only sides 0 to 2 are counted; a network game's other players are not part of a mission.
    if (e.Side >= 0 && e.Side <= 2) {
        const int behaviour = DefinitionOf(w_, e).Behaviour;
        // Only buildings and tanks change a counter.
        if (behaviour == kBehaviourBuilding)
            ++b.BuildingsLost[static_cast<size_t>(e.Side)];
        else if (behaviour == kBehaviourTank)
            ++b.TanksLost[static_cast<size_t>(e.Side)];
    }
    // A word whose tank was destroyed by ordinary fire goes back to be given to the next tank, so
    // it can still be typed and never aims the laser at whatever takes the slot next.
    for (BattleWord& word : b.BattleWords) {
        if (slot > 0 && word.Target == slot) {
            word.Assigned = 0;
            word.Target = 0;
        }
    }
}

void BattleDirector::CheckBattleEnd() {
    BattleState& b = w_.Battle;
    if (b.BattleOver || !b.Directed)
        return;
    switch (shell_.Choice().GameLevel) {
        case 0: {
            // Steps 1 to 3 are lost as soon as side 1 loses a tank, and MissionStep goes back to 1
            // before the restart.
            if (b.MissionStep >= 1 && b.MissionStep <= 3) {
                if (b.TanksLost[1] > 0) {
                    b.MissionStep = 1;
                    DecideFirstMission(false);
                }
            } else if (b.MissionStep == 5) {
                // At step 5, with slot 1 alive, the mission is won when both enemy buildings and
                // every tank sent are lost, or when side 2 has nothing left. Losing slot 1 loses
                // the mission, and step 4 is never judged.
                if (EntityAt(w_, 1).Alive) {
                    if ((b.BuildingsLost[2] == 2 && b.TanksLost[2] == b.EnemyTanksSent) || !SideHasUnits(2))
                        DecideFirstMission(true);
                } else {
                    DecideFirstMission(false);
                }
            }
            break;
        }
        case 1:
            // Side 2 is checked first, so losing the last units of both sides in one turn is a
            // win. Either way EndProgram stops all later turns.
            if (!SideHasUnits(2)) {
                ShowWin();
                EndProgram();
            } else if (!SideHasUnits(1)) {
                ShowLost2();
                EndProgram();
            }
            break;
        case kWordBattleLevel:
            // Only defeat is judged here for the word battle.
            if (!SideHasUnits(1))
                ShowDefeatReport();
            break;
        default:
            break;
    }
}

void BattleDirector::DecideFirstMission(bool won) {
    BattleState& b = w_.Battle;
    b.MissionWon = won;
    if (won) {
        ShowWin();
        // A win moves the shell to the next level and a loss keeps the level; the restart below
        // dispatches on whatever level the shell then reports.
        shell_.SetGameLevel(static_cast<int16_t>(shell_.Choice().GameLevel + 1));
        b.MissionStep = 0;
    } else {
        ShowLost();
    }
    // Every slot from 1 up is marked dead and the map cleared before the counters are reset and
    // the battle restarted.
    for (int s = 1; s <= kLastEntitySlot; ++s) EntityAt(w_, s).Alive = false;
    ClearMap(w_);
    shell_.ComputeScreenLayout();
    shell_.ResetInput();
    ResetBattleCounters();
    shell_.LoadMusic();
    // The new seed is a rounded 0 to 5, drawn from the old generator.
    shell_.SeedRandom(static_cast<double>(vb::Round(5 * Rnd())));
    // The battle's units are made before the map's scenery, as in a new game, so that the
    // learner's tank holds slot 1, which the first mission follows.
    StartBattle(1, 1, 5 * Rnd());
    MapArgs args = kNewGameMapArgs;
    GenerateRandomMap(w_, args);
    ShowGate();
}

void BattleDirector::EndProgram() {
    // BattleOver is set before the shell ends the program, so DirectBattle and CheckBattleEnd
    // return at once from then on.
    w_.Battle.BattleOver = true;
    shell_.EndProgram();
}

}  // namespace world
