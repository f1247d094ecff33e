#pragma once
// Adding and ageing the visual effects. Every random draw goes through World::Rng(), in the order
// the comments give; the sprite frame counts come from the world's asset look-up.
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace world {

// One frame of every list: fire emitters, particles, scatter particles, effect sprites, sprite
// emitters. Each pass visits records 1 to its count as it stood when the pass began.
void UpdateVisualEffects(World& w);
void UpdateFireEmitters(World& w);
void UpdateParticles(World& w);
void UpdateScatterParticles(World& w);
void UpdateEffectSprites(World& w);
void UpdateSpriteEmitters(World& w);

// The adds take the first free record from 1; a full list writes record 0, which is never aged
// or drawn, so the effect is lost.
void AddEffect1(World& w, double x, double y, int sprite);
// ClimbSpeed = Rnd * climb + 0.3, then GroundSpeed = Rnd * speed + 0.01 (two draws, in that
// order). heading, fade and fall are rounded to whole numbers (halves to even).
void AddParticle(World& w, double x, double y, double z, int scheme, double heading, double speed,
                 double fade, double climb, double fall);
// A scatter particle: ClimbSpeed = Rnd * climb + 3, GroundSpeed = Rnd * speed + 1; fall is kept
// fractional.
void AddEffect3(World& w, double x, double y, double z, int scheme, double heading, double speed, double fade,
                double climb, double fall);
// A fire emitter with Life 100.
void AddEffect4(World& w, double x, double y, double z, int rate, int fade);

// The spawns, and a fire emitter's sparks of one frame, make at most as many as their list holds
// (a larger count could only overwrite the spare record 0).
// count particles in all directions (each heading drawn before the particle's own draws).
void SpawnParticles(World& w, double x, double y, double z, int scheme, double speed, int count);
// count particles in a cone from 80 degrees on one side of angle to 59 on the other.
void SpawnParticlesAt(World& w, double x, double y, double z, int scheme, double speed, int count, int angle);
// count scatter particles in all directions.
void SpawnBurst(World& w, double x, double y, double z, int scheme, int count);
// A spark trail from one point towards another: one step of 2 pixels per 2 pixels of distance,
// each a red speck with probability one half at height 4 and a blue-green spiral point at height 5.
void SpawnDebris(World& w, const Vector3& from, const Vector3& to);

// The entity store's effect requests (creation dust, explosions, fires) added to these lists, for a
// world's Services.effects (it keeps no state).
class EffectListsLink final : public EffectsLink {
public:
    void AddEffect1(World& w, double x, double y, int sprite) override;
    void AddParticle(World& w, double x, double y, double z, int scheme, double heading, double speed,
                     double fade, double climb, double fall) override;
    void AddEffect4(World& w, double x, double y, double z, double rate, double fade) override;
};

}  // namespace world
