#pragma once
// The visual-effect records: explosions and other animated sprites, flying pixels, sparks that
// leave trails, fires that spray sparks, and sprite emitters. Each list is a fixed array whose live
// records are numbered from 1; record 0 only takes an add that finds the list full. A list's count
// holds the highest record number added or still in use (0 = empty). The lists are purely visual
// and local to this machine, and they are never cleared between games.
#include <array>

namespace world {

inline constexpr int kMaxEffectSprites = 200;
inline constexpr int kMaxParticles = 500;
inline constexpr int kMaxScatterParticles = 500;
inline constexpr int kMaxFireEmitters = 500;
inline constexpr int kMaxSpriteEmitters = 500;

// An animated sprite such as an explosion; it ends after the frames of its sprite's group 1.
struct EffectSprite {
    bool InUse = false;
    float X = 0;  // world position in pixels
    float Y = 0;
    int Sprite = 0;  // sprite table index
    int Frame = 0;   // 1 when added
};

// A pixel that flies, rises, falls and fades; Life (255 when added) is its colour intensity.
struct Particle {
    float X = 0;
    float Y = 0;
    float Z = 0;  // height above the ground
    int Life = 0;
    bool InUse = false;
    int Scheme = 0;         // colour scheme: 1 red, 2 green, 3 blue, 4 grey, 5 yellow, 6 blue-green
    int Heading = 0;        // direction of flight, whole degrees
    float ClimbSpeed = 0;   // added to Z each frame
    float GroundSpeed = 0;  // distance flown along Heading each frame
    int Fade = 0;           // Life lost per frame
    int Fall = 0;           // ClimbSpeed lost per frame
};

// A spark that leaves a trail of particles; as Particle, but its Fall is fractional.
struct ScatterParticle {
    float X = 0;
    float Y = 0;
    float Z = 0;
    int Life = 0;
    bool InUse = false;
    int Scheme = 0;
    int Heading = 0;
    float ClimbSpeed = 0;
    float GroundSpeed = 0;
    int Fade = 0;
    float Fall = 0;
};

// A fire that sprays yellow sparks until it burns out.
struct FireEmitter {
    float X = 0;
    float Y = 0;
    float Z = 0;
    int Life = 0;  // 100 when added
    bool InUse = false;
    int Rate = 0;  // particles sprayed per frame
    int Fade = 0;  // Life lost per frame
};

// Scatters effect sprites around a point while it lives.
struct SpriteEmitter {
    float X = 0;
    float Y = 0;
    float Z = 0;
    int Life = 0;
    bool InUse = false;
    int Spread = 0;  // pixels
    int Sprite = 0;
};

struct VisualEffects {
    std::array<EffectSprite, kMaxEffectSprites + 1> EffectSprites{};
    int EffectSpriteCount = 0;
    std::array<Particle, kMaxParticles + 1> Particles{};
    int ParticleCount = 0;
    std::array<ScatterParticle, kMaxScatterParticles + 1> ScatterParticles{};
    int ScatterParticleCount = 0;
    std::array<FireEmitter, kMaxFireEmitters + 1> FireEmitters{};
    int FireEmitterCount = 0;
    std::array<SpriteEmitter, kMaxSpriteEmitters + 1> SpriteEmitters{};
    int SpriteEmitterCount = 0;
};

}  // namespace world
