#pragma once
// Where an entity stands and where it heads: its tile, its destination, its facing and the
// footprint it marks on the tile map.
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace world {

// CellX, CellY = the tiles of X, Y.
void SetCellFromPosition(World& w, int slot);

// Sets the destination (tiles; a negative x or y becomes 0) and makes the goal a copy of it. A
// physical entity is sent to the nearest usable tile (not taken, not water, nobody's destination)
// once there is a map; before that it is sent to the tile asked.
// With ownDestinationCounts the entity's present destination keeps it off that tile too, as every
// other live entity's does; a new entity's first order asks this so that it settles on a free tile.
void SetEntityDestination(World& w, int slot, float x, float y, float z, bool ownDestinationCounts = false);

// Dir = the direction of point p (pixels), wrapped; then the direction frames.
void TurnInstantlyToward(World& w, int slot, const Vector3& p);

// DirFrame and TopDirFrame from Dir and TopDir.
void UpdateDirFrames(World& w, int slot);

// The entity's footprint at its cell, marked or freed.
void PlaceEntityImprint(World& w, int slot);
void RemoveEntityImprint(World& w, int slot);

}  // namespace world
