/*
 * Checks WorldView's drawing passes against the fixture's solid-coloured pictures, reading back
 * pixel colours and the recorded draw order. Each test places entities by hand, calls one pass,
 * and compares the pixels at known coordinates, with the arithmetic worked from picture sizes and
 * offsets. WordShotTest wires a fake battle frame and a recording sound sink into the fixture's
 * links. This lets repeated DrawWordShot calls be followed frame by frame: frame count, sounds,
 * particles and who leaves play.
 */
#include <gtest/gtest.h>

#include <utility>

#include "game/shell/render/testing/frame_fakes.h"
#include "game/shell/render/tests/render_fixture.h"
#include "game/shell/sound/sound_effects.h"

namespace shell {
namespace {

using namespace shell_test;
using world::Entity;

// Expected colours are packed from RGB with the same conversion the drawing code uses, so they
// compare directly with At.
uint16_t Color(int r, int g, int b) {
    return surface::ToRgb565(r, g, b);
}

TEST(DrawObjects, LowerOnTheScreenIsDrawnLaterAndEqualHeightsGoBySlot) {
    RenderFixture f;
    f.Place(1, kBlock, 20, 30);      // layer y 30
    f.Place(2, kOther, 20, 26);      // layer y 26, overlapped from below by slot 1
    f.Place(3, kOther, 22, 30);      // layer y 30 like slot 1: drawn after it
    f.Place(4, kBlock, 50, 40, 30);  // lifted by a third of its height: layer y 30
    f.Place(5, kBlock, 40, 10).Alive = false;
    f.Place(6, kBlock, 40, 10).NoUpdate = true;
    f.Place(7, kNoSpriteDef, 40, 10);
    f.Place(8, kBlock, -10, 10);  // wholly left of the layer
    f.Place(9, kBlock, 40, 60);   // wholly below it
    // With offsets (4, 4) each 8 x 8 picture spans position -4 to +3. Slot 1 covers x 16 to 23 and
    // y 26 to 33, and slot 3 covers x 18 to 25. Slot 4 at height 30 is raised 30 / 3 = 10 rows
    // from y 40.
    f.view->DrawObjects();
    EXPECT_EQ(f.view->LastDrawOrder, (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(f.At(17, 27), PicColor(kBlockPic));  // slot 1 over slot 2
    EXPECT_EQ(f.At(17, 23), PicColor(kOtherPic));  // slot 2 where nothing covers it
    EXPECT_EQ(f.At(21, 31), PicColor(kOtherPic));  // slot 3 over slot 1
    EXPECT_EQ(f.At(50, 27), PicColor(kBlockPic));  // slot 4 drawn 10 pixels up
    EXPECT_EQ(f.At(50, 37), 0);
    // Slot 1 keeps 64 - 48 = 16 block pixels once slot 3 covers its columns 18 to 23, and slot 4
    // adds its full 64, giving 80.
    EXPECT_EQ(f.Count(0, 0, 64, 48, PicColor(kBlockPic)), 64 - 6 * 8 + 64);  // slot 3 covers 6 columns
}

TEST(DrawObjects, NothingMoreThanAHundredPixelsBelowTheScreenIsDrawn) {
    RenderFixture f;  // screen height 88
    world::ObjectDef& hanging = f.world.ObjectDefs[kOther];
    hanging.Attributes[world::attribute::kSpritePositionY] = 186;  // the picture hangs far above
    // The cutoff is 88 + 100 = 188, so y 188 passes and 189 fails. The offset of 186 puts the
    // first picture's top at layer row 2.
    f.Place(1, kOther, 20, 188);
    f.Place(2, kOther, 40, 189);
    f.view->DrawObjects();
    EXPECT_EQ(f.view->LastDrawOrder, std::vector<int>{1});
    EXPECT_EQ(f.At(20, 3), PicColor(kOtherPic));
    EXPECT_EQ(f.At(40, 3), 0);
}

TEST(DrawObjects, PicturesAtTheLayerEdgesAreClipped) {
    RenderFixture f;
    f.scroll.ScrollX = 100;
    f.scroll.ScrollY = 50;
    f.Place(1, kBlock, 102, 52);  // top-left corner at (-2, -2)
    f.Place(2, kBlock, 166, 96);  // bottom-right corner at (70, 54)
    f.Place(3, kBlock, 90, 60);   // right edge at -6
    // After the scroll, slot 1 shows its 6 x 6 lower-right part and slot 2 shows 2 columns (62,
    // 63) by 6 rows (42 to 47). Slot 3 at view x -10 spans -14 to -7 and is dropped.
    f.view->DrawObjects();
    EXPECT_EQ(f.view->LastDrawOrder, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.Count(0, 0, 64, 48, PicColor(kBlockPic)), 6 * 6 + 2 * 6);
    EXPECT_EQ(f.At(0, 0), PicColor(kBlockPic));
    EXPECT_EQ(f.At(63, 47), PicColor(kBlockPic));
    EXPECT_EQ(f.At(61, 47), 0);
}

TEST(DrawObjects, ShadowOnlyAboveTheGroundAndUnderTheBody) {
    const struct {
        float z;
        int ground;
        bool shadow;
    } cases[] = {{0, 0, false}, {30, 0, true}, {3, 3, false}, {30, 3, true}};
    // A height equal to the ground, as in case (3, 3), casts no shadow, because DrawObject needs z
    // strictly above the ground.
    for (const auto& c : cases) {
        RenderFixture f;
        // Place puts the tank at (20, 30) in cell (1, 1), so this is the tile DrawObject reads.
        f.world.MapTiles(1, 1).GroundHeight = c.ground;
        f.Place(1, kTank, 20, 30, c.z);
        f.view->DrawObjects();
        // The shadow lies at the ground (y 30 - ground / 3) with the turret's offsets.
        const int shadowTop = 30 - c.ground / 3 - 2;
        EXPECT_EQ(f.Count(0, 0, 64, 48, PicColor(kShadowPic)) > 0, c.shadow) << c.z << " " << c.ground;
        if (c.shadow) {
            EXPECT_EQ(f.At(18, shadowTop), PicColor(kShadowPic));
            EXPECT_EQ(f.At(25, shadowTop + 3), PicColor(kShadowPic));
        }
        // The hull's offsets (10, 4) put its corner at (10, bodyY - 4), and the turret's (2, 2)
        // put its corner at (18, bodyY - 2). At z 30 the body rises 10 rows, clear of the shadow
        // rows.
        const int bodyY = 30 - static_cast<int>(c.z / 3);
        EXPECT_EQ(f.At(10, bodyY - 4), PicColor(kHullPic));
        EXPECT_EQ(f.At(18, bodyY - 2), PicColor(kTurretPic));  // the turret over the hull
    }
}

TEST(DrawObjects, OnlyEnemyTanksShowTheirMeaning) {
    const struct {
        int def;
        int side;
        bool label;
    } cases[] = {{kTank, 2, true}, {kTank, 1, false}, {kBlock, 2, false}};
    for (const auto& c : cases) {
        RenderFixture f(160, 120);
        f.Place(1, c.def, 60, 60, 0, c.side).Meaning = "坦克";
        f.view->DrawObjects();
        // The label lies in the band above the hull (hull from row 56, turret corner at 58, 58).
        const int labelPixels = 100 * 16 - f.Count(50, 40, 150, 56, 0);
        EXPECT_EQ(labelPixels > 0, c.label) << c.def << " " << c.side;
    }
}

TEST(DrawEffects, ParticlesScatterParticlesAndEffectSprites) {
    RenderFixture f;
    world::VisualEffects& fx = f.world.Effects;
    fx.Particles[1] = {10, 20, 4, 100, true, 1};
    fx.Particles[2] = {12, 20, 0, 250, true, 2};   // intensity capped at 255
    fx.Particles[3] = {-5, 10, 0, 100, true, 1};   // off the layer
    fx.Particles[4] = {14, 20, 0, 100, false, 1};  // not in use
    fx.ParticleCount = 4;
    fx.ScatterParticles[1] = {30, 24, 8, 90, true, 4};
    fx.ScatterParticleCount = 1;
    fx.EffectSprites[1] = {true, 40, 30, kBlastSprite, 2};
    fx.EffectSprites[2] = {true, 50, 10, kBlastSprite, 3};
    fx.EffectSprites[3] = {true, 70, 10, kBlastSprite, 1};  // point off the layer
    fx.EffectSpriteCount = 3;
    f.view->DrawEffectsPass();
    // Particle 1 at z 4 sits 2 rows above y 20, and its colour comes from life 100 + 50 = 150.
    // Particle 2's 250 + 50 is capped at 255.
    EXPECT_EQ(f.At(10, 18), Color(150, 0, 0));
    EXPECT_EQ(f.At(12, 20), Color(0, 255, 0));
    EXPECT_EQ(f.At(14, 20), 0);
    // Three pixels within one pixel of (30, 20).
    const int grey = f.Count(29, 19, 32, 22, Color(90, 90, 90));
    // The scatter point (30, 24) at z 8 lies at row 20. Each of its three pixels shifts by less
    // than one pixel per axis before rounding, and they may coincide, hence 1 to 3.
    EXPECT_GE(grey, 1);
    EXPECT_LE(grey, 3);
    // Frame n shows cell n of the strip, centred on the point.
    EXPECT_EQ(f.Count(38, 28, 42, 32, BlastCellColor(2)), 16);
    EXPECT_EQ(f.Count(48, 8, 52, 12, BlastCellColor(3)), 16);
    // DrawEffectsPass releases the context it took, so none is held afterwards.
    EXPECT_EQ(f.display.CurrentDC, nullptr);
}

TEST(DrawSelectionMarks, CornersHealthLineAndTheEnemyPrompt) {
    RenderFixture f;
    FakePointer pointer;
    f.links.pointer = &pointer;
    Entity& enemy = f.Place(1, kTank, 30, 30, 12, 2);  // marks are not lifted by the height
    enemy.Meaning = "坦克";
    enemy.Word = "tank";
    enemy.Params[world::param::kHealth] = 50;
    Entity& own = f.Place(2, kTank, 30, 10, 0, 1);
    own.Meaning = "自己";
    own.Word = "own";
    pointer.selection = {1};
    f.view->DrawSelectionMarks();
    // The prompt joins the selected enemy tank's Meaning, the separator and its Word.
    EXPECT_EQ(f.view->SelectedWordPrompt, "坦克-》-》-》tank");
    // Body 20 x 8 at (20, 26).
    const uint16_t grey = Color(150, 150, 150);
    // Checks each corner of the box and the pixel four steps along each edge from it.
    for (auto [x, y] : {std::pair{20, 26},
                        {24, 26},
                        {20, 30},
                        {40, 34},
                        {36, 34},
                        {40, 30},
                        {20, 34},
                        {24, 34},
                        {40, 26},
                        {36, 26}})
        EXPECT_EQ(f.At(x, y), grey) << x << "," << y;
    // The green strip runs from l + 5 = 25 to r - 5 = 35 on rows 25 to 27. The health line starts
    // at x 26, so (25, 26) stays green.
    EXPECT_EQ(f.At(25, 25), Color(0, 100, 0));
    EXPECT_EQ(f.At(35, 27), Color(0, 100, 0));
    EXPECT_EQ(f.At(30, 26), Color(0, 0, 128));  // 255 x 50 / 100, halves to even
    EXPECT_EQ(f.At(26, 26), Color(0, 0, 128));
    EXPECT_EQ(f.At(25, 26), Color(0, 100, 0));

    // A side-1 tank does not write the prompt, so the enemy's text remains.
    pointer.selection = {2};
    f.view->DrawSelectionMarks();
    EXPECT_EQ(f.view->SelectedWordPrompt, "坦克-》-》-》tank");  // an own tank leaves it
    EXPECT_EQ(f.display.CurrentDC, nullptr);
}

TEST(DrawMouseOverlays, DragBoxAndPlacementPreview) {
    RenderFixture f;
    FakePointer pointer;
    f.links.pointer = &pointer;
    pointer.dragging = true;
    pointer.start = {10, 10, 0};
    pointer.end = {15, 15, 0};  // 7 pixels: no box
    // The ends are sqrt(50), about 7.07 pixels, apart, which is not more than 8, so the layer
    // stays all zero.
    f.view->DrawMouseOverlays();
    EXPECT_EQ(f.Count(0, 0, 64, 48, 0), 64 * 48);

    // Now about 22.4 pixels apart: the box joins (30, 20) to (10, 10), so (20, 10) lies on its top
    // edge and (10, 15) on its left edge.
    pointer.end = {30, 20, 0};
    f.view->DrawMouseOverlays();
    EXPECT_EQ(f.At(30, 20), Color(255, 0, 0));  // each edge starts red at the drag's end
    EXPECT_NE(f.At(20, 10), 0);
    EXPECT_NE(f.At(10, 15), 0);

    // A fresh fixture is used because f's layer already holds a box.
    RenderFixture g;
    g.links.pointer = &pointer;
    pointer.start = {100, 100, 0};  // beyond the view: held to its last row and column
    pointer.end = {40, 30, 0};
    g.view->DrawMouseOverlays();
    // The start is held to (63, 47), so the box's corner and bottom edge appear there.
    EXPECT_NE(g.At(63, 47), 0);
    EXPECT_NE(g.At(50, 47), 0);

    RenderFixture h;
    h.links.pointer = &pointer;
    pointer.dragging = false;
    pointer.placing = true;
    pointer.placingType = kBlock;
    // The block's offsets (4, 4) place the preview from (19, 35) to (26, 42).
    h.input.MousePos = {21, 37};  // snaps to (23, 39)
    h.view->DrawMouseOverlays();
    EXPECT_EQ(h.At(19, 35), PicColor(kBlockPic));
    EXPECT_EQ(h.At(26, 42), PicColor(kBlockPic));
    EXPECT_EQ(h.At(18, 35), 0);
}

class WordShotTest : public ::testing::Test {
protected:
    // Both links must be set before DrawWordShot runs: it dereferences the battle link on every
    // call and the sound link whenever it plays.
    void SetUp() override {
        battle.shotWav = "/app/wavfire/MTW_004.wav";
        battle.blastWav = "/app/wavfire/bao.wav";
        f.links.battle = &battle;
        f.links.sounds = &sounds;
        f.Place(1, kBlock, 10, 10);  // the laser gun
        f.Place(2, kTank, 50, 40, 0, 2);
        f.Place(3, kTank, 50, 20, 0, 2);
    }
    // Counts in-use particles across the whole array, so spawned particles are found whatever
    // index they take.
    int LiveParticles() const {
        int n = 0;
        for (const auto& p : f.world.Effects.Particles) n += p.InUse;
        return n;
    }
    RenderFixture f;
    FakeBattleFrame battle;
    RecordingFrameSounds sounds;
};

TEST_F(WordShotTest, ElevenFramesShotSoundFirstTargetOutAndBlastOnTheLast) {
    f.view->DrawWordShot();  // idle: nothing
    EXPECT_EQ(f.view->ShotFrameCounter, 0);
    battle.flag = true;
    battle.target = 2;
    f.selection.removed.clear();
    for (int frame = 1; frame <= 10; ++frame) {
        // The layer is cleared before each frame, so each frame must draw its own line.
        f.display.WorldSurface.Fill(0);
        f.view->DrawWordShot();
        EXPECT_EQ(f.view->ShotFrameCounter, frame);
        EXPECT_TRUE(f.world.Entities.EntityList[2].Alive);
        EXPECT_EQ(f.At(10, 10), Color(255, 255, 55));   // at the gun
        EXPECT_EQ(f.At(50, 40), Color(255, 155, 255));  // at the target
    }
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0], std::make_pair(kShotSoundSlot, std::string("/app/wavfire/MTW_004.wav")));
    // Each frame spawns 18 particles at the target, so 10 frames give 180.
    EXPECT_EQ(LiveParticles(), 180);
    EXPECT_FALSE(f.world.ObjectDefs[kTank].Has(world::ability::kThrowsMetalAtDeath));

    f.view->DrawWordShot();  // the eleventh frame
    EXPECT_FALSE(f.world.Entities.EntityList[2].Alive);
    EXPECT_TRUE(f.world.Entities.EntityList[3].Alive);
    EXPECT_FALSE(battle.flag);
    EXPECT_EQ(f.view->ShotFrameCounter, 0);
    ASSERT_EQ(sounds.played.size(), 2u);
    EXPECT_EQ(sounds.played[1], std::make_pair(kHitSoundSlot, std::string("/app/wavfire/bao.wav")));
    // The ability is set on kTank's shared definition, so every tank of that definition now
    // carries it.
    EXPECT_TRUE(f.world.ObjectDefs[kTank].Has(world::ability::kThrowsMetalAtDeath));
    EXPECT_EQ(f.selection.removed, std::vector<int>{2});
    EXPECT_EQ(LiveParticles(), 198);

    f.display.WorldSurface.Fill(0);
    f.view->DrawWordShot();  // over: nothing more
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_EQ(f.Count(0, 0, 64, 48, 0), 64 * 48);
}

TEST_F(WordShotTest, ASecondWordMovesTheShotAndOnlyTheNewTargetLeaves) {
    battle.flag = true;
    battle.target = 2;
    for (int frame = 1; frame <= 5; ++frame) f.view->DrawWordShot();
    // Changing target keeps the frame count running, so the shot still ends on the eleventh call
    // overall and hits only the target current then.
    battle.target = 3;
    for (int frame = 6; frame <= 10; ++frame) f.view->DrawWordShot();
    EXPECT_EQ(f.At(50, 20), Color(255, 155, 255));
    f.view->DrawWordShot();
    EXPECT_TRUE(f.world.Entities.EntityList[2].Alive);
    EXPECT_FALSE(f.world.Entities.EntityList[3].Alive);
    EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(WordShotTest, ATankAlreadyDeadStillTakesTheShotAtItsLastPlace) {
    // DrawWordShot never checks Alive, so the shot runs its eleven frames at the dead tank's
    // position and still plays both sounds.
    f.world.Entities.EntityList[2].Alive = false;
    battle.flag = true;
    battle.target = 2;
    for (int frame = 1; frame <= 11; ++frame) f.view->DrawWordShot();
    EXPECT_FALSE(f.world.Entities.EntityList[2].Alive);
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_FALSE(battle.flag);
}

TEST_F(WordShotTest, ATankWhoseSlotWasTakenAgainIsNotHitInItsPlace) {
    f.world.Entities.EntityList[2].Serial = 41;  // the tank the word was typed for
    battle.flag = true;
    battle.target = 2;
    battle.serial = 41;
    for (int frame = 1; frame <= 5; ++frame) f.view->DrawWordShot();
    f.world.Entities.EntityList[2].Serial = 57;  // it went, and slot 2 holds another tank now
    // The serial no longer matches, so this call clears the hit without drawing, playing a sound
    // or taking anything out.
    f.view->DrawWordShot();
    EXPECT_FALSE(battle.flag) << "the shot ends";
    EXPECT_EQ(f.view->ShotFrameCounter, 0);
    // With the flag cleared, further calls do nothing.
    for (int frame = 1; frame <= 11; ++frame) f.view->DrawWordShot();
    EXPECT_TRUE(f.world.Entities.EntityList[2].Alive) << "the newcomer is not taken out";
    EXPECT_EQ(sounds.played.size(), 1u) << "the shot sound only, no blast";
}

TEST_F(WordShotTest, AHitWithoutATankEndsAtOnce) {
    battle.flag = true;
    // Target 0 is outside 1 to kLastEntitySlot, so the first call clears the hit with no sound.
    battle.target = 0;
    f.view->DrawWordShot();
    EXPECT_FALSE(battle.flag);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(f.view->ShotFrameCounter, 0);
}

}  // namespace
}  // namespace shell
