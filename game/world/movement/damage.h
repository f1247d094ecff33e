#pragma once
// Explosions, the damage they do around them, and death.
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace world {

// The entity blows up where it is: metal, sparks and fire particles, damage to everything in its
// blast radius, then it is destroyed.
void ExplodeEntity(World& w, int slot);

// Damages the object on the tile of pixel point p, then every live hittable entity nearer than
// radius * 10 pixels (throwing metal off the side facing the blast). `type` is not used.
void AreaDamage(World& w, const Vector3& p, int radius, int intensity, int type);

// Lowers the entity's health by `amount`; below 1 the entity stops being updated and the destroy
// event is raised (again for each further damage until it is gone).
void DamageEntity(World& w, int slot, double amount);

}  // namespace world
