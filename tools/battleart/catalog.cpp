/*
 * Defines the battle's graphics tables as function-local statics built on first call: libraries
 * name a bitmap file and its pixel size, pictures name a rectangle in one library, and sprites
 * hold frame groups whose frames name pictures. The shore overlays in Pictures and in Sprites are
 * both generated from ShoreDirections, so the eight directions yield 24 pictures and eight sprites
 * in matching order. FindLibrary and FindPicture look entries up by exact name and throw
 * std::runtime_error when none matches. All tables are const and are handed out by reference.
 */
#include "tools/battleart/catalog.h"

#include <stdexcept>

namespace battleart {

// Every picture below must fit inside its library's size here. Multi-column pictures fill the
// width exactly: 16 tank columns of 30 pixels make the 480 of Tanks, 16 builder columns of 50 make
// 800, and 10 explosion cells of 20 make 200.
const std::vector<Library>& Libraries() {
    static const std::vector<Library> libraries = {
        {"Font", "QmoFont.bmp", 348, 48},
        {"Tanks", "Tanks.bmp", 480, 120},
        {"Tanks2", "Tanks2.bmp", 480, 120},
        {"SummerTerrain", "SummerTerrain.Bmp", 48, 32},
        {"MessageWindow", "MessageWindow.bmp", 240, 120},
        {"QMOLogos", "Logos.bmp", 320, 230},
        {"Cursors", "Cursors.Bmp", 16, 16},
        {"WaterOverlay", "WaterOverlay.Bmp", 48, 128},
        {"Background", "BG.bmp", 20, 20},
        {"InterfacePics", "Interface.Bmp", 40, 150},
        {"BuildPics", "BuildPics.Bmp", 30, 120},
        {"Ammunition", "ammunition.bmp", 4, 4},
        {"Explosions", "Explosions.bmp", 200, 20},
        {"UnitBuilder", "UnitBuildStation.Bmp", 300, 60},
        {"Bases", "Bases.bmp", 210, 70},
        {"BaseBuilder", "BaseBuilder.Bmp", 800, 50},
        {"InterfaceObjs", "InterfaceObjs.Bmp", 140, 12},
        {"Scenery1", "Scenery.bmp", 60, 102},
        {"PAO", "PAO.bmp", 360, 60},
    };
    return libraries;
}

const std::vector<std::string>& ShoreDirections() {
    static const std::vector<std::string> directions = {"W", "N", "E", "S", "NW", "NE", "SE", "SW"};
    return directions;
}

namespace {

std::vector<Picture> MakePictures() {
    std::vector<Picture> p = {
        {"HeavyTankBodyBlue", "Tanks", 0, 0, 30, 30, 16},
        {"HeavyTankTurret", "Tanks", 0, 30, 30, 30, 16},
        {"HeavyTankTurretFiring", "Tanks", 0, 60, 30, 30, 16},
        {"HeavyTankBody", "Tanks", 0, 90, 30, 30, 16},
        {"HeavyTankBodyRed", "Tanks2", 0, 0, 30, 30, 16},
        {"EDF_HEAVYTANKShadow", "Tanks2", 0, 30, 30, 30},
        {"SummerGrass1", "SummerTerrain", 0, 0, 16, 16},
        {"SummerGrass2", "SummerTerrain", 16, 0, 16, 16},
        {"SummerGrass3", "SummerTerrain", 32, 0, 16, 16},
        {"SummerWaterFrame1", "SummerTerrain", 0, 16, 16, 16},
        {"SummerWaterFrame2", "SummerTerrain", 16, 16, 16, 16},
        {"SummerWaterFrame3", "SummerTerrain", 32, 16, 16, 16},
        {"MessageWindowPic", "MessageWindow", 0, 0, 240, 120},
        {"InterfaceBackground", "QMOLogos", 0, 0, 320, 200},
        {"QMOLogoRed", "QMOLogos", 0, 200, 160, 30},
        {"MouseCursor", "Cursors", 0, 0, 16, 16},
    };
    const auto& dirs = ShoreDirections();
    // One row per direction and one 16-pixel column per frame, matching the 48 x 128 WaterOverlay
    // bitmap: NE is row 5, so SummerWaterOverlayNE2 is cut at x 16, y 80.
    for (size_t row = 0; row < dirs.size(); ++row) {
        for (int frame = 0; frame < 3; ++frame) {
            p.push_back({"SummerWaterOverlay" + dirs[row] + std::to_string(frame + 1), "WaterOverlay",
                         16 * frame, 16 * static_cast<int>(row), 16, 16});
        }
    }
    const std::vector<Picture> rest = {
        {"ProgramBackground", "Background", 0, 0, 20, 20},
        {"ControlPanelBackground", "InterfacePics", 0, 0, 40, 40},
        {"RadarBackground", "InterfacePics", 0, 40, 40, 40},
        {"RadarButton", "InterfacePics", 0, 80, 40, 10},
        {"BuildDisabledPic", "InterfacePics", 0, 90, 30, 30},
        {"BuildReadyPic", "InterfacePics", 0, 120, 30, 30},
        {"HeavyTankBuildPic", "BuildPics", 0, 0, 30, 30},
        {"EDFBuildStationBuildPic", "BuildPics", 0, 30, 30, 30},
        {"EDF_BaseBuildPic", "BuildPics", 0, 60, 30, 30},
        {"BaseBuilderBuildPic", "BuildPics", 0, 90, 30, 30},
        {"ShellHeavy", "Ammunition", 0, 0, 4, 4},
        {"ExplosionLarge", "Explosions", 0, 0, 20, 20, 10},
        {"UnitBuilderIdle", "UnitBuilder", 0, 0, 60, 60},
        {"UnitBuilderBuild1", "UnitBuilder", 60, 0, 60, 60},
        {"UnitBuilderBuild2", "UnitBuilder", 120, 0, 60, 60},
        {"UnitBuilderBuild3", "UnitBuilder", 180, 0, 60, 60},
        {"UnitBuilderBuild4", "UnitBuilder", 240, 0, 60, 60},
        {"BaseIdle1", "Bases", 0, 0, 70, 70},
        {"BaseIdle2", "Bases", 70, 0, 70, 70},
        {"BaseBuilding", "Bases", 140, 0, 70, 70},
        {"BaseBuilderBody", "BaseBuilder", 0, 0, 50, 50, 16},
        {"INTERFACE_BUTTONLARGE", "InterfaceObjs", 0, 0, 140, 12},
        {"PalmTree", "Scenery1", 0, 0, 60, 70},
        {"Boulder", "Scenery1", 0, 70, 32, 32},
        {"PAOFrame1", "PAO", 0, 0, 60, 60},
        {"PAOFrame2", "PAO", 60, 0, 60, 60},
        {"PAOFrame3", "PAO", 120, 0, 60, 60},
        {"PAOFrame4", "PAO", 180, 0, 60, 60},
        {"PAO", "PAO", 240, 0, 30, 30},
    };
    p.insert(p.end(), rest.begin(), rest.end());
    return p;
}

// Frames default to the name Norm and a duration of 0; only the base, build station and PAO frames
// below set a duration.
Frame F(const std::string& picture, int duration = 0, const std::string& name = "Norm") {
    return {name, duration, picture};
}

// A one-frame group that does not repeat, used for still states.
FrameGroup Single(const std::string& group, const std::string& picture) {
    return {group, false, {F(picture)}};
}

// Sprites are numbered from 1 in push order: grass and water are 1 and 2 and the eight shore
// overlays 3 to 10, so inserting anything before the tanks renumbers them and every sprite after.
std::vector<Sprite> MakeSprites() {
    std::vector<Sprite> s;
    s.push_back(
        {"SummerGrass1", {{"Normal", false, {F("SummerGrass1"), F("SummerGrass2"), F("SummerGrass3")}}}});
    s.push_back(
        {"SummerWater",
         {{"Normal", true, {F("SummerWaterFrame1"), F("SummerWaterFrame2"), F("SummerWaterFrame3")}}}});
    // These frame names must match the overlay pictures made in MakePictures, which use the same
    // directions and the frame suffixes 1 to 3.
    for (const auto& d : ShoreDirections()) {
        const std::string stem = "SummerWaterOverlay" + d;
        s.push_back({stem, {{"Normal", true, {F(stem + "1"), F(stem + "2"), F(stem + "3")}}}});
    }
    // Numbers 11 and 12: the tank bodies of the two sides.
    s.push_back({"HeavyTankSpriteBlue",
                 {Single("Normal", "HeavyTankBodyBlue"), Single("Shooting", "HeavyTankBodyBlue")}});
    s.push_back({"HeavyTankSpriteRed",
                 {Single("Normal", "HeavyTankBodyRed"), Single("Shooting", "HeavyTankBodyRed")}});
    s.push_back(
        {"HeavyTankSprite", {Single("Normal", "HeavyTankBody"), Single("Shooting", "HeavyTankBody")}});
    // Only the turret changes picture when shooting, to the firing turret with frame name Shoot;
    // the bodies show the same picture in both groups.
    s.push_back({"HeavyTankTurretSprite",
                 {Single("Normal", "HeavyTankTurret"),
                  {"Shooting", false, {F("HeavyTankTurretFiring", 0, "Shoot")}}}});
    s.push_back({"ShellSprite_Heavy", {Single("Normal", "ShellHeavy")}});
    // Nine identical frames of one picture, all named Blast; the contact sheet shows such
    // consecutive repeats once.
    s.push_back({"ExplosionSprite_Large",
                 {{"Normal", false, std::vector<Frame>(9, F("ExplosionLarge", 0, "Blast"))}}});
    // The Firing group exists but has no frames; Building steps through four pictures for 3 each.
    s.push_back({"EDFBuildStation",
                 {Single("Normal", "UnitBuilderIdle"),
                  {"Firing", false, {}},
                  {"Building",
                   false,
                   {F("UnitBuilderBuild1", 3, "Build"), F("UnitBuilderBuild2", 3, "Build"),
                    F("UnitBuilderBuild3", 3, "Build"), F("UnitBuilderBuild4", 3, "Build")}}}});
    // Idle repeats two pictures for 20 each; the building group alternates two pictures for 6 each
    // and does not repeat.
    s.push_back({"EDF_Base",
                 {{"Normal", true, {F("BaseIdle1", 20), F("BaseIdle2", 20)}},
                  Single("Firing", "BaseIdle1"),
                  {"Building", false, {F("BaseBuilding", 6, "Build"), F("BaseIdle1", 6, "Build")}}}});
    s.push_back(
        {"BaseBuilder", {Single("Normal", "BaseBuilderBody"), Single("Shooting", "BaseBuilderBody")}});
    s.push_back({"PalmTree", {Single("Normal", "PalmTree")}});
    s.push_back({"Boulder", {Single("Normal", "Boulder")}});
    // This sprite shares its name with the 30 x 30 PAO picture; the lists are separate, and
    // FindPicture only ever sees the picture.
    s.push_back(
        {"PAO",
         {{"Normal", true, {F("PAOFrame1", 8), F("PAOFrame2", 8), F("PAOFrame3", 8), F("PAOFrame4", 8)}},
          Single("Shooting", "PAOFrame4"),
          {"Building", false, {F("PAOFrame3", 4, "Build"), F("PAOFrame4", 4, "Build")}}}});
    s.push_back({"MouseCursor", {Single("Normal", "MouseCursor")}});
    return s;
}

}  // namespace

// Built once from MakePictures on the first call; later calls return the same vector.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = MakePictures();
    return pictures;
}

const std::vector<Sprite>& Sprites() {
    static const std::vector<Sprite> sprites = MakeSprites();
    return sprites;
}

// Linear scan of the 19 libraries; the first exact, case-sensitive match wins.
const Library& FindLibrary(const std::string& name) {
    for (const auto& l : Libraries()) {
        if (l.name == name)
            return l;
    }
    throw std::runtime_error("unknown library " + name);
}

// Same linear scan over all pictures, the generated overlays included; an unknown name throws
// rather than returning an empty picture.
const Picture& FindPicture(const std::string& name) {
    for (const auto& p : Pictures()) {
        if (p.name == name)
            return p;
    }
    throw std::runtime_error("unknown picture " + name);
}

}  // namespace battleart
