#pragma once
// Which tiles objects stand on. A tile is taken while its Occupied flag is set; freeing it leaves
// Occupant as it was. An object's footprint is its definition's imprint (cells (i, j) over tiles
// (x - 5 + i, y - 5 + j)) or, without one, a square of side 2 * Int(SIZE / 2) + 1 around its tile.
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace world {

// Marks the footprint of an object of definition `def` standing on (cellX, cellY) as taken by slot.
void PlaceObjectImprint(World& w, int slot, int def, int cellX, int cellY);
// Frees that footprint: an imprint frees only the tiles whose Occupant is the slot; a square frees
// every tile whoever took it.
void RemoveObjectImprint(World& w, int slot, int def, int cellX, int cellY);

// Marks the covered cells of imprint `imprint` around (x, y) as taken by `slot`.
void StampImprint(World& w, int imprint, int x, int y, int slot);
// Frees every tile of the 10 x 10 square around (x, y) whose Occupant is `slot`.
void ClearImprintCells(World& w, int x, int y, int slot);

bool IsTileFree(const World& w, int x, int y);
// True when some tile of the square of half-width Int(size / 2) around (x, y) is taken.
bool IsAreaOccupied(const World& w, int x, int y, int size);

// Placement tests of a footprint before an object is made. Placement is never refused by a
// footprint: both report no hit, and the object's own tile and the footprint it stamps once made
// keep later objects off its tiles.
bool ImprintHitsNonGrass(const World& w, int x, int y, int imprint);
bool ImprintHitsOccupied(const World& w, int x, int y, int imprint);

// A usable tile near (x, y): (x, y) itself when usable, else the first usable tile of the rings
// around it (each ring walked from its lower-left corner up, right, down and left, every candidate
// clamped to the map), giving up after 400 candidates with (x, y). Usable: not taken, not of the
// terrain to avoid, and, when checkDestinations, no live entity's destination. A tile taken by
// slot `ownSlot` (not 0) counts as not taken: an entity looking for a place leaves its own
// footprint out. z is 0.
Vector3 FindFreeTileNear(const World& w, int x, int y, int avoidTerrain, bool checkDestinations,
                         int ownSlot = 0);

}  // namespace world
