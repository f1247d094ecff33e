#pragma once
// Making, querying, sounding, destroying, emptying and updating entities. Everything runs on the
// game loop's thread, one call at a time.
#include <optional>

#include "game/world/state/world.h"

namespace world {

// The entity in a slot (0..999), and its definition (an empty one for a number outside the table).
Entity& EntityAt(World& w, int slot);
const Entity& EntityAt(const World& w, int slot);
const ObjectDef& DefinitionOf(const World& w, const Entity& e);

// Makes an entity of definition `def` for `side` on tile (x, y) at height z, facing dir. Returns its
// slot: the lowest free one. Returns 0 and changes nothing when a physical object's tile is taken,
// the footprint does not fit, every slot is in use, or `def` is not a definition number.
int CreateEntity(World& w, int def, int side, int x, int y, float z, int dir, int dir2);

// The number of slots 1..999 not in use.
int FreeEntitySlots(const World& w);
// True while at least kReservedEntitySlots slots are free: only then do waves and production make
// units.
bool RoomForNewUnits(const World& w);

// Draws Dna(1..3), each in -5..4.
void SetEntityOffsets(World& w, int slot);

// The one query for alive (1), moves (2, 5), selectable (3), shoots (4), physical (6), own and
// selectable (7), hittable (8) and has a sprite (9). False for any other kind or a slot outside
// the table.
bool EntityIs(const World& w, int slot, int kind);

// Plays the definition's event sound n (kSoundFire, kSoundExplode, kSoundSpawn) when it has one.
void PlayEntitySound(World& w, int slot, int n);
// Plays sound table entry `sound`; the slot is not used.
void PlayObjectSound(World& w, int slot, int sound);

// Takes an entity out of play: its sound and explosion effects, selection removal, attackers
// released, the slot freed (its fields kept), its footprint freed, the table bound lowered,
// production told, the kill counted. A slot that is not alive is left alone.
void DestroyEntity(World& w, int slot);

// Empties a slot.
void ClearEntity(World& w, int slot);
// The new-game reset: empties every slot, then LastEntitySlot = 0.
void ClearEntities(World& w);

// Once the map is built: every live tank in state 2 still heading for the tile it stands on (made
// before there was a map), or for a tile that the new map's scenery has taken, settles on the
// nearest free tile, as a tank made on a map does at once: its own footprint, which such a tank
// has not stamped yet when it looks, does not count.
void SettleSetUpTanks(World& w);

// The per-frame loop: every live entity not marked NoUpdate, up to the bound the loop starts with.
void UpdateEntities(World& w);

// The enemy tank an entity should attack: side 1 looks within each candidate's sight radius,
// side 2 at any distance, other sides find none. The highest slot wins.
std::optional<int> FindTargetTank(const World& w, int slot);

// The entity store as the map code sees it, for a world's Services.entities.
class EntityStoreLink final : public EntityLink {
public:
    explicit EntityStoreLink(World& w);
    int CreateEntity(int def, int side, int tileX, int tileY, float z, int dir, int dir2) override;
    bool IsLiveEntityDestination(int tileX, int tileY) const override;
    // Settles the tanks made before the map (SettleSetUpTanks).
    void OnMapBuilt() override;

private:
    World& w_;
};

}  // namespace world
