/*
 * Tests for LoadTerrainProfiles, which reads profile text through a LineReader into
 * w.TerrainProfiles. The fixture loads the carried data first, so slot 1 already holds the carried
 * summer profile before any test calls Load. The world lives for the whole test, so each Load
 * builds on the slots left by the carried data and by earlier loads. The tests fix where reading
 * stops, which slot each profile fills, what a repeated profile keeps, how unresolved names and
 * unknown keys are handled, and the 90-entry cap on each list.
 */
#include <gtest/gtest.h>

#include "game/world/map/terrain_profiles.h"
#include "game/world/testing/fixtures.h"

namespace world {
namespace {

using testing::CarriedAssets;
using testing::FakeAssets;
using testing::Lines;

class TerrainProfilesTest : public ::testing::Test {
protected:
    TerrainProfilesTest() : assets(CarriedAssets()) {
        w.Services.assets = &assets;
        testing::LoadCarriedData(w);
    }
    // Each call reads from a new reader over the given lines, but w is shared, so a second Load in
    // one test sees the slots the first one filled.
    void Load(const std::vector<std::string>& lines) {
        text::LineReader reader(Lines(lines));
        LoadTerrainProfiles(w, reader);
    }
    const TerrainProfile& Profile(int p) const { return w.TerrainProfiles[p]; }

    FakeAssets assets;
    World w;
};

// Lists are counted from index 1, so one entry means count 1 with the value at index 1; slot 0
// stays empty after the carried data.
TEST_F(TerrainProfilesTest, CarriedSummerProfileFillsSlotOne) {
    const TerrainProfile& summer = Profile(1);
    EXPECT_EQ(summer.GrassCount, 1);
    EXPECT_EQ(summer.GrassSprites[1], assets.sprites["SummerGrass1"]);
    EXPECT_EQ(summer.WaterCount, 1);
    EXPECT_EQ(summer.WaterSprites[1], assets.sprites["SummerWater"]);
    EXPECT_EQ(summer.TreeCount, 1);
    EXPECT_EQ(summer.TreeObjects[1], 6);
    EXPECT_EQ(summer.RockCount, 1);
    EXPECT_EQ(summer.RockObjects[1], 7);
    EXPECT_EQ(summer.DebrisCount, 0);
    EXPECT_EQ(summer.WaterBorder, "SummerWaterOverlay");
    EXPECT_EQ(Profile(0).GrassCount, 0);
}

// The end marker stops reading even inside an open profile, so neither the later GrassSprite nor
// the "Late" profile reaches any slot; slot 1 keeps only SummerGrass1 and no rocks.
TEST_F(TerrainProfilesTest, EndMarkerEndsTheFileEvenInsideAProfile) {
    Load({"[TERRAINPROFILEDEF]", "SeasonName: Summer", "GrassSprite: SummerGrass1", "[ENDOFFILE]",
          "GrassSprite: SummerWater", "[ENDTERRAINPROFILE]", "[TERRAINPROFILEDEF]", "SeasonName: Late",
          "RockObject: EDF_BASE", "[ENDTERRAINPROFILE]"});
    EXPECT_EQ(Profile(1).GrassCount, 1);
    EXPECT_EQ(Profile(1).GrassSprites[1], assets.sprites["SummerGrass1"]);
    EXPECT_EQ(Profile(1).RockCount, 0);
}

TEST_F(TerrainProfilesTest, OtherProfilesGoToTheSlotOfTheOneBefore) {
    Load({"ZEP FORMAT VERSION: 1.0", "[TERRAINPROFILEDEF]", "SeasonName: Winter", "GrassSprite: SummerWater",
          "DebrisObject: EDF_BASE", "[ENDTERRAINPROFILE]", "[TERRAINPROFILEDEF]", "Name: Summer",
          "GrassSprite: SummerGrass1", "GrassSprite: NoSuchSprite", "TreeObject: NO_SUCH_CLASS",
          "[ENDTERRAINPROFILE]", "[TERRAINPROFILEDEF]", "SeasonName: Autumn", "RockObject: EDF_BASE",
          "[ENDTERRAINPROFILE]", "[ENDOFFILE]"});
    EXPECT_EQ(Profile(0).GrassCount, 1);
    EXPECT_EQ(Profile(0).GrassSprites[1], assets.sprites["SummerWater"]);
    // Object names resolve to definition indices; EDF_BASE gives 4 here and again in slot 1's rock
    // list.
    EXPECT_EQ(Profile(0).DebrisObjects[1], 4);
    // "Summer" (whatever the key) then "Autumn", which resets slot 1's counts and keeps its entries.
    EXPECT_EQ(Profile(1).GrassCount, 0);
    // Entry 2, which the unresolved NoSuchSprite line would fill, holds kNoSprite, and the unknown
    // tree class leaves kNoObjectDef at tree entry 1.
    EXPECT_EQ(Profile(1).GrassSprites[2], kNoSprite);
    EXPECT_EQ(Profile(1).TreeCount, 0);
    EXPECT_EQ(Profile(1).TreeObjects[1], kNoObjectDef);
    EXPECT_EQ(Profile(1).RockCount, 1);
    EXPECT_EQ(Profile(1).RockObjects[1], 4);
}

// Ninety-five grass lines store only 90, at indices 1 to 90; the unknown Colour key is skipped,
// and WaterBorder keeps its whole value, space included.
TEST_F(TerrainProfilesTest, ListsStopAtNinetyEntriesAndUnknownKeysAreIgnored) {
    std::vector<std::string> lines = {"[TERRAINPROFILEDEF]", "SeasonName: Summer", "Colour: Green",
                                      "WaterBorder: Shore Line"};
    for (int k = 0; k < 95; ++k) lines.push_back("GrassSprite: SummerGrass1");
    lines.push_back("[ENDTERRAINPROFILE]");
    lines.push_back("[ENDOFFILE]");
    Load(lines);
    EXPECT_EQ(Profile(1).GrassCount, 90);
    EXPECT_EQ(Profile(1).GrassSprites[90], assets.sprites["SummerGrass1"]);
    EXPECT_EQ(Profile(1).WaterBorder, "Shore Line");
}

// A leading end marker reads nothing, text without one is read to its end, and a bare header still
// leaves slot 1 with no grass.
TEST_F(TerrainProfilesTest, ReadingStopsAtTheEndMarkerOrTheEndOfTheText) {
    Load({"[ENDOFFILE]", "[TERRAINPROFILEDEF]", "SeasonName: Summer", "GrassSprite: SummerGrass1"});
    EXPECT_EQ(Profile(1).GrassCount, 0);
    Load({"[TERRAINPROFILEDEF]", "SeasonName: Summer", "GrassSprite: SummerGrass1"});
    EXPECT_EQ(Profile(1).GrassCount, 1);
    Load({"[TERRAINPROFILEDEF]"});
    EXPECT_EQ(Profile(1).GrassCount, 0);
}

}  // namespace
}  // namespace world
