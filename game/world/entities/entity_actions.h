#pragma once
// Actions an entity performs at once: deploy, fire, jump to a place, animate; and the test of a
// point against its picture.
#include "game/world/state/world.h"

namespace world {

// Replaces the entity by its deploy object on its tile (destroyed with all effects; nothing
// replaces it when the place is refused). Refused for a slot that is not alive or a definition
// without a deploy object.
void DeployEntity(World& w, int slot);

// Launches the entity's weapon object from its muzzle at tile point (ax, ay, az) against
// `target`. Returns the shot's slot, 0 when none was launched.
int FireWeapon(World& w, int slot, float ax, float ay, float az, int target);

// Moves the entity to pixel (x, y, z) at once, its footprint with it.
void SetEntityPosition(World& w, int slot, float x, float y, float z);

// One tick of the sprite animation: the body, or for an entity with a turret only the top sprite.
void AnimateEntity(World& w, int slot);

// True when map pixel (x, y) lies strictly inside the picture of the entity's current frame (the
// in-game input tests a screen point by converting it to map pixels first).
bool EntityPictureContains(const World& w, int slot, double x, double y);

}  // namespace world
