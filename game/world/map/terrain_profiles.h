#pragma once
// The per-season terrain lists, read once at start-up after the object definitions.
#include <string_view>

#include "game/world/state/world.h"
#include "platform/text/line_reader.h"

namespace world {

inline constexpr std::string_view kTerrainProfilesFile = "TerrainProfiles.txt";

// Reads the terrain profiles file into TerrainProfiles. The profile named "Summer" goes to slot 1;
// another goes to the slot of the profile read before it (slot 0 before any "Summer"). Sprite names
// are looked up through the world's AssetLookup and object classes among the definitions; a name
// not found is stored as -999. A list keeps at most 90 entries; further ones are dropped.
void LoadTerrainProfiles(World& w, text::LineReader& profiles);

}  // namespace world
