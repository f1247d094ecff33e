// Checks the units and imprints data files the application carries in resources/; a missing file
// fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "game/world/defs/object_defs.h"
#include "game/world/defs/object_imprints.h"
#include "game/world/testing/fixtures.h"
#include "platform/basic/vb.h"
#include "platform/testing/test_paths.h"

namespace world {
namespace {

namespace fs = std::filesystem;
namespace t = attribute;

// A data file under resources/ whose name, without its extension, is `stem` (any case).
std::optional<fs::path> FindCarriedFile(const std::string& stem) {
    // Searches the source tree's resources directory, comparing upper-cased stems, so Units.txt
    // and units.TXT both match. The first match in iteration order wins.
    const fs::path root = fs::path(testpaths::SourceDir()) / "resources";
    std::error_code ec;
    // The error_code overloads do not throw, so a missing or unreadable directory simply finds
    // nothing and the assertions below report it.
    if (!fs::is_directory(root, ec))
        return std::nullopt;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (entry.is_regular_file() && vb::UCase(entry.path().stem().string()) == vb::UCase(stem)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

TEST(CarriedUnitsTest, DefinitionsReadAsTheBattleExpects) {
    const auto unitsPath = FindCarriedFile("Units");
    const auto imprintsPath = FindCarriedFile("ObjectImprints");
    ASSERT_TRUE(unitsPath) << "the carried units file is not in resources/";
    ASSERT_TRUE(imprintsPath) << "the carried imprints file is not in resources/";
    // Imprints are loaded before units because the map-imprint attribute is looked up by name
    // while the units are read.
    testing::FakeAssets assets = testing::CarriedAssets();
    testing::RecordingMessages messages;
    World w;
    w.Services.assets = &assets;
    w.Services.messages = &messages;
    auto imprints = text::LineReader::FromFile(imprintsPath->string());
    auto units = text::LineReader::FromFile(unitsPath->string());
    ASSERT_TRUE(imprints && units);
    LoadObjectImprints(w, *imprints);
    LoadObjectDefinitions(w, *units);
    // No message means neither file went over its block limit.
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_EQ(FindImprint(w, "EDF_BuilderImprint"), 1);
    EXPECT_EQ(FindImprint(w, "Rock"), 2);
    EXPECT_EQ(FindImprint(w, "EDF_BaseImprint"), 3);
    EXPECT_EQ(FindImprint(w, ""), 4);

    ASSERT_EQ(w.ObjectDefCount, 8);
    const char* classes[] = {"",         "EDF_HEAVYTANK",   "SHELL_HEAVY",       "EDF_TANKBUILDER",
                             "EDF_BASE", "EDF_BASEBUILDER", "SCENERY_PALMTREE1", "SCENERY_BOULDER1",
                             "EDF_PAO"};
    // Build types are checked separately from behaviours because they are read from a different
    // line and can differ, as for definitions 3 and 8.
    const int behaviours[] = {0, 4, 7, 1, 1, 4, 0, 0, 8};
    const int buildTypes[] = {0, 4, 7, 4, 1, 4, 0, 0, 4};
    for (int k = 1; k <= 8; ++k) {
        const ObjectDef& d = w.ObjectDefs[k];
        EXPECT_EQ(d.ObjClass, classes[k]);
        EXPECT_EQ(d.Behaviour, behaviours[k]) << k;
        EXPECT_EQ(d.Attr(t::kObjectBuildType), buildTypes[k]) << k;
        // Every carried definition reads as side 1 and has a sound group line that is not empty.
        EXPECT_EQ(d.Attr(t::kSide), 1) << k;
        EXPECT_EQ(d.Attr(t::kSoundGroup), -1) << k;
        EXPECT_GT(d.Attr(t::kSprite), 0) << k;
        // Only the tank derives turret degrees; every other definition leaves slot 3 at 0.
        if (k != 1) {
            EXPECT_EQ(d.DegPerFrame[3], 0.0f) << k;
        }
    }
    const ObjectDef& tank = w.ObjectDefs[1];
    // 22.5 degrees per frame means a direction amount of 16 (360 / 16).
    EXPECT_FLOAT_EQ(tank.DegPerFrame[1], 22.5f);
    EXPECT_FLOAT_EQ(tank.DegPerFrame[3], 22.5f);
    // Weapon class names resolve to definition numbers after loading: both the tank and definition
    // 8 fire definition 2.
    EXPECT_EQ(tank.Attr(t::kDefaultWeaponObject), 2);
    EXPECT_EQ(tank.Sounds[kSoundSpawn], *assets.FindSoundByName("EDF_HEAVYTANK.Spawn"));
    EXPECT_EQ(w.ObjectDefs[3].Sounds[kSoundSpawn], kNoSound);
    // Definition 3's group has a build-object sound but no spawn sound.
    EXPECT_EQ(w.ObjectDefs[3].Sounds[kSoundBuildObject], *assets.FindSoundByName("EDF_BUILDER.BuildObject"));
    EXPECT_EQ(w.ObjectDefs[4].Sounds[kSoundExplode], kNoSound);
    EXPECT_EQ(w.ObjectDefs[5].Attr(t::kDeployObject), 4);
    EXPECT_EQ(w.ObjectDefs[8].Attr(t::kWeaponY), -15);
    EXPECT_EQ(w.ObjectDefs[8].Attr(t::kDefaultWeaponObject), 2);
    EXPECT_EQ(w.ObjectDefs[3].Attr(t::kMapImprint), 1);
    EXPECT_EQ(w.ObjectDefs[7].Attr(t::kMapImprint), 2);
}

}  // namespace
}  // namespace world
