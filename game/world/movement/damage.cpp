/*
 * Explosion and damage handling. ExplodeEntity reads the entity's explosion attributes, spawns its
 * effects, runs AreaDamage at its position and then destroys its slot. AreaDamage first damages
 * the occupant of the tile under the blast point, then each alive, hittable entity close enough to
 * it, so an entity found both ways takes the damage twice. DamageEntity takes the amount off
 * health, rounds it, and once health falls below 1 stops the entity updating and raises a destroy
 * event.
 */
#include "game/world/movement/damage.h"

#include "game/world/effects/visual_effects.h"
#include "game/world/entities/entity_store.h"
#include "game/world/events/game_event.h"
#include "game/world/map/tile_coords.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

// Metal flies off the side of entity i that faces the blast at p.
void ThrowMetalTowardBlast(World& w, const Entity& i, const ObjectDef& d, const Vector3& p) {
    int a = GetAngle(i.X, i.Y, p.x, p.y);
    // Wraps any bearing outside 0..360 before it indexes the tables.
    if (a < 0 || a > 360)
        WrapAngle(a);
    // Particles start size * 8 pixels from the entity's centre on the blast side, e.g. 16 pixels
    // for size 2.
    const double s = d.Attr(attribute::kSize) * 8.0;
    SpawnParticlesAt(w, i.X + w.Trig.SinTable[a] * s, i.Y + w.Trig.NegCosTable[a] * s, i.Z, 4, 2, 8, a);
}

}  // namespace

void ExplodeEntity(World& w, int slot) {
    const Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    // Position and attributes are copied before DestroyEntity runs at the end, so nothing is read
    // from the slot after it is freed.
    const Vector3 at{e.X, e.Y, e.Z};
    const int radius = d.Attr(attribute::kExplosionRadius);
    const int intensity = d.Attr(attribute::kExplosionIntensity);
    if (d.Has(ability::kThrowsMetalAtDeath))
        SpawnParticles(w, at.x, at.y, at.z, 4, 5, 8);
    if (d.Has(ability::kThrowsSparklesAtCollide))
        SpawnBurst(w, at.x, at.y, at.z, 5, 3);
    SpawnParticlesAt(w, at.x, at.y, at.z, 5, radius, intensity, e.Dir + 180);
    AreaDamage(w, at, radius, intensity, d.Attr(attribute::kExplosionType));
    DestroyEntity(w, slot);
}

void AreaDamage(World& w, const Vector3& p, int radius, int intensity, int /*type*/) {
    const int tx = PixelToTileX(p.x);
    const int ty = PixelToTileY(p.y);
    // The tile is checked against the grid first; an occupant is damaged only if its definition
    // allows it.
    if (MapTileGrid::Contains(tx, ty) && w.MapTiles(tx, ty).Occupied) {
        const int occupant = w.MapTiles(tx, ty).Occupant;
        if (DefinitionOf(w, EntityAt(w, occupant)).Has(ability::kCanBeDamaged))
            DamageEntity(w, occupant, intensity);
    }
    const int last = w.Entities.LastEntitySlot;
    // Slots 1 to LastEntitySlot inclusive; slot 0 is never scanned.
    for (int k = 1; k <= last; ++k) {
        if (!EntityIs(w, k, kIsAlive) || !EntityIs(w, k, kIsHittable))
            continue;
        const Entity& i = EntityAt(w, k);
        const ObjectDef& d = DefinitionOf(w, i);
        // Only entities strictly closer than radius * 10 by rounded distance are hit, so radius 3
        // reaches distance 29 but not 30.
        if (GetDistance(p, {i.X, i.Y, i.Z}) >= radius * 10)
            continue;
        if (d.Has(ability::kThrowsMetalWhenHit))
            ThrowMetalTowardBlast(w, i, d, p);
        if (d.Has(ability::kCanBeDamaged))
            DamageEntity(w, k, intensity);
    }
}

void DamageEntity(World& w, int slot, double amount) {
    // Slot 0 and numbers outside the entity slots are ignored.
    if (slot < 1 || !IsEntitySlot(slot))
        return;
    Entity& e = EntityAt(w, slot);
    int& health = e.Params[param::kHealth];
    // Health is rounded half to even after subtracting, e.g. 10 - 2.5 = 7.5 gives 8.
    health = static_cast<int>(vb::Round(health - amount));
    if (health < 1) {
        // NoUpdate is set before the destroy event, so the entity is not updated again while the
        // event is pending.
        e.NoUpdate = true;
        DoGameEvent(w, kEventDestroyEntity, {slot});
    }
}

}  // namespace world
