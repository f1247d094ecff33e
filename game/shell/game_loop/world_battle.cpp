/*
 * Forwards each call of the game loop's battle interface to the world procedure of the same name,
 * passing the world held by reference. The constructor and destructor install and remove the
 * battle's own players link as the world's players service.
 */
#include "game/shell/game_loop/world_battle.h"

#include "game/world/effects/visual_effects.h"
#include "game/world/entities/entity_store.h"

#include "game/world/ai/computer_players.h"

namespace shell {

WorldBattle::WorldBattle(world::World& world, const world::BattleChoice& choice)
    : world_(world), choice_(choice) {
    // From here on, world code that asks for players reaches this battle's link.
    world_.Services.players = &players_;
}

WorldBattle::~WorldBattle() {
    // The default players value is restored only while the service still points here. A link
    // installed later by other code is left in place.
    if (world_.Services.players == &players_)
        world_.Services.players = world::WorldServices{}.players;
}

void WorldBattle::ClearPlayers() {
    world::ClearPlayers(world_);
    world::ClearComputerPlayers(world_);
}

int WorldBattle::AddPlayer(int side, int money, int techLevel) {
    return world::AddPlayer(world_, side, money, techLevel);
}

void WorldBattle::SetPlayerSide(int player, int side) {
    // Player slots run from 1 to kPlayerSlots; other numbers are ignored rather than indexing
    // outside the table.
    if (player >= 1 && player <= world::kPlayerSlots)
        world::PlayerAt(world_, player).Side = side;
}

void WorldBattle::SetLocalPlayer(int player) {
    world_.Players.LocalPlayer = player;
}

void WorldBattle::AddComputerPlayer(int option, int player) {
    world::AddComputerPlayer(world_, option, player);
}

void WorldBattle::UpdateProduction() {
    // The level is read from the referenced choice at each call, so a change to the choice takes
    // effect on the next turn.
    world::UpdateProduction(world_, choice_.GameLevel);
}

void WorldBattle::RunComputerPlayers() {
    world::RunComputerPlayers(world_);
}

void WorldBattle::RunAutoEngage() {
    world::RunAutoEngage(world_);
}

void WorldBattle::ClearEntities() {
    world::ClearEntities(world_);
}

void WorldBattle::UpdateVisualEffects() {
    world::UpdateVisualEffects(world_);
}

void WorldBattle::UpdateEntities() {
    world::UpdateEntities(world_);
}

}  // namespace shell
