// relay_event_rate [TURNS [TANKS [-v]]]
// How many game events a busy ten-player battle sends through the relay: ten sides, each with a
// base, a unit builder, a base builder and TANKS heavy tanks (default 8), set on a new game's map in a ring
// close enough to fight at once, every side run by the computer player with money to spare. The
// world runs as a connected client runs it: each event raised in a turn goes out (and is counted)
// and runs when it comes back, at the start of the next turn. Every client runs every entity,
// so each client sends what is counted here. Prints the busiest turn, the busiest second (60
// turns, the battle's pace) and the mean, in events and in bytes on the wire (49 a message).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "game/world/ai/computer_players.h"
#include "game/world/behaviour/entity_update.h"
#include "game/world/defs/carried_defs.h"
#include "game/world/director/battle_director.h"
#include "game/world/effects/visual_effects.h"
#include "game/world/entities/entity_store.h"
#include "game/world/events/game_event.h"
#include "game/world/map/map_generation.h"
#include "game/world/players/players.h"
#include "game/world/state/world.h"
#include "game/world/testing/fakes.h"
#include "game/world/testing/fixtures.h"

namespace {

using namespace world;

constexpr int kSides = 10;
constexpr int kTurnsPerSecond = 60;
constexpr int kMessageBytes = 4 + 44 + 1;

// A connected client's relay: what goes out waits to come back next turn.
class EchoRelay : public EventRelay {
public:
    std::vector<std::string> sent;
    bool Connected() const override { return true; }
    void SendNetMessage(int, const std::string& text) override { sent.push_back(text); }
};

GameEvent Parse(const std::string& body) {
    GameEvent e;
    e.EventType = std::atoi(body.substr(0, 4).c_str());
    for (int k = 1; k <= kGameEventValues; ++k)
        e.Params[k] = body.size() >= static_cast<size_t>(4 * k + 4) ? body.substr(4 * k, 4) : "";
    return e;
}

int Alive(const World& w) {
    int alive = 0;
    for (int s = 1; s <= kLastEntitySlot; ++s)
        alive += w.Entities.EntityList[static_cast<size_t>(s)].Alive ? 1 : 0;
    return alive;
}

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : 6000;
    const int kTanksPerSide = argc > 2 ? std::atoi(argv[2]) : 8;
    const bool verbose = argc > 3;
    auto world = std::make_unique<World>();
    World& w = *world;
    vb::Random rng{7};
    testing::FakeAssets assets = testing::CarriedAssets();
    EntityStoreLink store{w};
    EntityUpdater updater;
    EffectListsLink effects;
    PlayersStoreLink players;
    NullDirectorShell shell;
    BattleDirector director{w, shell};
    EchoRelay relay;
    w.Services.assets = &assets;
    w.Services.random = &rng;
    w.Services.entities = &store;
    w.Services.behaviour = &updater;
    w.Services.effects = &effects;
    w.Services.players = &players;
    w.Services.counters = &director;
    testing::LoadCarriedData(w);

    MapArgs args = kNewGameMapArgs;
    args[0] = args[1] = 64;
    GenerateRandomMap(w, args);
    for (int side = 1; side <= kSides; ++side) {
        const int player = AddPlayer(w, side, 9999, 3);
        if (side == 1)
            w.Players.LocalPlayer = player;
        AddComputerPlayer(w, 1, player);
        // Around a ring of radius 18 about the map's middle, facing the middle.
        const double a = 2 * 3.14159265 * (side - 1) / kSides;
        const int cx = 32 + static_cast<int>(std::lround(18 * std::cos(a)));
        const int cy = 32 + static_cast<int>(std::lround(18 * std::sin(a)));
        CreateEntity(w, kDefBase, side, cx + static_cast<int>(std::lround(6 * std::cos(a))),
                     cy + static_cast<int>(std::lround(6 * std::sin(a))), 0, 0, 0);
        CreateEntity(w, kDefUnitBuilder, side, cx + static_cast<int>(std::lround(3 * std::cos(a))),
                     cy + static_cast<int>(std::lround(3 * std::sin(a))) + 2, 0, 0, 0);
        CreateEntity(w, kDefBaseBuilder, side, cx + static_cast<int>(std::lround(4 * std::cos(a))) + 2,
                     cy + static_cast<int>(std::lround(4 * std::sin(a))), 0, 0, 0);
        const int facing = (static_cast<int>(std::lround(a * 180 / 3.14159265)) + 180) % 360;
        for (int t = 0; t < kTanksPerSide; ++t)
            CreateEntity(w, kDefHeavyTank, side, cx + t % 4 - 2, cy + t / 4 * 2 - 1, 0, facing, 0);
    }
    w.Services.relay = &relay;

    std::vector<int> perTurn;
    std::vector<std::string> coming;
    for (int turn = 0; turn < turns; ++turn) {
        for (const std::string& body : coming) ExecuteReceivedGameEvent(w, Parse(body));
        relay.sent.clear();
        UpdateProduction(w, 1);
        RunComputerPlayers(w);
        RunAutoEngage(w);
        UpdateVisualEffects(w);
        UpdateEntities(w);
        perTurn.push_back(static_cast<int>(relay.sent.size()));
        coming = relay.sent;
        if (verbose && (turn + 1) % 600 == 0) {
            const int events = std::accumulate(perTurn.end() - 600, perTurn.end(), 0);
            std::printf("turn %d: %d entities, %d events in the last 600 turns\n", turn + 1, Alive(w),
                        events);
        }
    }
    int busiestSecond = 0;
    for (size_t i = 0; i + kTurnsPerSecond <= perTurn.size(); ++i)
        busiestSecond = std::max(
            busiestSecond, std::accumulate(perTurn.begin() + static_cast<long>(i),
                                           perTurn.begin() + static_cast<long>(i) + kTurnsPerSecond, 0));
    const int busiestTurn = *std::max_element(perTurn.begin(), perTurn.end());
    const double mean =
        std::accumulate(perTurn.begin(), perTurn.end(), 0.0) / static_cast<double>(perTurn.size());
    std::printf("%d turns, %d sides, %d entities left\n", turns, kSides, Alive(w));
    std::printf("busiest turn: %d events (%d bytes)\n", busiestTurn, busiestTurn * kMessageBytes);
    std::printf("busiest second: %d events (%d bytes)\n", busiestSecond, busiestSecond * kMessageBytes);
    std::printf("mean: %.2f events a turn (%.0f bytes a second)\n", mean,
                mean * kMessageBytes * kTurnsPerSecond);
    return 0;
}
