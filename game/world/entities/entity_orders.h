#pragma once
// Orders put an entity into a behaviour state with the points, target and counters that the
// per-frame behaviour then acts on. None waits. "Tile" values are map tile indices, "pixel" values
// world pixels.
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace world {

// Order modes of CommandEntityAt; any other value lets the point decide.
inline constexpr int kOrderAttack = 1;
inline constexpr int kOrderMove = 2;

// The player's order at map pixel (x, y): attack an enemy under the point or on its tile, else
// move there. Refused for a slot that is not alive or a point right of or below the map.
void CommandEntityAt(World& w, int slot, double x, double y, int mode);

// State 2, driving to tile (x, y).
void MoveEntityTo(World& w, int slot, float x, float y);
// State 4 against `target` (kNoTarget: the tank FindTargetTank chooses, or 0; kGroundTarget: the
// ground at tile (tx, ty)), backing off or closing in to shooting range.
void AttackEntity(World& w, int slot, int target, float tx, float ty);
// State 4, driving to the middle of the shooting range of tile (tx, ty).
void AttackPoint(World& w, int slot, int target, float tx, float ty);
// State 14, driving away from tile point t to beyond the minimum shooting range.
void BackOffFromTarget(World& w, int slot, const Vector3& t);
// State 13: turns 22 degrees and heads 70 pixels that way; entered from another state, the
// present state and tile are kept to resume with.
void EvadeAround(World& w, int slot);
// State 13 for `slot`, pushed `distance` pixels away from `other`.
void PushEntityAway(World& w, int slot, int other, double distance);
// State 15 for `frames` frames, then back to the current state.
void PauseEntity(World& w, int slot, int frames);
// State 1: flags cleared, stopped, no target, the target point on its own tile.
void SetEntityIdle(World& w, int slot);
// Flags(1..9) = False.
void ClearEntityFlags(World& w, int slot);
// Starts building definition `type`: the building flag and animation.
void BeginBuild(World& w, int slot, int type);
// State 16 along the path to tile (x, y).
void FollowPathTo(World& w, int slot, float x, float y);
// The path to tile (x, y): always empty (last waypoint number 0).
WaypointList FindPath(const World& w, int slot, float x, float y, int mode);

}  // namespace world
