/*
 * Checks a World's effect lists: effect sprites, particles, scatter particles, fire emitters and
 * sprite emitters. It covers how each list adds records, its per-frame updates, and the particles
 * some of them spawn. The world's random source and a replay generator share one seed, so a test
 * repeats the draws in the code's order and compares each value. Equal States at the end prove the
 * draw counts matched. Records start at index 1, record 0 takes writes when a list is full, and
 * the particle and sprite counts follow the highest live record, not the number live.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/world/effects/visual_effects.h"
#include "game/world/maths/angles.h"
#include "game/world/maths/trig_tables.h"
#include "game/world/testing/fakes.h"
#include "platform/basic/vb.h"

namespace world {
namespace {

constexpr uint32_t kSeed = 4321;

class EffectsTest : public ::testing::Test {
protected:
    // InitTrigTables fills the sine tables that the movement checks read back.
    EffectsTest() : rng(kSeed), replay(kSeed) {
        InitTrigTables(w.Trig);
        w.Services.random = &rng;
        w.Services.assets = &assets;
    }

    // Record 0 is left out because it only takes writes made when the list is full.
    int LiveParticles() const {
        int n = 0;
        for (int i = 1; i <= kMaxParticles; ++i) n += w.Effects.Particles[static_cast<size_t>(i)].InUse;
        return n;
    }

    testing::FakeAssets assets;
    vb::Random rng;
    vb::Random replay;  // the same sequence, to predict the draws
    World w;
    VisualEffects& e = w.Effects;
};

// Reusing freed record 2 leaves the count at 3, because the count is the highest record used. A
// new sprite starts at frame 1.
TEST_F(EffectsTest, AddsTakeTheFirstFreeRecordAndRaiseTheCount) {
    AddEffect1(w, 1, 1, 3);
    EXPECT_TRUE(e.EffectSprites[1].InUse);
    EXPECT_EQ(e.EffectSpriteCount, 1);
    AddEffect1(w, 2, 2, 3);
    AddEffect1(w, 3, 3, 3);
    e.EffectSprites[2].InUse = false;
    AddEffect1(w, 9, 8, 4);
    EXPECT_EQ(e.EffectSpriteCount, 3);
    EXPECT_EQ(e.EffectSprites[2].X, 9);
    EXPECT_EQ(e.EffectSprites[2].Y, 8);
    EXPECT_EQ(e.EffectSprites[2].Sprite, 4);
    EXPECT_EQ(e.EffectSprites[2].Frame, 1);

    // The same rule on the other lists.
    for (int i = 0; i < 3; ++i) {
        // Three of each fill records 1..3 of all three lists before record 2 is freed.
        AddParticle(w, 0, 0, 0, 1, 0, 1, 1, 1, 1);
        AddEffect3(w, 0, 0, 0, 1, 0, 1, 1, 1, 1);
        AddEffect4(w, 0, 0, 0, 1, 1);
    }
    e.Particles[2].InUse = e.ScatterParticles[2].InUse = e.FireEmitters[2].InUse = false;
    AddParticle(w, 5, 0, 0, 1, 0, 1, 1, 1, 1);
    AddEffect3(w, 5, 0, 0, 1, 0, 1, 1, 1, 1);
    AddEffect4(w, 5, 0, 0, 1, 1);
    EXPECT_EQ(e.Particles[2].X, 5);
    EXPECT_EQ(e.ScatterParticles[2].X, 5);
    EXPECT_EQ(e.FireEmitters[2].X, 5);
    EXPECT_EQ(e.ParticleCount, 3);
    EXPECT_EQ(e.ScatterParticleCount, 3);
    EXPECT_EQ(e.FireEmitterCount, 3);
}

TEST_F(EffectsTest, AFullListWritesRecordZeroWhichIsNeverAged) {
    // With every record from 1 to the maximum in use, one more add writes record 0 and the count
    // stays at the maximum. The updates skip record 0, so its frame stays 1 and its life 255,
    // while record 1 (fade 1) drops to 254.
    for (int i = 1; i <= kMaxEffectSprites; ++i) AddEffect1(w, i, 0, 1);
    for (int i = 1; i <= kMaxParticles; ++i) AddParticle(w, i, 0, 10, 1, 0, 0, 1, 0, 0);
    EXPECT_EQ(e.EffectSpriteCount, kMaxEffectSprites);
    EXPECT_EQ(e.ParticleCount, kMaxParticles);
    AddEffect1(w, -7, 0, 1);
    AddParticle(w, -7, 0, 10, 1, 0, 0, 1, 0, 0);
    EXPECT_EQ(e.EffectSprites[0].X, -7);
    EXPECT_EQ(e.Particles[0].X, -7);
    EXPECT_EQ(e.EffectSpriteCount, kMaxEffectSprites);
    EXPECT_EQ(e.ParticleCount, kMaxParticles);
    EXPECT_EQ(e.EffectSprites[kMaxEffectSprites].X, kMaxEffectSprites);  // nothing was overwritten

    assets.frameCounts[{1, 1}] = 5;
    UpdateEffectSprites(w);
    UpdateParticles(w);
    EXPECT_EQ(e.EffectSprites[0].Frame, 1);
    EXPECT_EQ(e.Particles[0].Life, 255);
    EXPECT_EQ(e.Particles[1].Life, 254);
}

TEST_F(EffectsTest, ParticleValuesDrawClimbThenGroundSpeedAndRoundTheWholeFields) {
    // Whole fields round halves to even: heading 90.5 becomes 90, fade 20.5 becomes 20, and the
    // ground range 1.5 becomes 2. Climb speed is drawn before ground speed.
    AddParticle(w, 10, 20, 3, 4, 90.5, 2, 20.5, 6, 1.5);
    const Particle& p = e.Particles[1];
    const double climb = replay.Rnd() * 6.0 + 0.3;
    const double ground = replay.Rnd() * 2.0 + 0.01;
    EXPECT_FLOAT_EQ(p.ClimbSpeed, static_cast<float>(climb));
    EXPECT_FLOAT_EQ(p.GroundSpeed, static_cast<float>(ground));
    EXPECT_EQ(p.Life, 255);
    EXPECT_EQ(p.Scheme, 4);
    EXPECT_EQ(p.Heading, 90);  // halves go to the even neighbour
    EXPECT_EQ(p.Fade, 20);
    EXPECT_EQ(p.Fall, 2);
    EXPECT_EQ(p.Z, 3);

    // Scatter speeds come from fixed ranges, climb 3..6 and ground 1..4, and the scatter's fall of
    // 0.5 is kept as a fraction.
    AddEffect3(w, 0, 0, 0, 6, 45, 3, 20, 3, 0.5);
    const ScatterParticle& s = e.ScatterParticles[1];
    const double climb3 = replay.Rnd() * 3.0 + 3;
    const double ground3 = replay.Rnd() * 3.0 + 1;
    EXPECT_FLOAT_EQ(s.ClimbSpeed, static_cast<float>(climb3));
    EXPECT_FLOAT_EQ(s.GroundSpeed, static_cast<float>(ground3));
    EXPECT_FLOAT_EQ(s.Fall, 0.5f);

    AddEffect4(w, 1, 2, 3, 4, 5);
    const FireEmitter& f = e.FireEmitters[1];
    // A fire starts with life 100.
    EXPECT_EQ(f.Life, 100);
    EXPECT_EQ(f.Rate, 4);
    EXPECT_EQ(f.Fade, 5);
}

TEST_F(EffectsTest, AParticleFliesClimbsFallsAndSlidesToRestOnTheGround) {
    // Each update moves X by GroundSpeed along heading 90, adds ClimbSpeed to Z, subtracts Fall
    // from ClimbSpeed and subtracts Fade from Life: 100+3, 0+2, 2-1, 255-10.
    AddParticle(w, 100, 100, 0, 1, 90, 0, 10, 0, 0);
    Particle& p = e.Particles[1];
    p.GroundSpeed = 3;
    p.ClimbSpeed = 2;
    p.Fall = 1;
    UpdateParticles(w);
    EXPECT_FLOAT_EQ(p.X, 103);
    EXPECT_NEAR(p.Y, 100, 1e-4);
    EXPECT_FLOAT_EQ(p.Z, 2);
    EXPECT_FLOAT_EQ(p.ClimbSpeed, 1);
    EXPECT_EQ(p.Life, 245);
    UpdateParticles(w);  // z 3, climb 0
    UpdateParticles(w);  // z 3, climb -1
    UpdateParticles(w);  // z 2, climb -2
    UpdateParticles(w);  // z 0, climb -3
    EXPECT_FLOAT_EQ(p.Z, 0);
    EXPECT_FLOAT_EQ(p.GroundSpeed, 3);
    UpdateParticles(w);  // below the ground: held at 0 and slowed
    EXPECT_FLOAT_EQ(p.Z, 0);
    EXPECT_FLOAT_EQ(p.GroundSpeed, static_cast<float>(3 / 1.2));
    const float x = p.X;
    // On the ground the particle still moves by its current speed and is then slowed again: X
    // gains 3/1.2 and the speed becomes 3/1.44.
    UpdateParticles(w);
    EXPECT_FLOAT_EQ(p.Z, 0);
    EXPECT_FLOAT_EQ(p.X, x + static_cast<float>(3 / 1.2));
    EXPECT_NEAR(p.GroundSpeed, 3 / 1.2 / 1.2, 1e-5);
}

TEST_F(EffectsTest, ParticlesDieWhenLifeFallsBelowOneAndTheCountDropsToTheHighestLive) {
    // A particle dies on the update that leaves Life below 1. Fade 85 gives 170, 85, 0, and fade
    // 128 gives 127, -1. When record 3 dies, the count drops to the next live record, 2.
    AddParticle(w, 0, 0, 0, 1, 0, 0, 85, 0, 0);   // 1: 255 / 85 = 3 frames exactly
    AddParticle(w, 0, 0, 0, 1, 0, 0, 100, 0, 0);  // 2: 3 frames (255 -> 155 -> 55 -> -45)
    AddParticle(w, 0, 0, 0, 1, 0, 0, 128, 0, 0);  // 3: 2 frames
    UpdateParticles(w);
    EXPECT_EQ(e.ParticleCount, 3);
    UpdateParticles(w);
    EXPECT_FALSE(e.Particles[3].InUse);
    EXPECT_EQ(e.ParticleCount, 2);
    UpdateParticles(w);
    EXPECT_FALSE(e.Particles[1].InUse);
    EXPECT_FALSE(e.Particles[2].InUse);
    EXPECT_EQ(e.ParticleCount, 0);
    EXPECT_EQ(e.Particles[1].Life, 0);  // a freed record keeps its fields

    // A record freed below a live one leaves the count alone.
    AddParticle(w, 0, 0, 0, 1, 0, 0, 255, 0, 0);
    // These take records 1 and 2. Fade 255 empties record 1 on the first update, while record 2
    // lives on.
    AddParticle(w, 0, 0, 0, 1, 0, 0, 1, 0, 0);
    UpdateParticles(w);
    EXPECT_EQ(e.ParticleCount, 2);
    EXPECT_FALSE(e.Particles[1].InUse);
}

TEST_F(EffectsTest, AnEffectSpriteRunsThroughItsGroupOneFramesThenEnds) {
    // Only group 1's frame count (5) is used; group 2's 50 is there to show it is ignored. A
    // sprite ends on the update that takes its frame past 5, to 6.
    assets.frameCounts[{7, 1}] = 5;
    assets.frameCounts[{7, 2}] = 50;
    AddEffect1(w, 0, 0, 7);
    AddEffect1(w, 0, 0, 7);
    e.EffectSprites[1].Frame = 3;  // started two frames earlier
    for (int frame = 2; frame <= 5; ++frame) {
        UpdateEffectSprites(w);
        EXPECT_TRUE(e.EffectSprites[2].InUse) << frame;
        EXPECT_EQ(e.EffectSprites[2].Frame, frame);
    }
    // Sprite 1 went 4, 5, 6 and ended on the third update, but live sprite 2 keeps the count at 2.
    EXPECT_FALSE(e.EffectSprites[1].InUse);
    EXPECT_EQ(e.EffectSpriteCount, 2);
    UpdateEffectSprites(w);
    EXPECT_FALSE(e.EffectSprites[2].InUse);
    EXPECT_EQ(e.EffectSprites[2].Frame, 6);
    EXPECT_EQ(e.EffectSpriteCount, 0);

    AddEffect1(w, 0, 0, 99);  // a sprite without frames ends on its first update
    UpdateEffectSprites(w);
    EXPECT_FALSE(e.EffectSprites[1].InUse);
    EXPECT_EQ(e.EffectSpriteCount, 0);
}

TEST_F(EffectsTest, ABurstOfThreeLeavesOneTrailParticlePerSparkForThirteenFrames) {
    // Each spark draws heading, climb and ground in that order. Every scatter update leaves one
    // trail particle per spark, 3 per frame, so 36 after 12 frames. The 13th frame adds 3 more and
    // ends all sparks, and a further update adds none.
    SpawnBurst(w, 50, 60, 0, 2, 3);
    EXPECT_EQ(e.ScatterParticleCount, 3);
    for (int i = 1; i <= 3; ++i) {
        const ScatterParticle& s = e.ScatterParticles[static_cast<size_t>(i)];
        const int heading = static_cast<int>(vb::Int(360 * replay.Rnd()));
        const double climb = replay.Rnd() * 3.0 + 3;
        const double ground = replay.Rnd() * 3.0 + 1;
        EXPECT_EQ(s.Heading, heading);
        EXPECT_FLOAT_EQ(s.ClimbSpeed, static_cast<float>(climb));
        EXPECT_FLOAT_EQ(s.GroundSpeed, static_cast<float>(ground));
        EXPECT_EQ(s.Fade, 20);
        EXPECT_FLOAT_EQ(s.Fall, 1);
        EXPECT_EQ(s.Scheme, 2);
    }
    for (int frame = 1; frame <= 12; ++frame) UpdateScatterParticles(w);
    EXPECT_EQ(e.ScatterParticleCount, 3);
    EXPECT_EQ(LiveParticles(), 36);
    UpdateScatterParticles(w);
    EXPECT_EQ(e.ScatterParticleCount, 0);
    EXPECT_EQ(LiveParticles(), 39);
    UpdateScatterParticles(w);
    EXPECT_EQ(LiveParticles(), 39);
    const Particle& trail = e.Particles[1];
    EXPECT_EQ(trail.Scheme, 2);
    EXPECT_EQ(trail.Fade, 50);
    EXPECT_EQ(trail.Fall, 0);  // 0.5 rounds to the even 0
    // Trail ground speed lies in [0.01, 1.01): a range of 1 plus 0.01.
    EXPECT_GE(trail.GroundSpeed, 0.01f);
    EXPECT_LT(trail.GroundSpeed, 1.01f);
}

TEST_F(EffectsTest, SpawnParticlesAndTheConeDrawTheHeadingBeforeEachParticle) {
    // Two particles with ground range 20, each drawing its heading before climb and ground.
    SpawnParticles(w, 1, 2, 3, 4, 20, 2);
    for (int i = 1; i <= 2; ++i) {
        const Particle& p = e.Particles[static_cast<size_t>(i)];
        EXPECT_EQ(p.Heading, static_cast<int>(vb::Int(360 * replay.Rnd())));
        EXPECT_FLOAT_EQ(p.ClimbSpeed, static_cast<float>(replay.Rnd() * 6.0 + 0.3));
        EXPECT_FLOAT_EQ(p.GroundSpeed, static_cast<float>(replay.Rnd() * 20.0 + 0.01));
        EXPECT_EQ(p.Fade, 20);
        EXPECT_EQ(p.Fall, 1);
    }
    // 200 particles in a cone around heading 30: 30 + Int(140*Rnd) - 80 covers -50..89. Values
    // below 1 wrap by 360, giving 310..360 or 1..89.
    SpawnParticlesAt(w, 0, 0, 0, 1, 5, 200, 30);
    for (int i = 3; i <= 202; ++i) {
        const Particle& p = e.Particles[static_cast<size_t>(i)];
        int expected = 30 + static_cast<int>(vb::Int(140 * replay.Rnd())) - 80;
        if (expected < 1)
            expected += 360;
        replay.Rnd();
        replay.Rnd();
        ASSERT_EQ(p.Heading, expected) << i;
        EXPECT_TRUE(p.Heading >= 310 || p.Heading <= 89) << p.Heading;
    }
}

TEST_F(EffectsTest, DebrisStepsTwoPixelsPerStepWithAProbableRedSpeckAndASpiralPoint) {
    // Points one pixel apart give no step and make no random draw.
    SpawnDebris(w, Vector3{10, 10, 0}, Vector3{11, 10, 0});
    EXPECT_EQ(e.ParticleCount, 0);
    EXPECT_EQ(rng.State(), replay.State());

    SpawnDebris(w, Vector3{10, 100, 0}, Vector3{30, 100, 0});  // 20 pixels to the right
    const size_t base = 92;  // the bearing's octant approximation for a level line
    ASSERT_EQ(AngleBetweenPoints(Vector3{10, 100, 0}, Vector3{30, 100, 0}), 92);
    int specks = 0;
    int n = 0;
    float x = 10, y = 100;
    // 20 pixels at 2 per step give 10 steps. Each step draws once for a speck (Int(2*Rnd) == 1),
    // and a speck then draws a heading and two speeds. Every step also adds a spiral point one
    // pixel off the path, turning 60 per step: 60, 120, up to 360 at step 6.
    for (int step = 1; step <= 10; ++step) {
        x += 2 * w.Trig.SinTable[base];
        y += 2 * w.Trig.NegCosTable[base];
        const bool speck = vb::Int(2 * replay.Rnd()) == 1;
        if (speck) {
            const Particle& p = e.Particles[static_cast<size_t>(++n)];
            EXPECT_EQ(p.Heading, static_cast<int>(vb::Int(360 * replay.Rnd())));
            replay.Rnd();
            replay.Rnd();
            EXPECT_EQ(p.Scheme, 1);
            EXPECT_EQ(p.Z, 4);
            EXPECT_NEAR(p.X, x, 1e-4);
            EXPECT_NEAR(p.Y, y, 1e-4);
            ++specks;
        }
        const Particle& s = e.Particles[static_cast<size_t>(++n)];
        replay.Rnd();
        replay.Rnd();
        EXPECT_EQ(s.Scheme, 6);
        EXPECT_EQ(s.Z, 5);
        EXPECT_EQ(s.Fade, 15);
        const int spin = (step * 60 - 1) % 360 + 1;
        EXPECT_EQ(s.Heading, spin);
        EXPECT_NEAR(s.X, x + w.Trig.SinTable[static_cast<size_t>(spin)], 1e-4);
        EXPECT_NEAR(s.Y, y + w.Trig.NegCosTable[static_cast<size_t>(spin)], 1e-4);
    }
    EXPECT_EQ(e.ParticleCount, 10 + specks);
    EXPECT_EQ(rng.State(), replay.State());
}

TEST_F(EffectsTest, FireSpraysYellowSparksEveryFrameItBurnsAndKeepsItsCount) {
    // Rate 2 and fade 30 take life to 70, 40, 10, -20, with two sparks per frame including the
    // frame the fire goes out, so 8 sparks. The fire count stays at 2 although both emitters are
    // gone.
    AddEffect4(w, 5, 6, 7, 2, 30);
    AddEffect4(w, 0, 0, 0, 0, 1);
    e.FireEmitters[2].InUse = false;
    for (int frame = 1; frame <= 4; ++frame) UpdateFireEmitters(w);  // life 70, 40, 10, -20
    EXPECT_FALSE(e.FireEmitters[1].InUse);
    EXPECT_EQ(e.FireEmitterCount, 2);
    EXPECT_EQ(e.ParticleCount, 8);  // it also sprays on the frame it goes out
    UpdateFireEmitters(w);
    EXPECT_EQ(e.ParticleCount, 8);
    const Particle& spark = e.Particles[1];
    EXPECT_EQ(spark.Scheme, 5);
    EXPECT_EQ(spark.Fade, 35);
    EXPECT_EQ(spark.Fall, 0);
    EXPECT_EQ(spark.X, 5);
    EXPECT_EQ(spark.Z, 7);
    // Fire spark headings use Round rather than Int.
    EXPECT_EQ(spark.Heading, static_cast<int>(vb::Round(360 * static_cast<double>(replay.Rnd()))));
}

TEST_F(EffectsTest, OneFrameRunsFireBeforeParticlesSoNewSparksAgeAtOnce) {
    // The fire sprays before particles update, so its spark loses fade 35 in the same frame. The
    // fire itself loses its fade of 1, and the sprite steps to frame 2.
    AddEffect4(w, 0, 0, 0, 1, 1);
    AddEffect1(w, 0, 0, 3);
    assets.frameCounts[{3, 1}] = 9;
    UpdateVisualEffects(w);
    EXPECT_EQ(e.Particles[1].Life, 255 - 35);
    EXPECT_EQ(e.EffectSprites[1].Frame, 2);
    EXPECT_EQ(e.FireEmitters[1].Life, 99);
}

// A definition's explosion intensity and radius become particle counts and a fire's rate: any
// number, however large, fills the list at most and returns at once.
TEST_F(EffectsTest, SpawnsOfAnySizeFillTheListAtMostAndEndAtOnce) {
    // Each spawn stops once its list is full, so a count of two billion returns at once. The
    // effects are reset where the next check needs an empty particle list.
    constexpr int kHuge = 2'000'000'000;
    SpawnParticlesAt(w, 50, 50, 0, 5, 3, kHuge, 90);
    EXPECT_EQ(LiveParticles(), kMaxParticles);
    e = VisualEffects{};
    SpawnParticles(w, 50, 50, 0, 4, 5, kHuge);
    EXPECT_EQ(LiveParticles(), kMaxParticles);
    SpawnBurst(w, 50, 50, 0, 5, kHuge);
    EXPECT_EQ(e.ScatterParticleCount, kMaxScatterParticles);
    e = VisualEffects{};
    AddEffect4(w, 50, 50, 0, kHuge, 15);
    UpdateFireEmitters(w);
    EXPECT_EQ(LiveParticles(), kMaxParticles);
}

TEST_F(EffectsTest, ASpriteEmitterScattersExplosionsWhileItLives) {
    // The emitter draws once per live frame. On a 1 it adds an explosion sprite offset by
    // Int(10*Rnd-5), -5..4, on each axis. Once it has ended no draw is made, as the equal States
    // show, and its count stays at 1.
    SpriteEmitter& s = e.SpriteEmitters[1];
    s = SpriteEmitter{100, 200, 0, 2, true, 10, 4};
    e.SpriteEmitterCount = 1;
    int expected = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        UpdateSpriteEmitters(w);
        if (frame > 2)
            continue;  // gone after the second frame
        if (vb::Int(2 * replay.Rnd()) == 1) {
            const int dx = static_cast<int>(vb::Int(10 * static_cast<double>(replay.Rnd()) - 5));
            const int dy = static_cast<int>(vb::Int(10 * static_cast<double>(replay.Rnd()) - 5));
            ++expected;
            const EffectSprite& added = e.EffectSprites[static_cast<size_t>(expected)];
            EXPECT_EQ(added.X, 100 + dx);
            EXPECT_EQ(added.Y, 200 + dy);
            EXPECT_EQ(added.Sprite, 4);
        }
    }
    EXPECT_FALSE(s.InUse);
    EXPECT_EQ(e.SpriteEmitterCount, 1);
    EXPECT_EQ(e.EffectSpriteCount, expected);
    EXPECT_EQ(rng.State(), replay.State());
}

}  // namespace
}  // namespace world
