/*
 * Builds the battle's data files as in-memory text, plus a FakeAssets whose names match them, and
 * runs them through the real loaders. CarriedUnits and CarriedImprints give the blocks as data.
 * UnitsText and ImprintsText render those blocks in the file layout: a version header, start and
 * end markers around each block, and an optional [ENDOFFILE]. Lines joins the result with CR LF.
 * LoadCarriedData puts each file after the names it refers to: unit definitions name imprints, and
 * the terrain profile names unit classes.
 */
#include "game/world/testing/fixtures.h"

#include "game/world/defs/object_defs.h"
#include "game/world/defs/object_imprints.h"
#include "game/world/defs/object_tags.h"
#include "game/world/map/terrain_profiles.h"

namespace world::testing {

namespace a = ability;
namespace t = attribute;

// Every line gets its own CR LF, the last one included. An empty vector gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

std::vector<UnitBlock> CarriedUnits() {
    // Shared by EDF_TANKBUILDER and EDF_PAO. EDF_BASE uses it minus kShootsLightningOnBuild.
    const std::set<int> builderAbilities = {a::kRepairable,
                                            a::kReliesOnElectricity,
                                            a::kThrowsMetalWhenHit,
                                            a::kSelectable,
                                            a::kIsPhysical,
                                            a::kHittable,
                                            a::kExplodesWithFire,
                                            a::kBuilds,
                                            a::kBuildable,
                                            a::kCanBeDamaged,
                                            a::kShootsLightningOnBuild};
    std::vector<UnitBlock> units;
    // Each block gives the class, the display name, the type class, the abilities written True,
    // and the attribute values as the text that follows each tag.
    units.push_back({"EDF_HEAVYTANK",
                     "Heavy Tank",
                     "BEHAVIORMODE_TANK",
                     {a::kMoves,
                      a::kShoots,
                      a::kRepairable,
                      a::kGetsPowerUps,
                      a::kUnlimitedAmmo,
                      a::kThrowsMetalWhenHit,
                      a::kThrowsMetalAtDeath,
                      a::kLeavesWreckage,
                      a::kSelectable,
                      a::kFollowsTarget,
                      a::kIsPhysical,
                      a::kHittable,
                      a::kExplodesWithFire,
                      a::kBuildable,
                      a::kCanBeDamaged,
                      a::kBodyIsBisected,
                      a::kFramesShooting,
                      a::kSplashesWater,
                      a::kRequiresTraction,
                      a::kUsesInertia,
                      a::kHasShadow},
                     {{t::kSprite, "HeavyTankSprite"},
                      {t::kTopSprite, "HeavyTankTurretSprite"},
                      {t::kSize, "1"},
                      {t::kLengthX, "1"},
                      {t::kLengthY, "1"},
                      {t::kLengthZ, "15"},
                      {t::kMaxSpeed, "2"},
                      {t::kCost, "75"},
                      {t::kHealth, "100"},
                      {t::kWeight, "1"},
                      {t::kAccuracy, "8"},
                      {t::kShootRadius, "100"},
                      {t::kMinimumShootRadius, "50"},
                      {t::kDirectionAmount, "16"},
                      {t::kTopDirectionAmount, "16"},
                      {t::kSightRadius, "100"},
                      {t::kSoundGroup, "EDF_HEAVYTANK"},
                      {t::kSide, "EDF"},
                      {t::kSpritePositionX, "15"},
                      {t::kSpritePositionY, "15"},
                      {t::kTopSpritePositionX, "15"},
                      {t::kTopSpritePositionY, "15"},
                      {t::kBuildPicture, "HeavyTankBuildPic"},
                      {t::kTechLevel, "0"},
                      {t::kBuildAtFrame, "0"},
                      {t::kImportance, "2"},
                      {t::kEnginePower, "3"},
                      {t::kTurnSpeed, "11"},
                      {t::kShadowPic, "EDF_HEAVYTANKShadow"},
                      {t::kWeaponX, "0"},
                      {t::kWeaponY, "-15"},
                      {t::kDefaultWeaponObject, "SHELL_HEAVY"},
                      {t::kWeaponChargeTime, "20"}}});
    // The class that the heavy tank's kDefaultWeaponObject names.
    units.push_back({"SHELL_HEAVY",
                     "Heavy Shell",
                     "BEHAVIORMODE_WEAPON",
                     {a::kMoves, a::kFlies, a::kCanLandOnGround, a::kExplodesWithFire},
                     {{t::kSprite, "ShellSprite_Heavy"},
                      {t::kSize, "1"},
                      {t::kLengthX, "1"},
                      {t::kLengthY, "1"},
                      {t::kLengthZ, "1"},
                      {t::kMaxSpeed, "6"},
                      {t::kExplosionType, "EXPLODETYPE_SHELL"},
                      {t::kExplosionIntensity, "5"},
                      {t::kExplosionRadius, "2"},
                      {t::kExplosionSprite, "ExplosionSprite_Large"},
                      {t::kDirectionAmount, "1"},
                      {t::kSoundGroup, "SHELL_HEAVY"},
                      {t::kSpritePositionX, "1"},
                      {t::kSpritePositionY, "1"}}});
    units.push_back({"EDF_TANKBUILDER",
                     "Unit Builder",
                     "BEHAVIORMODE_BUILDING",
                     builderAbilities,
                     {{t::kSprite, "EDFBuildStation"},
                      {t::kSize, "2"},
                      {t::kLengthX, "2"},
                      {t::kLengthY, "2"},
                      {t::kLengthZ, "10"},
                      {t::kMaxSpeed, "0"},
                      {t::kObjectBuildType, "BEHAVIORMODE_TANK"},
                      {t::kCost, "300"},
                      {t::kHealth, "200"},
                      {t::kWeight, "60"},
                      {t::kDirectionAmount, "1"},
                      {t::kSoundGroup, "EDF_BUILDER"},
                      {t::kSide, "EDF"},
                      {t::kMapImprint, "EDF_BuilderImprint"},
                      {t::kSpritePositionX, "30"},
                      {t::kSpritePositionY, "40"},
                      {t::kTechLevel, "0"},
                      {t::kBuildPicture, "EDFBuildStationBuildPic"},
                      {t::kBuildAtFrame, "4"}}});
    // A copy, so the erase below leaves builderAbilities intact for EDF_PAO further down.
    std::set<int> baseAbilities = builderAbilities;
    baseAbilities.erase(a::kShootsLightningOnBuild);
    units.push_back({"EDF_BASE",
                     "Base",
                     "BEHAVIORMODE_BUILDING",
                     baseAbilities,
                     {{t::kSprite, "EDF_Base"},
                      {t::kSize, "2"},
                      {t::kLengthX, "2"},
                      {t::kLengthY, "2"},
                      {t::kLengthZ, "10"},
                      {t::kExplosionType, "EXPLODETYPE_BOMB"},
                      {t::kPowerRequired, "5"},
                      {t::kObjectBuildType, "BEHAVIORMODE_BUILDING"},
                      {t::kCost, "1700"},
                      {t::kHealth, "120"},
                      {t::kWeight, "500"},
                      {t::kAccuracy, "0"},
                      {t::kDirectionAmount, "1"},
                      {t::kSide, "EDF"},
                      {t::kMapImprint, "EDF_BaseImprint"},
                      {t::kSpritePositionX, "35"},
                      {t::kSpritePositionY, "35"},
                      {t::kTechLevel, "0"},
                      {t::kBuildPicture, "EDF_BaseBuildPic"},
                      {t::kBuildAtFrame, "1"},
                      {t::kImportance, "99"}}});
    // Its kDeployObject names EDF_BASE, defined just above.
    units.push_back(
        {"EDF_BASEBUILDER",
         "Base Builder",
         "BEHAVIORMODE_TANK",
         {a::kMoves, a::kSelfHealing, a::kThrowsMetalWhenHit, a::kThrowsMetalAtDeath, a::kLeavesWreckage,
          a::kSelectable, a::kIsPhysical, a::kHittable, a::kExplodesWithFire, a::kDeploys, a::kBuildable,
          a::kCanBeDamaged, a::kSplashesWater, a::kLeader, a::kRequiresTraction, a::kUsesInertia},
         {{t::kSprite, "BaseBuilder"},
          {t::kSize, "2"},
          {t::kLengthX, "2"},
          {t::kLengthY, "2"},
          {t::kLengthZ, "5"},
          {t::kMaxSpeed, "2"},
          {t::kCost, "2000"},
          {t::kHealth, "400"},
          {t::kWeight, "1"},
          {t::kDirectionAmount, "16"},
          {t::kSide, "EDF"},
          {t::kSpritePositionX, "25"},
          {t::kSpritePositionY, "25"},
          {t::kDeployObject, "EDF_BASE"},
          {t::kTechLevel, "0"},
          {t::kBuildPicture, "BaseBuilderBuildPic"},
          {t::kImportance, "99"},
          {t::kEnginePower, "3"},
          {t::kTurnSpeed, "4"}}});
    // The class that the Summer profile names as its TreeObject.
    units.push_back({"SCENERY_PALMTREE1",
                     "Palm Tree",
                     "BEHAVIORMODE_INANIMATE",
                     {a::kIsPhysical, a::kExplodesWithFire},
                     {{t::kSprite, "PalmTree"},
                      {t::kSize, "1"},
                      {t::kLengthX, "1"},
                      {t::kLengthY, "1"},
                      {t::kLengthZ, "8"},
                      {t::kMaxSpeed, "0"},
                      {t::kCost, "0"},
                      {t::kHealth, "100"},
                      {t::kWeight, "18"},
                      {t::kDirectionAmount, "1"},
                      {t::kSide, "EDF"},
                      {t::kSpritePositionX, "30"},
                      {t::kSpritePositionY, "60"}}});
    // An empty ability set, so every ability line of this block is written False. Its kMapImprint
    // names the "Rock" imprint block.
    units.push_back({"SCENERY_BOULDER1",
                     "Rocks",
                     "BEHAVIORMODE_INANIMATE",
                     {},
                     {{t::kSprite, "Boulder"},
                      {t::kSize, "1"},
                      {t::kLengthX, "1"},
                      {t::kLengthY, "1"},
                      {t::kLengthZ, "8"},
                      {t::kHealth, "100"},
                      {t::kWeight, "18"},
                      {t::kDirectionAmount, "1"},
                      {t::kMapImprint, "Rock"},
                      {t::kSpritePositionX, "16"},
                      {t::kSpritePositionY, "16"}}});
    // Its kWeaponY value ends in a tab character, which UnitsText writes into the line unchanged.
    units.push_back({"EDF_PAO",
                     "Unit PAO",
                     "BEHAVIORMODE_PAO",
                     builderAbilities,
                     {{t::kSprite, "PAO"},
                      {t::kSize, "2"},
                      {t::kLengthX, "2"},
                      {t::kLengthY, "2"},
                      {t::kLengthZ, "10"},
                      {t::kMaxSpeed, "50"},
                      {t::kObjectBuildType, "BEHAVIORMODE_TANK"},
                      {t::kCost, "30000"},
                      {t::kHealth, "2000"},
                      {t::kWeight, "60"},
                      {t::kShootRadius, "1000000"},
                      {t::kMinimumShootRadius, "0"},
                      {t::kDirectionAmount, "1"},
                      {t::kSoundGroup, "EDF_BUILDER"},
                      {t::kSide, "EDF"},
                      {t::kMapImprint, "EDF_BuilderImprint"},
                      {t::kSpritePositionX, "30"},
                      {t::kSpritePositionY, "40"},
                      {t::kTechLevel, "0"},
                      {t::kBuildPicture, "PAO"},
                      {t::kBuildAtFrame, "4"},
                      {t::kTurnSpeed, "100000"},
                      {t::kWeaponX, "0"},
                      {t::kWeaponY, "-15\t"},
                      {t::kDefaultWeaponObject, "SHELL_HEAVY"}}});
    // Eight blocks, in the order the header describes.
    return units;
}

// After the header and a blank line, each block gets its three identity lines, one line for every
// ability tag 1..kAbilityCount and one for every attribute tag 1..kAttributeCount. So every block
// has the same number of lines whatever its sets hold. Entry 0 of each tag table is never written.
std::string UnitsText(const std::vector<UnitBlock>& blocks, bool withEnd) {
    std::vector<std::string> lines = {"ZEP FORMAT VERSION: 1.0", ""};
    for (const auto& b : blocks) {
        lines.push_back("[OBJECTDEFSTART]");
        lines.push_back("OBJCLASS: " + b.objClass);
        lines.push_back("OBJNAME: " + b.objName);
        lines.push_back("OBJTYPECLASS: " + b.typeClass);
        for (int k = 1; k <= kAbilityCount; ++k) {
            // For example, kMoves in trueAbilities gives its tag followed by " True", and an
            // ability missing from the set gives " False".
            lines.push_back(std::string(kAbilityTags[k]) + (b.trueAbilities.count(k) ? " True" : " False"));
        }
        for (int k = 1; k <= kAttributeCount; ++k) {
            // A missing attribute gives the bare tag with no trailing space. A present one gives
            // tag, space, value: kCost with "75" becomes the tag followed by " 75".
            auto it = b.values.find(k);
            lines.push_back(std::string(kAttributeTags[k]) + (it == b.values.end() ? "" : " " + it->second));
        }
        lines.push_back("[OBJECTDEFEND]");
        // A blank line follows every block, the last one included.
        lines.push_back("");
    }
    // With withEnd false, the file ends after the last block's blank line and has no terminator.
    if (withEnd)
        lines.push_back("[ENDOFFILE]");
    return Lines(lines);
}

// Three named imprints and then 77 empty ones, 80 blocks in all.
std::vector<ImprintBlock> CarriedImprints() {
    std::vector<ImprintBlock> blocks;
    // Seven cells in rows and columns 4..6: the 3 by 3 square without (4,4) and (6,6).
    blocks.push_back({"EDF_BuilderImprint", {{4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}}});
    // The full 3 by 3 square over 4..6, nine cells, used by both Rock and EDF_BaseImprint.
    std::vector<std::pair<int, int>> square;
    for (int i = 4; i <= 6; ++i) {
        for (int j = 4; j <= 6; ++j) square.push_back({i, j});
    }
    blocks.push_back({"Rock", square});
    blocks.push_back({"EDF_BaseImprint", square});
    // Each empty block renders as an empty name line followed by 100 "0" lines.
    for (int k = 0; k < 77; ++k) blocks.push_back({"", {}});
    return blocks;
}

// Unlike UnitsText, there is no blank line after the header and no blank line between blocks.
std::string ImprintsText(const std::vector<ImprintBlock>& blocks, bool withEnd) {
    std::vector<std::string> lines = {"ZEP FORMAT VERSION: 1.0"};
    for (const auto& b : blocks) {
        lines.push_back("[OBJIMPRINT]");
        lines.push_back(b.name);
        // A zeroed 11 by 11 grid, so that 1-based coordinates 1..10 index it directly. Row 0 and
        // column 0 are never read back.
        bool cells[11][11] = {};
        for (auto [i, j] : b.cells) cells[i][j] = true;
        // Writes 100 lines, row by row. Line k reads cell (1 + k/10, 1 + k%10): k = 0 is (1,1), k
        // = 9 is (1,10) and k = 43 is (5,4). A cell set with a 0 coordinate therefore never
        // appears in the text.
        for (int k = 0; k < 100; ++k) lines.push_back(cells[1 + k / 10][1 + k % 10] ? "1" : "0");
        lines.push_back("[ENDOBJIMPRINT]");
    }
    if (withEnd)
        lines.push_back("[ENDOFFILE]");
    return Lines(lines);
}

// A single Summer profile. Its sprite names are registered in CarriedAssets, and its TreeObject
// and RockObject are scenery classes from CarriedUnits. The overlay sprites registered are
// "SummerWaterOverlay" with W, N, E, S, NW, NE, SE or SW appended.
std::string SummerTerrainText() {
    return Lines({"ZEP FORMAT VERSION: 1.0", "[TERRAINPROFILEDEF]", "SeasonName: Summer",
                  "GrassSprite: SummerGrass1", "WaterSprite: SummerWater", "WaterBorder: SummerWaterOverlay",
                  "TreeObject: SCENERY_PALMTREE1", "RockObject: SCENERY_BOULDER1", "[ENDTERRAINPROFILE]",
                  "[ENDOFFILE]"});
}

FakeAssets CarriedAssets() {
    FakeAssets assets;
    const char* sprites[] = {"SummerGrass1",
                             "SummerWater",
                             "SummerWaterOverlayW",
                             "SummerWaterOverlayN",
                             "SummerWaterOverlayE",
                             "SummerWaterOverlayS",
                             "SummerWaterOverlayNW",
                             "SummerWaterOverlayNE",
                             "SummerWaterOverlaySE",
                             "SummerWaterOverlaySW",
                             "HeavyTankSprite",
                             "HeavyTankTurretSprite",
                             "ShellSprite_Heavy",
                             "ExplosionSprite_Large",
                             "EDFBuildStation",
                             "EDF_Base",
                             "BaseBuilder",
                             "PalmTree",
                             "Boulder",
                             "PAO"};
    int n = 0;
    // Pre-increment numbers the sprites 1..20 in list order, so "SummerGrass1" is 1,
    // "HeavyTankSprite" is 11 and "PAO" is 20.
    for (const char* name : sprites) assets.sprites[name] = ++n;
    // Only sprites 1 and 2 have frame counts (4 and 3 in group 1). Every other (sprite, group)
    // answers 0 frames. No frames entries are set, so SpriteFrame always returns a default
    // FrameInfo.
    assets.frameCounts[{1, 1}] = 4;
    assets.frameCounts[{2, 1}] = 3;
    const char* pictures[] = {"HeavyTankBuildPic", "EDFBuildStationBuildPic", "EDF_BaseBuildPic",
                              "BaseBuilderBuildPic", "EDF_HEAVYTANKShadow"};
    n = 0;
    // Post-increment numbers the pictures from 0, unlike the sprites: "HeavyTankBuildPic" is 0 and
    // "EDF_HEAVYTANKShadow" is 4.
    for (const char* name : pictures) assets.pictures[name] = n++;
    // Four keys join a kSoundGroup value and an event name with a dot, as in "EDF_HEAVYTANK.Fire".
    // "MainMenu" has no group part.
    assets.sounds = {{"MainMenu", 7},
                     {"EDF_HEAVYTANK.Fire", 1},
                     {"EDF_HEAVYTANK.Spawn", 2},
                     {"SHELL_HEAVY.Explode", 3},
                     {"EDF_BUILDER.BuildObject", 4}};
    return assets;
}

void LoadCarriedData(World& w) {
    InitTrigTables(w.Trig);
    text::LineReader imprints(ImprintsText(CarriedImprints()));
    LoadObjectImprints(w, imprints);
    // Loaded after the imprints, because the units' kMapImprint values name imprint blocks.
    text::LineReader units(UnitsText(CarriedUnits()));
    LoadObjectDefinitions(w, units);
    // Loaded last, because its TreeObject and RockObject name unit classes loaded just above.
    text::LineReader terrain(SummerTerrainText());
    LoadTerrainProfiles(w, terrain);
}

}  // namespace world::testing
