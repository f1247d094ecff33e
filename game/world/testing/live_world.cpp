#include "game/world/testing/live_world.h"

#include "game/world/ai/computer_players.h"
#include "game/world/defs/carried_defs.h"
#include "game/world/map/map_generation.h"
#include "game/world/testing/fixtures.h"

namespace world::testing {

namespace {

// The learner's player and the computer's.
constexpr int kLearner = 1;
constexpr int kComputer = 2;
// The set-up ends with a few turns, so that the world is caught in the middle of a fight.
constexpr int kSetUpTurns = 5;

// A new game's map, smaller, so that the objects meet at once and building the map again (after
// new terrain profiles) takes little time.
MapArgs SmallMapArgs() {
    MapArgs args = kNewGameMapArgs;
    args[0] = args[1] = LiveWorld::kMapSize;
    return args;
}

}  // namespace

LiveWorld::LiveWorld() : assets_(CarriedAssets()) {
    World& w = *world_;
    w.Services.assets = &assets_;
    w.Services.random = &rng_;
    w.Services.entities = &store_;
    w.Services.behaviour = &updater_;
    w.Services.effects = &effects_;
    w.Services.players = &players_;
    w.Services.counters = &director_;
    SetUp();
    snapshot_ = std::make_unique<const World>(w);
    rngSnapshot_ = rng_;
    std::vector<std::string>().swap(assets_.spriteQueries);
}

LiveWorld::~LiveWorld() = default;

void LiveWorld::SetUp() {
    World& w = *world_;
    LoadCarriedData(w);
    const int learner = AddPlayer(w, kLearner, 9999, 1);
    w.Players.LocalPlayer = learner;
    const int computer = AddPlayer(w, kComputer, 9999, 1);
    AddComputerPlayer(w, 1, computer);
    GenerateMap();
    // Two tanks facing each other within sight, a shell on its way, each side's buildings.
    CreateEntity(w, kDefHeavyTank, kLearner, 20, 20, 0, 90, 0);
    CreateEntity(w, kDefHeavyTank, kLearner, 21, 23, 0, 90, 0);
    CreateEntity(w, kDefHeavyTank, kComputer, 24, 20, 0, 270, 0);
    CreateEntity(w, kDefHeavyShell, kLearner, 22, 20, 5, 90, 0);
    CreateEntity(w, kDefBaseBuilder, kLearner, 10, 12, 0, 0, 0);
    CreateEntity(w, kDefLaserGun, kLearner, 6, 6, 0, 0, 0);
    CreateEntity(w, kDefBase, kComputer, 34, 34, 0, 0, 0);
    CreateEntity(w, kDefUnitBuilder, kComputer, 30, 36, 0, 0, 0);
    RunTurns(kSetUpTurns);
}

void LiveWorld::GenerateMap() {
    MapArgs args = SmallMapArgs();
    GenerateRandomMap(*world_, args);
}

void LiveWorld::RunTurns(int n) {
    World& w = *world_;
    for (int turn = 0; turn < n; ++turn) {
        UpdateProduction(w, 1);
        RunComputerPlayers(w);
        RunAutoEngage(w);
        UpdateVisualEffects(w);
        director_.DirectBattle();
        director_.CheckBattleEnd();
        UpdateEntities(w);
    }
}

void LiveWorld::Restore() {
    *world_ = *snapshot_;
    rng_ = rngSnapshot_;
    std::vector<std::string>().swap(assets_.spriteQueries);
}

}  // namespace world::testing
