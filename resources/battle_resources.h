#pragma once
// The battle's embedded data files: ":/data/<Name>.txt" for each name below, and the library
// bitmaps at ":/bitmaps/<file name as the GraphicLibs file writes it>".
#include <array>
#include <string_view>

namespace resources {

// The data files in the order of their resource numbers (201 to 212).
inline constexpr std::array<std::string_view, 12> kBattleDataNames = {
    "GraphicLibs", "Music",   "ObjectFormat", "ObjectImprints",  "PictureDefs", "Readme",
    "Sound",       "Sprites", "Units",        "TerrainProfiles", "Original",    "WORD"};

// ":/data/<name>.txt".
std::string BattleDataPath(std::string_view name);
// ":/bitmaps/<file>".
std::string BattleBitmapPath(std::string_view file);

}  // namespace resources
