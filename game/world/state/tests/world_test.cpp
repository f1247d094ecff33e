/*
 * Checks that a fresh World starts empty with services that are all present and do nothing, that
 * it draws from its own random sequence until one is handed in, and that the map grid spans -2 to
 * 162 on both axes with its two indexes kept apart.
 */
#include <gtest/gtest.h>

#include "game/world/state/world.h"
#include "platform/basic/vb.h"

namespace world {
namespace {

TEST(WorldTest, FreshWorldIsEmptyWithDoNothingServices) {
    World w;
    EXPECT_EQ(w.ObjectDefCount, 0);
    EXPECT_EQ(w.MapSize, MapSizeRecord{});
    // The grid's corners at -2 and 162 are in range, so these reads must succeed and come back
    // zeroed.
    EXPECT_EQ(w.MapTiles(-2, -2).Terrain, 0);
    EXPECT_EQ(w.MapTiles(162, 162).LayerCount, 0);
    // A fresh World's trig tables are unfilled, so the sine of 90 reads 0 here, not 1.
    EXPECT_EQ(w.Trig.SinTable[90], 0.0f);
    EXPECT_EQ(w.Services.assets->FindSprite("x"), kNoSprite);
    EXPECT_EQ(w.Services.assets->FindPicture("x"), kNoPicture);
    EXPECT_FALSE(w.Services.assets->FindSoundByName("x"));
    // The do-nothing entity store refuses every place and answers slot 0.
    EXPECT_EQ(w.Services.entities->CreateEntity(1, 1, 0, 0, 0, 0, 0), 0);
}

// A world built alone draws from a sequence of its own, which nothing outside it moves; one handed
// a sequence draws from that one.
TEST(WorldTest, AFreshWorldDrawsFromItsOwnSequenceUntilOneIsHandedIn) {
    World a;
    World b;
    vb::Random shared(99);
    // Both worlds start their own sequences in the same state, so b's first draw must equal a's;
    // drawing from a and from shared first shows that neither moves b.
    const float first = a.Rng().Rnd();
    shared.Rnd();
    EXPECT_NE(&a.Rng(), &b.Rng());
    EXPECT_EQ(b.Rng().Rnd(), first) << "the other world's draw moved this one's sequence";

    b.Services.random = &shared;
    // A copy of the shared generator's state, kept to prove that b's draw advanced the shared
    // sequence.
    const vb::Random before = shared;
    b.Rng().Rnd();
    EXPECT_NE(shared.State(), before.State());
    EXPECT_EQ(&b.Rng(), &shared);
}

TEST(WorldTest, EveryServiceOfAFreshWorldIsThereAndDoesNothing) {
    World w;
    WorldServices& s = w.Services;
    // The random generator is not in this list: it may be null, and Rng() falls back to the
    // world's own sequence.
    ASSERT_TRUE(s.assets && s.messages && s.entities && s.view && s.effects && s.players && s.panel &&
                s.counters && s.behaviour && s.sounds && s.selection && s.relay);
    w.Rng().Rnd();
    EXPECT_EQ(s.assets->SpriteFrameCount(1, 1), 0);
    EXPECT_FALSE(s.entities->IsLiveEntityDestination(0, 0));
    EXPECT_EQ(s.players->LocalPlayer(w), 0);
    EXPECT_FALSE(s.relay->Connected());
    s.messages->ShowMessage("x");
    s.view->SetScrollLimits(w.MapSize);
    s.entities->OnMapBuilt();
    s.effects->AddEffect1(w, 0, 0, 1);
    s.counters->CountKill(w, 1);
    s.behaviour->UpdateEntity(w, 1);
    s.sounds->PlaySound(1);
    s.selection->RemoveFromSelection(1);
    s.relay->SendNetMessage(1, "x");
    // None of the calls above may have made an entity or an effect.
    EXPECT_EQ(w.Entities.EntityList[1].Alive, false);
    EXPECT_EQ(w.Effects.EffectSpriteCount, 0);
}

TEST(WorldTest, GridSpansMinusTwoToOneHundredSixtyTwoIndexedByColumnThenRow) {
    World w;
    EXPECT_TRUE(MapTileGrid::Contains(-2, 162));
    EXPECT_FALSE(MapTileGrid::Contains(-3, 0));
    EXPECT_FALSE(MapTileGrid::Contains(0, 163));
    // Writing (5, 6) and then reading (6, 5) shows that the two indexes are not interchangeable.
    w.MapTiles(5, 6).Terrain = 2;
    w.MapTiles(-2, 162).Occupant = 7;
    w.MapTiles(162, -2).Occupant = 8;
    EXPECT_EQ(w.MapTiles(6, 5).Terrain, 0);
    EXPECT_EQ(w.MapTiles(5, 6).Terrain, 2);
    EXPECT_EQ(w.MapTiles(-2, 162).Occupant, 7);
    EXPECT_EQ(w.MapTiles(162, -2).Occupant, 8);
}

}  // namespace
}  // namespace world
