/*
 * Exercises LoadObjectDefinitions on the carried unit blocks and on edited copies of them. The
 * fixture wires fake assets and a message recorder into a fresh World and loads the carried
 * imprints first, because imprint names are looked up while definitions are read. Each test edits
 * UnitBlock values or the generated text, calls Load, and checks the resulting definitions. A test
 * may call Load twice, since every load replaces the whole table. The expectations pin the
 * reader's behaviour: values carried between blocks, half-to-even rounding, exact-case matching
 * and the 100-definition limit.
 */
#include <gtest/gtest.h>

#include "game/world/defs/object_defs.h"
#include "game/world/defs/object_imprints.h"
#include "game/world/testing/fixtures.h"

namespace world {
namespace {

using testing::CarriedAssets;
using testing::CarriedImprints;
using testing::CarriedUnits;
using testing::FakeAssets;
using testing::ImprintsText;
using testing::RecordingMessages;
using testing::UnitBlock;
using testing::UnitsText;
namespace t = attribute;

class ObjectDefsTest : public ::testing::Test {
protected:
    // Services are set before any load, since the loaders report through messages and resolve
    // names through assets.
    ObjectDefsTest() : assets(CarriedAssets()) {
        w.Services.assets = &assets;
        w.Services.messages = &messages;
        text::LineReader imprints(ImprintsText(CarriedImprints()));
        LoadObjectImprints(w, imprints);
    }

    // Each call wraps the text in a new reader and replaces the whole table.
    void Load(const std::string& units) {
        text::LineReader reader(units);
        LoadObjectDefinitions(w, reader);
    }
    void Load(const std::vector<UnitBlock>& blocks) { Load(UnitsText(blocks)); }
    const ObjectDef& Def(int n) const { return w.ObjectDefs[n]; }

    FakeAssets assets;
    RecordingMessages messages;
    World w;
};

TEST_F(ObjectDefsTest, CarriedUnitsLoadInFileOrder) {
    Load(CarriedUnits());
    ASSERT_EQ(w.ObjectDefCount, 8);
    const char* classes[] = {"",         "EDF_HEAVYTANK",   "SHELL_HEAVY",       "EDF_TANKBUILDER",
                             "EDF_BASE", "EDF_BASEBUILDER", "SCENERY_PALMTREE1", "SCENERY_BOULDER1",
                             "EDF_PAO"};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Def(k).ObjClass, classes[k]);
        // FindObjectDef returning k also shows that each carried class name is unique.
        EXPECT_EQ(FindObjectDef(w, classes[k]), k);
    }
    EXPECT_EQ(Def(1).ObjName, "Heavy Tank");
    EXPECT_EQ(Def(8).ObjName, "Unit PAO");
    const int behaviours[] = {0,
                              kBehaviourTank,
                              kBehaviourWeapon,
                              kBehaviourBuilding,
                              kBehaviourBuilding,
                              kBehaviourTank,
                              kBehaviourInanimate,
                              kBehaviourInanimate,
                              kBehaviourPao};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(Def(k).Behaviour, behaviours[k]) << k;

    const ObjectDef& tank = Def(1);
    EXPECT_TRUE(tank.Has(ability::kMoves));
    EXPECT_TRUE(tank.Has(ability::kHasShadow));
    EXPECT_FALSE(tank.Has(ability::kFlies));
    EXPECT_FALSE(tank.Has(ability::kBuilds));
    // Sprite and picture attributes hold whatever ids the fake assets give those names.
    EXPECT_EQ(tank.Attr(t::kSprite), assets.sprites["HeavyTankSprite"]);
    EXPECT_EQ(tank.Attr(t::kTopSprite), assets.sprites["HeavyTankTurretSprite"]);
    EXPECT_EQ(tank.Attr(t::kLengthZ), 15);
    EXPECT_EQ(tank.Attr(t::kCost), 75);
    EXPECT_EQ(tank.Attr(t::kWeaponY), -15);
    EXPECT_EQ(tank.Attr(t::kWeaponChargeTime), 20);
    EXPECT_EQ(tank.Attr(t::kBuildPicture), assets.pictures["HeavyTankBuildPic"]);
    EXPECT_EQ(tank.Attr(t::kShadowPic), assets.pictures["EDF_HEAVYTANKShadow"]);
    // The reader never writes PlacementImprint, so it stays at its cleared value.
    EXPECT_EQ(tank.PlacementImprint, 0);
    // A seven-digit value passes through the number conversion unchanged.
    EXPECT_EQ(Def(8).Attr(t::kShootRadius), 1000000);
    EXPECT_EQ(Def(8).Attr(t::kBuildPicture), kNoPicture);  // no picture of that name
}

TEST_F(ObjectDefsTest, BareLinesCarryOverTheLastRecognisedValue) {
    Load(CarriedUnits());
    // Build type: a bare line keeps the last code seen on a type or build-type line.
    const int buildTypes[] = {0, 4, 7, 4, 1, 4, 0, 0, 4};
    // Side: only "EDF" is recognised; a bare line keeps the side of the definition before.
    const int sides[] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
    // Explosion type: 0 until the first recognised name, then carried over.
    const int explosions[] = {0, 0, 2, 2, 3, 3, 3, 3, 3};
    // Explosion type: definition 1's line is unrecognised and stays 0. Definition 2 sets 2 and
    // definition 4 sets 3; every other definition inherits the code before it.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Def(k).Attr(t::kObjectBuildType), buildTypes[k]) << k;
        EXPECT_EQ(Def(k).Attr(t::kSide), sides[k]) << k;
        EXPECT_EQ(Def(k).Attr(t::kExplosionType), explosions[k]) << k;
    }
}

TEST_F(ObjectDefsTest, EverySoundGroupLineResolvesSounds) {
    Load(CarriedUnits());
    // A bare tag is a non-empty value: the gate is set and every event sound is "none".
    EXPECT_EQ(Def(4).Attr(t::kSoundGroup), -1);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(Def(4).Sounds[s], kNoSound) << s;
    EXPECT_EQ(Def(1).Attr(t::kSoundGroup), -1);
    // The ids 1 to 4 are the fake assets' numbers for the sound names found. An event with no
    // sound of that name gets kNoSound.
    EXPECT_EQ(Def(1).Sounds[kSoundFire], 1);
    EXPECT_EQ(Def(1).Sounds[kSoundExplode], kNoSound);
    EXPECT_EQ(Def(1).Sounds[kSoundSpawn], 2);
    EXPECT_EQ(Def(1).Sounds[kSoundBuildObject], kNoSound);
    EXPECT_EQ(Def(2).Sounds[kSoundExplode], 3);
    for (int builder : {3, 8}) {
        EXPECT_EQ(Def(builder).Sounds[kSoundSpawn], kNoSound);
        EXPECT_EQ(Def(builder).Sounds[kSoundBuildObject], 4);
    }
    // Slots 0 and 5 lie outside the four events and are never written.
    EXPECT_EQ(Def(1).Sounds[0], 0);
    EXPECT_EQ(Def(1).Sounds[5], 0);
}

TEST_F(ObjectDefsTest, AnEmptySoundGroupClearsTheGateAndLeavesSoundsUnfilled) {
    auto units = CarriedUnits();
    units[0].values[t::kSoundGroup] = "";  // "ATTRIBUTE_SOUNDGROUP " with nothing after the blank
    Load(units);
    // With the gate at 0, LoadEntitySounds is not called, so the slots keep their cleared 0 rather
    // than kNoSound.
    EXPECT_EQ(Def(1).Attr(t::kSoundGroup), 0);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(Def(1).Sounds[s], 0);
}

TEST_F(ObjectDefsTest, NamesResolveToSpritesImprintsAndDefinitions) {
    Load(CarriedUnits());
    EXPECT_EQ(Def(3).Attr(t::kMapImprint), 1);  // EDF_BuilderImprint
    EXPECT_EQ(Def(4).Attr(t::kMapImprint), 3);  // EDF_BaseImprint
    EXPECT_EQ(Def(7).Attr(t::kMapImprint), 2);  // Rock
    EXPECT_EQ(Def(1).Attr(t::kMapImprint), 0);  // bare tag: not found
    EXPECT_EQ(Def(5).Attr(t::kDeployObject), 4);
    // An unmatched deploy name gives kNoObjectDef.
    EXPECT_EQ(Def(1).Attr(t::kDeployObject), kNoObjectDef);
    EXPECT_EQ(Def(1).Attr(t::kDefaultWeaponObject), 2);
    EXPECT_EQ(Def(8).Attr(t::kDefaultWeaponObject), 2);
    EXPECT_EQ(Def(2).Attr(t::kDefaultWeaponObject), kNoObjectDef);
    // Body sprites are always found; a bare top-sprite line is not.
    for (int k = 1; k <= 8; ++k) EXPECT_GT(Def(k).Attr(t::kSprite), 0) << k;
    EXPECT_EQ(Def(2).Attr(t::kTopSprite), kNoSprite);
}

TEST_F(ObjectDefsTest, ExplosionSpriteNothingIsNoneAndAMissingOneIsZero) {
    auto units = CarriedUnits();
    units[3].values[t::kExplosionSprite] = "-Nothing-";
    units[4].values[t::kExplosionSprite] = "NoSuchSprite";
    Load(units);
    EXPECT_EQ(Def(2).Attr(t::kExplosionSprite), assets.sprites["ExplosionSprite_Large"]);
    EXPECT_EQ(Def(1).Attr(t::kExplosionSprite), 0);  // bare tag
    EXPECT_EQ(Def(4).Attr(t::kExplosionSprite), kNoSprite);
    // NoSuchSprite is not found, and a lookup miss is stored as 0 rather than kNoSprite.
    EXPECT_EQ(Def(5).Attr(t::kExplosionSprite), 0);
}

TEST_F(ObjectDefsTest, DegreesPerFrameFromTheDirectionAmounts) {
    auto units = CarriedUnits();
    units[4].values[t::kTopDirectionAmount] = "8";  // Base Builder: no turret, so ignored
    Load(units);
    EXPECT_FLOAT_EQ(Def(1).DegPerFrame[1], 22.5f);
    EXPECT_FLOAT_EQ(Def(1).DegPerFrame[2], 11.25f);
    EXPECT_FLOAT_EQ(Def(1).DegPerFrame[3], 22.5f);
    EXPECT_FLOAT_EQ(Def(1).DegPerFrame[4], 11.25f);
    // 360 degrees per frame means the shell's direction amount is 1.
    EXPECT_FLOAT_EQ(Def(2).DegPerFrame[1], 360.0f);
    for (int k = 2; k <= 8; ++k) {
        // Slot 0 is never written by the reader.
        EXPECT_EQ(Def(k).DegPerFrame[3], 0.0f) << k;
        EXPECT_EQ(Def(k).DegPerFrame[0], 0.0f) << k;
    }
    // The top amount is stored even though no degrees were derived from it.
    EXPECT_EQ(Def(5).Attr(t::kTopDirectionAmount), 8);
}

TEST_F(ObjectDefsTest, ADirectionAmountOfZeroIsNotDividedBy) {
    auto units = CarriedUnits();
    units[0].values[t::kDirectionAmount] = "0";
    units[0].values[t::kTopDirectionAmount] = "";  // empty value: 0
    Load(units);
    ASSERT_EQ(w.ObjectDefCount, 8);
    // A zero and an empty amount both skip the division, so all four slots stay 0.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Def(1).DegPerFrame[i], 0.0f) << i;
    EXPECT_EQ(Def(1).Attr(t::kWeaponChargeTime), 20);  // reading went on
}

TEST_F(ObjectDefsTest, NumbersAreLeadingNumbersRoundedHalfToEven) {
    auto units = CarriedUnits();
    auto& v = units[0].values;
    v[t::kCost] = "2.5";
    v[t::kHealth] = "  12 tanks";
    v[t::kWeight] = "abc";
    v[t::kAccuracy] = "3.5";
    v[t::kStrength] = "99999999999";  // beyond 32 bits: the field keeps its value
    v[t::kImportance] = "-2147483648";
    Load(units);
    // 2.5 rounds half to even to 2 and 3.5 rounds to 4. "  12 tanks" keeps its leading number, and
    // "abc" has none and gives 0.
    EXPECT_EQ(Def(1).Attr(t::kCost), 2);
    EXPECT_EQ(Def(1).Attr(t::kHealth), 12);
    EXPECT_EQ(Def(1).Attr(t::kWeight), 0);
    EXPECT_EQ(Def(1).Attr(t::kAccuracy), 4);
    // The oversized number is not stored, so the field keeps its cleared value.
    EXPECT_EQ(Def(1).Attr(t::kStrength), 0);
    // -2147483648 is the lowest value accepted: it lies above -2147483649.0 and rounds to
    // INT32_MIN.
    EXPECT_EQ(Def(1).Attr(t::kImportance), INT32_MIN);
    EXPECT_EQ(Def(8).Attr(t::kWeaponY), -15);  // "-15" and a tab
}

TEST_F(ObjectDefsTest, BooleansAreTrueOnlyForExactTrue) {
    auto units = CarriedUnits();
    Load(units);
    std::string text = UnitsText(units);
    // Rewrite the tank's MOVES line as "TRUE" and its FLIES line as "True".
    text.replace(text.find("ABILITY_MOVES True"), 18, "ABILITY_MOVES TRUE");
    text.replace(text.find("ABILITY_FLIES False"), 19, "ABILITY_FLIES True");
    Load(text);
    // Only the exact spelling True counts, so the upper-case line reads false.
    EXPECT_FALSE(Def(1).Has(ability::kMoves));
    EXPECT_TRUE(Def(1).Has(ability::kFlies));
}

TEST_F(ObjectDefsTest, AnUnknownBehaviourKeepsTheLastRecognisedCode) {
    auto units = CarriedUnits();
    // SUBMARINE is not in the code table, so definition 2 takes the last code recognised before
    // it: SHIP, from definition 1's build-type line, which is read after that block's TANK type
    // line.
    units[1].typeClass = "BEHAVIORMODE_SUBMARINE";
    units[0].values[t::kObjectBuildType] = "BEHAVIORMODE_SHIP";
    Load(units);
    EXPECT_EQ(Def(1).Behaviour, kBehaviourTank);
    EXPECT_EQ(Def(1).Attr(t::kObjectBuildType), kBehaviourShip);
    EXPECT_EQ(Def(2).Behaviour, kBehaviourShip);
}

TEST_F(ObjectDefsTest, FindObjectDefIsExactAndBoundedByTheCount) {
    Load(CarriedUnits());
    // Matching is exact: a different case, a trailing blank or an unknown name all fail.
    EXPECT_EQ(FindObjectDef(w, ""), kNoObjectDef);
    EXPECT_EQ(FindObjectDef(w, "edf_heavytank"), kNoObjectDef);
    EXPECT_EQ(FindObjectDef(w, "EDF_HEAVYTANK "), kNoObjectDef);
    EXPECT_EQ(FindObjectDef(w, "NOTHING"), kNoObjectDef);
    // A duplicate class finds the first.
    auto units = CarriedUnits();
    // The duplicated block raises the count to 9, and the lookup returns the first of the two.
    units.push_back(units[0]);
    Load(units);
    EXPECT_EQ(w.ObjectDefCount, 9);
    EXPECT_EQ(FindObjectDef(w, "EDF_HEAVYTANK"), 1);
}

TEST_F(ObjectDefsTest, ReadingStopsAtTheEndMarkerOrTheEndOfTheText) {
    auto units = CarriedUnits();
    // The first text ends with the end marker after two blocks, so the block appended after it is
    // never read.
    std::string text = UnitsText({units[0], units[1]}) + UnitsText({units[2]});
    Load(text);
    EXPECT_EQ(w.ObjectDefCount, 2);

    // Without the end marker, reading stops at the end of the text with all 8 blocks loaded, and
    // references still resolve.
    Load(UnitsText(units, /*withEnd=*/false));
    EXPECT_EQ(w.ObjectDefCount, 8);
    EXPECT_EQ(Def(8).Attr(t::kDefaultWeaponObject), 2);

    // A block cut short by the end of the text keeps what was read.
    std::string cut = UnitsText({units[0], units[1]}, false);
    // The text is cut just before the shell's ATTRIBUTE_SIZE line, so its sprite was read but its
    // size was not.
    cut.resize(cut.find("ATTRIBUTE_SIZE", cut.find("SHELL_HEAVY")));
    Load(cut);
    EXPECT_EQ(w.ObjectDefCount, 2);
    EXPECT_EQ(Def(2).ObjClass, "SHELL_HEAVY");
    EXPECT_EQ(Def(2).Attr(t::kSprite), assets.sprites["ShellSprite_Heavy"]);
    EXPECT_EQ(Def(2).Attr(t::kSize), 0);
    // References resolve even after reading stops early.
    EXPECT_EQ(Def(1).Attr(t::kDefaultWeaponObject), 2);
}

TEST_F(ObjectDefsTest, MoreThanAHundredDefinitionsAreRefusedWithAMessage) {
    std::vector<UnitBlock> units;
    for (int k = 1; k <= 101; ++k) {
        UnitBlock b = CarriedUnits()[0];
        b.objClass = "UNIT" + std::to_string(k);
        units.push_back(b);
    }
    // Definition 1 deploys the 100th class, which loads. Definition 2 deploys the 101st, which was
    // refused, so it resolves to kNoObjectDef.
    units[0].values[t::kDeployObject] = "UNIT100";
    units[1].values[t::kDeployObject] = "UNIT101";
    Load(units);
    EXPECT_EQ(w.ObjectDefCount, 100);
    EXPECT_EQ(FindObjectDef(w, "UNIT100"), 100);
    EXPECT_EQ(FindObjectDef(w, "UNIT101"), kNoObjectDef);
    EXPECT_EQ(Def(1).Attr(t::kDeployObject), 100);
    EXPECT_EQ(Def(2).Attr(t::kDeployObject), kNoObjectDef);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find("Units.txt"), std::string::npos);
    EXPECT_EQ(messages.shown[0], std::string(kUnitsFile) + "中的对象定义超过100个,只使用前100个。");

    messages.shown.clear();
    // Exactly 100 blocks reach the limit without passing it, so no message is shown.
    units.pop_back();
    Load(units);
    EXPECT_EQ(w.ObjectDefCount, 100);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ObjectDefsTest, ALoadReplacesTheTable) {
    Load(CarriedUnits());
    auto units = CarriedUnits();
    units.resize(2);
    Load(units);
    EXPECT_EQ(w.ObjectDefCount, 2);
    // Definitions beyond the new count are cleared rather than kept from the previous load.
    EXPECT_EQ(Def(3).ObjClass, "");
    EXPECT_EQ(FindObjectDef(w, "EDF_PAO"), kNoObjectDef);
}

}  // namespace
}  // namespace world
