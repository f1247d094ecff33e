#pragma once
// Gradual turning of the body, the turret and the drift direction. Each call turns the field a
// fixed step the short way round and snaps it to the wanted angle once it is close.
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace world {

// Turns Dir toward pixel point p by `step` degrees (a quarter of it while a traction-bound entity
// is off the ground). True when the entity faces the point.
bool TurnTowardPoint(World& w, int slot, const Vector3& p, int step);

// Turns TopDir toward pixel point p by 6 degrees. True when the turret faces the point.
bool TurnTopToward(World& w, int slot, const Vector3& p);

// Turns DriftDir toward `want` by `step` degrees (11 for a step of 22 or more).
void TurnDriftDir(World& w, int slot, int want, int step);

}  // namespace world
