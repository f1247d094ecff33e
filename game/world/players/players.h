#pragma once
// The players' money, build options, build queues and production. Options and builders follow a
// player's objects; the queues advance once per game-loop turn, paid from the player's money;
// finished units start at their class's builder, finished buildings wait to be placed.
#include "game/world/state/world.h"

namespace world {

// The player record of a slot (1 to 10); slot 0's record for any other number.
PlayerRecord& PlayerAt(World& w, int slot);
const PlayerRecord& PlayerAt(const World& w, int slot);

// ClearPlayer for slots 1 to PlayerCount, then PlayerCount = 0.
void ClearPlayers(World& w);
// Active = False; nothing else is reset.
void ClearPlayer(World& w, int slot);
// Takes the first free slot for a player of that side, money and tech level and returns it; 0 when
// all ten are in use. Options, queue and builders keep what the slot held before.
int AddPlayer(World& w, int side, int money, int techLevel);

// Builders, queue and options again after an object that builds was created or destroyed.
void OnPlayerObjectsChanged(World& w, int slot);
// Keeps each class's builder while it is alive, builds and builds that class; a class without one
// takes the player's first live builder of that class.
void UpdateClassBuilders(World& w, int slot);
// Drops the orders of classes that no live builder of the player builds.
void PruneBuildQueue(World& w, int slot);
// The object types the player may build now, by builder slot, then definition number.
void UpdateBuildOptions(World& w, int slot);
// An option is Available while no order of its behaviour class is in the queue.
void RefreshBuildOptionFlags(World& w, int slot);
// Every class pays 1 per turn.
void ResetClassRates(World& w, int slot);

// Orders option `option`; returns the new QueueCount, or 0 when refused (an order of that class
// is already queued, the queue is full, or there is no such option).
int AddToBuildQueue(World& w, int slot, int option);
// Removes the first live order of the option's type, refunding what it paid.
void CancelQueuedBuild(World& w, int slot, int option);
// Removes order `index`, refunding its Progress.
void RemoveQueueEntry(World& w, int slot, int index);

// One turn of production for every active player; the queues stand still while gameLevel is 0.
void UpdateProduction(World& w, int gameLevel);

// Puts the player's first finished building (of object type `type`, any type when 0) on tile
// (x, y). The order leaves the queue once the building stands, and its queue index is returned;
// 0 when nothing was placed (no finished building, or the place is refused: it keeps waiting).
int PlaceQueuedBuilding(World& w, int x, int y, int slot, int type = 0);

// Takes up to `amount` from the player's money; returns what was actually paid.
int SpendMoney(World& w, int slot, int amount);
void AddMoney(World& w, int slot, int amount);

// The players as the entity store sees them, for a world's Services.players (it keeps no state).
class PlayersStoreLink final : public PlayersLink {
public:
    int LocalPlayer(const World& w) const override;
    void OnPlayerObjectsChanged(World& w, int player) override;
};

}  // namespace world
