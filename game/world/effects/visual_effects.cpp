/*
 * Keeps five lists of effect records in w.Effects, each used from record 1 up to its count, with
 * record 0 as a spare. The adds claim the first free record and raise the count, and the update
 * passes fade, move and free records; the particle, scatter particle and effect sprite passes also
 * lower the count to the highest record in use. Each frame, fire emitters add sparks and scatter
 * particles add trail particles to the particle list, and sprite emitters add effect sprites.
 * UpdateVisualEffects runs the passes in a fixed order, so sparks made this frame fly at once,
 * while trail particles and emitted sprites are first aged on the next frame.
 */
#include "game/world/effects/visual_effects.h"

#include <algorithm>

#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

// The first free record from 1 to the list's end, or 0 when every one is in use; the count is
// raised to the record taken.
template <typename Records>
auto& TakeRecord(Records& records, int& count) {
    const auto free =
        std::find_if(records.begin() + 1, records.end(), [](const auto& r) { return !r.InUse; });
    // n is the index of the free record, so a full list gives 0. The count only rises: with count
    // 5, a free record 3 leaves it at 5 and a free record 7 makes it 7.
    const size_t n = free == records.end() ? 0 : static_cast<size_t>(free - records.begin());
    if (count < static_cast<int>(n))
        count = static_cast<int>(n);
    return records[n];
}

// The count after a record was freed: the highest record still in use, 0 when none.
template <typename Records>
void LowerCount(const Records& records, int& count) {
    while (count > 0 && !records[static_cast<size_t>(count)].InUse) --count;
}

int IntOf(double value) {
    return static_cast<int>(vb::Int(value));
}

// How many of a spawn of `count` are made: no more than the list holds, since the rest could only
// overwrite its spare record. A definition's explosion values may be any number.
int Capped(int count, int capacity) {
    return std::min(count, capacity);
}

// Steps 1 to 3 of a particle's frame: fade, fly along the heading, climb and fall.
template <typename P>
void FlyParticle(const World& w, P& p) {
    // Life falls first, so a particle with Life 255 and Fade 20 is at 15 after 12 frames and is
    // freed on the 13th by LandAndExpire.
    p.Life -= p.Fade;
    const Vector3 at = PointAtAngle(w.Trig, Vector3{p.X, p.Y, p.Z}, p.Heading, 0, p.GroundSpeed);
    p.X = at.x;
    p.Y = at.y;
    p.Z = at.z;
    // Z rises by the climb speed before Fall lowers that speed, so ClimbSpeed 3.3 with Fall 1
    // lifts Z by 3.3, 2.3, 1.3 and 0.3, and then brings it down.
    p.Z += p.ClimbSpeed;
    p.ClimbSpeed -= p.Fall;
}

// Steps 4 and 5: the particle slides on the ground, and dies when its life is spent.
template <typename P, typename Records>
void LandAndExpire(P& p, Records& records, int& count) {
    // A landed particle keeps its falling ClimbSpeed, so it is clamped back to 0 each frame while
    // its ground speed shrinks, from 1.2 to 1.0 to about 0.83.
    if (p.Z < 0) {
        p.Z = 0;
        p.GroundSpeed = static_cast<float>(p.GroundSpeed / 1.2);
    }
    if (p.Life < 1) {
        p.InUse = false;
        LowerCount(records, count);
    }
}

}  // namespace

void AddEffect1(World& w, double x, double y, int sprite) {
    VisualEffects& e = w.Effects;
    EffectSprite& s = TakeRecord(e.EffectSprites, e.EffectSpriteCount);
    s.X = static_cast<float>(x);
    s.Y = static_cast<float>(y);
    s.Sprite = sprite;
    // UpdateEffectSprites adds one to Frame before testing it, so a sprite whose group 1 has one
    // frame is freed on its first pass.
    s.Frame = 1;
    s.InUse = true;
}

void AddParticle(World& w, double x, double y, double z, int scheme, double heading, double speed,
                 double fade, double climb, double fall) {
    VisualEffects& e = w.Effects;
    Particle& p = TakeRecord(e.Particles, e.ParticleCount);
    vb::Random& rng = w.Rng();
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    p.Z = static_cast<float>(z);
    p.Life = 255;
    p.Scheme = scheme;
    p.Heading = vb::RoundInt(heading);
    p.ClimbSpeed = static_cast<float>(rng.Rnd() * climb + 0.3);
    p.GroundSpeed = static_cast<float>(rng.Rnd() * speed + 0.01);
    p.Fade = vb::RoundInt(fade);
    p.Fall = vb::RoundInt(fall);
    p.InUse = true;
}

void AddEffect3(World& w, double x, double y, double z, int scheme, double heading, double speed, double fade,
                double climb, double fall) {
    VisualEffects& e = w.Effects;
    ScatterParticle& p = TakeRecord(e.ScatterParticles, e.ScatterParticleCount);
    vb::Random& rng = w.Rng();
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    p.Z = static_cast<float>(z);
    p.Life = 255;
    p.Scheme = scheme;
    p.Heading = vb::RoundInt(heading);
    p.ClimbSpeed = static_cast<float>(rng.Rnd() * climb + 3);
    p.GroundSpeed = static_cast<float>(rng.Rnd() * speed + 1);
    p.Fade = vb::RoundInt(fade);
    p.Fall = static_cast<float>(fall);
    p.InUse = true;
}

void AddEffect4(World& w, double x, double y, double z, int rate, int fade) {
    VisualEffects& e = w.Effects;
    FireEmitter& f = TakeRecord(e.FireEmitters, e.FireEmitterCount);
    f.X = static_cast<float>(x);
    f.Y = static_cast<float>(y);
    f.Z = static_cast<float>(z);
    f.Life = 100;
    f.Rate = rate;
    f.Fade = fade;
    f.InUse = true;
}

void SpawnParticles(World& w, double x, double y, double z, int scheme, double speed, int count) {
    count = Capped(count, kMaxParticles);
    for (int i = 0; i < count; ++i) {
        const int heading = IntOf(360 * w.Rng().Rnd());
        AddParticle(w, x, y, z, scheme, heading, speed, 20, 6, 1);
    }
}

void SpawnParticlesAt(World& w, double x, double y, double z, int scheme, double speed, int count,
                      int angle) {
    count = Capped(count, kMaxParticles);
    for (int i = 0; i < count; ++i) {
        // With angle 10 and a draw of 0.5 the heading is 10 + 70 - 80 = 0, before wrapping.
        const int a = WrapAngleVar(angle + IntOf(140 * w.Rng().Rnd()) - 80);
        AddParticle(w, x, y, z, scheme, a, speed, 20, 4, 1);
    }
}

void SpawnBurst(World& w, double x, double y, double z, int scheme, int count) {
    count = Capped(count, kMaxScatterParticles);
    for (int i = 0; i < count; ++i) {
        const int heading = IntOf(360 * w.Rng().Rnd());
        AddEffect3(w, x, y, z, scheme, heading, 3, 20, 3, 1);
    }
}

void SpawnDebris(World& w, const Vector3& from, const Vector3& to) {
    const int base = AngleBetweenPoints(from, to);
    Vector3 p = from;
    int spin = 0;
    // There is one step per 2 pixels, rounded down by the loop test: a distance of 9 gives n 4.5
    // and 4 steps, and a distance below 2 gives none.
    const double n = GetDistance(from, to) / 2.0;
    for (int i = 1; i <= n; ++i) {
        p = PointAtAngle(w.Trig, p, base, 0, 2);
        // spin runs 60, 120 and on up to 360, then 60 again, since only a value past 360 is
        // wrapped.
        spin += 60;
        if (spin > 360)
            spin -= 360;
        // The coin comes first in each step; a speck then draws its heading, climb and ground
        // speed, and the spiral point draws its climb and ground speed.
        if (IntOf(2 * w.Rng().Rnd()) == 1) {
            const int heading = IntOf(360 * w.Rng().Rnd());
            AddParticle(w, p.x, p.y, 4, 1, heading, 0.1, 15, 0, 0);
        }
        const Vector3 around = PointAtAngle(w.Trig, p, spin, 0, 1);
        // Climb 0 and fall 0 give ClimbSpeed 0.3 and no fall, so each spiral point drifts upward
        // until fade 15 frees it on its 17th frame.
        AddParticle(w, around.x, around.y, 5, 6, spin, 0.3, 15, 0, 0);
    }
}

void UpdateVisualEffects(World& w) {
    UpdateFireEmitters(w);
    UpdateParticles(w);
    UpdateScatterParticles(w);
    UpdateEffectSprites(w);
    UpdateSpriteEmitters(w);
}

void UpdateFireEmitters(World& w) {
    VisualEffects& e = w.Effects;
    const int count = e.FireEmitterCount;
    for (int n = 1; n <= count; ++n) {
        FireEmitter& f = e.FireEmitters[static_cast<size_t>(n)];
        if (!f.InUse)
            continue;
        f.Life -= f.Fade;
        if (f.Life < 1)
            f.InUse = false;  // the count stays: later passes skip the freed record
        // An emitter freed this frame still throws its sparks. Each spark has speed 1.5, climb 4
        // and fall 0, so it rises at a steady rate until fade 35 frees it on its 8th frame.
        const int sparks = Capped(f.Rate, kMaxParticles);
        for (int i = 0; i < sparks; ++i) {
            const double heading = 360 * static_cast<double>(w.Rng().Rnd());
            AddParticle(w, f.X, f.Y, f.Z, 5, heading, 1.5, 35, 4, 0);
        }
    }
}

void UpdateParticles(World& w) {
    VisualEffects& e = w.Effects;
    // The count is copied, so the loop bound holds while LandAndExpire lowers ParticleCount; the
    // records past the lowered count are all free.
    const int count = e.ParticleCount;
    for (int n = 1; n <= count; ++n) {
        Particle& p = e.Particles[static_cast<size_t>(n)];
        if (!p.InUse)
            continue;
        FlyParticle(w, p);
        LandAndExpire(p, e.Particles, e.ParticleCount);
    }
}

void UpdateScatterParticles(World& w) {
    VisualEffects& e = w.Effects;
    const int count = e.ScatterParticleCount;
    for (int n = 1; n <= count; ++n) {
        ScatterParticle& p = e.ScatterParticles[static_cast<size_t>(n)];
        if (!p.InUse)
            continue;
        FlyParticle(w, p);
        // Each live scatter particle leaves a trail particle where it now is, before a negative Z
        // is clamped. The trail has speed 1, fade 50 (freed on its 6th frame), climb 0 and fall
        // 0.5, which rounds to 0, so it rises 0.3 a frame.
        const int heading = IntOf(360 * w.Rng().Rnd());
        AddParticle(w, p.X, p.Y, p.Z, p.Scheme, heading, 1, 50, 0, 0.5);
        LandAndExpire(p, e.ScatterParticles, e.ScatterParticleCount);
    }
}

void UpdateEffectSprites(World& w) {
    VisualEffects& e = w.Effects;
    const int count = e.EffectSpriteCount;
    for (int n = 1; n <= count; ++n) {
        EffectSprite& s = e.EffectSprites[static_cast<size_t>(n)];
        if (!s.InUse)
            continue;
        s.Frame += 1;
        // A sprite the table does not have counts no frames, so its effect ends at once.
        if (s.Frame > w.Services.assets->SpriteFrameCount(s.Sprite, 1)) {
            s.InUse = false;
            LowerCount(e.EffectSprites, e.EffectSpriteCount);
        }
    }
}

void UpdateSpriteEmitters(World& w) {
    VisualEffects& e = w.Effects;
    const int count = e.SpriteEmitterCount;
    for (int n = 1; n <= count; ++n) {
        SpriteEmitter& s = e.SpriteEmitters[static_cast<size_t>(n)];
        if (!s.InUse)
            continue;
        // An emitter at Life 1 is freed here but may still add a sprite this frame; this pass
        // never lowers SpriteEmitterCount.
        s.Life -= 1;
        if (s.Life < 1)
            s.InUse = false;
        // The draws come in the order coin, x offset, y offset; each offset lies within half of
        // Spread on either side of the emitter.
        if (IntOf(2 * w.Rng().Rnd()) == 1) {
            const double half = s.Spread / 2.0;
            const int dx = IntOf(s.Spread * static_cast<double>(w.Rng().Rnd()) - half);
            const int dy = IntOf(s.Spread * static_cast<double>(w.Rng().Rnd()) - half);
            AddEffect1(w, s.X + dx, s.Y + dy, s.Sprite);
        }
    }
}

void EffectListsLink::AddEffect1(World& w, double x, double y, int sprite) {
    world::AddEffect1(w, x, y, sprite);
}

void EffectListsLink::AddParticle(World& w, double x, double y, double z, int scheme, double heading,
                                  double speed, double fade, double climb, double fall) {
    world::AddParticle(w, x, y, z, scheme, heading, speed, fade, climb, fall);
}

void EffectListsLink::AddEffect4(World& w, double x, double y, double z, double rate, double fade) {
    world::AddEffect4(w, x, y, z, static_cast<int>(vb::Round(rate)), static_cast<int>(vb::Round(fade)));
}

}  // namespace world
