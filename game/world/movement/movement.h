#pragma once
// Moving an entity one step at a time: the map's bounds, other objects' footprints, steep steps
// and water stop it; meeting another object makes it evade or push that object aside.
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace world {

// True when pixel point p lies outside the map (a point exactly on the far edge is inside).
bool IsOutsideMap(const World& w, const Vector3& p);

// One step of `distance` pixels along `angle`. A step off the map is dropped. A physical entity
// that would run into another object's footprint collides with it instead; a tank stays put before
// a step higher than itself or water and asks for a path (Requests(1)). Whatever moves ends at or
// above the ground of its new tile; driving up a high step throws a physical entity up. A physical
// entity's footprint is marked again at its (new or old) cell.
void MoveEntityStep(World& w, int slot, int angle, int distance);

// The mover `slot` has run into `other`: it evades, or, in a crowd, pushes a standing other of no
// greater importance 50 pixels away and pauses 20 frames.
void CollideWithEntity(World& w, int slot, int other);

}  // namespace world
