#pragma once
// Where an entity stands and where it heads: its tile, its destination, its facing and the
// footprint it marks on the tile map.
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace world {

// CellX, CellY = the tiles of X, Y.
void SetCellFromPosition(World& w, int slot);

// How the entity's own place counts when a tile is looked for.
enum class DestinationSearch {
    // An order: the destination being replaced does not keep the entity off the tile it asks for.
    kOrder,
    // A new entity's first order: its present destination (its own tile) keeps it off that tile,
    // as every other live entity's does, so that it settles on a free tile.
    kSettle,
    // The same for an entity made before the map: its footprint, on the tiles already, is left
    // out, as an entity made on a built map settles before it stamps its footprint.
    kSettleOnNewMap,
};

// Sets the destination (tiles; a negative x or y becomes 0) and makes the goal a copy of it. A
// physical entity is sent to the nearest usable tile (not taken, not water, nobody's destination)
// once there is a map; before that it is sent to the tile asked.
void SetEntityDestination(World& w, int slot, float x, float y, float z,
                          DestinationSearch search = DestinationSearch::kOrder);

// Dir = the direction of point p (pixels), wrapped; then the direction frames.
void TurnInstantlyToward(World& w, int slot, const Vector3& p);

// DirFrame and TopDirFrame from Dir and TopDir.
void UpdateDirFrames(World& w, int slot);

// The entity's footprint at its cell, marked or freed.
void PlaceEntityImprint(World& w, int slot);
void RemoveEntityImprint(World& w, int slot);

}  // namespace world
