#pragma once
// The battle world as the game loop sees it: the loop's calls go to the world's own procedures.
#include "game/shell/game_loop/game_links.h"
#include "game/world/director/director_shell.h"
#include "game/world/players/players.h"
#include "game/world/state/world.h"

namespace shell {

class WorldBattle : public BattleWorld {
public:
    // Links the players into the world's entity store, and out again when it goes. Production
    // follows the stage of the learner's choice.
    WorldBattle(world::World& world, const world::BattleChoice& choice);
    ~WorldBattle() override;
    WorldBattle(const WorldBattle&) = delete;
    WorldBattle& operator=(const WorldBattle&) = delete;

    // A new game starts with no entities.
    void ClearEntities() override;
    // A new game's players: the players and the computer players are forgotten.
    void ClearPlayers() override;
    int AddPlayer(int side, int money, int techLevel) override;
    void SetPlayerSide(int player, int side) override;
    void SetLocalPlayer(int player) override;
    void AddComputerPlayer(int option, int player) override;

    // One turn: production (not in the first level), then the computer players and auto-engage.
    void UpdateProduction() override;
    void RunComputerPlayers() override;
    void RunAutoEngage() override;
    // Explosions, particles and fires age by one turn.
    void UpdateVisualEffects() override;
    // Every entity moves, fights and builds for one turn.
    void UpdateEntities() override;
    // Without a battle director no battle is set up, no mission runs and nothing ends the game.
    void StartBattle(double, double, double) override {}
    void ResetBattleCounters() override {}
    void DirectBattle() override {}
    void CheckBattleEnd() override {}

    world::World& world() { return world_; }

private:
    world::World& world_;
    const world::BattleChoice& choice_;
    world::PlayersStoreLink players_;
};

}  // namespace shell
