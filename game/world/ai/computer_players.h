#pragma once
// Two small per-turn behaviours that send idle tanks into the fight: each computer player sends
// the idle tanks of its side against enemy objects anywhere, and auto-engage sends the learner's
// idle tanks (side 1) against enemies within their sight.
#include "game/world/state/world.h"

namespace world {

// Adds a computer player for player slot `player`; refused when the table is full.
void AddComputerPlayer(World& w, int option, int player);
// Forgets every computer player (a new game adds its own).
void ClearComputerPlayers(World& w);

// ComputerPlayerThink for every active computer player, in the order added.
void RunComputerPlayers(World& w);
// Sends each idle tank of record k's side at the hittable enemies, one after another, so the last
// order given stands. With more than one enemy tank on the map each enemy is taken only when
// Int(Rnd * enemy tanks) is 1.
void ComputerPlayerThink(World& w, int k);

// AutoEngage.
void RunAutoEngage(World& w);
// Orders each idle tank of side 1 at every hittable enemy within its sight radius, in slot order.
void AutoEngage(World& w);

}  // namespace world
