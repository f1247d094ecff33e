#pragma once
// Data-file texts built in memory, shaped like the files the battle carries.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/world/state/world.h"
#include "game/world/testing/fakes.h"

namespace world::testing {

// One definition block. Abilities not listed are written "TAG False"; attributes not in `values`
// are written as the bare tag.
struct UnitBlock {
    std::string objClass;
    std::string objName;
    std::string typeClass;
    std::set<int> trueAbilities;
    std::map<int, std::string> values;
};

// The eight definitions of the carried units file, in its order.
std::vector<UnitBlock> CarriedUnits();
// A units file: header, the blocks, and "[ENDOFFILE]" unless withEnd is false. CR LF lines.
std::string UnitsText(const std::vector<UnitBlock>& blocks, bool withEnd = true);

// One imprint block: its name line and the cells (i, j) that are covered.
struct ImprintBlock {
    std::string name;
    std::vector<std::pair<int, int>> cells;
};
// The carried imprints: EDF_BuilderImprint, Rock, EDF_BaseImprint, then 77 unnamed empty blocks.
std::vector<ImprintBlock> CarriedImprints();
std::string ImprintsText(const std::vector<ImprintBlock>& blocks, bool withEnd = true);

// The carried "Summer" terrain profile.
std::string SummerTerrainText();

// Sprites, pictures and sounds under the names the carried files use. Sprite 1 is "SummerGrass1"
// (4 frames in group 1), sprite 2 "SummerWater", sprites 3.. the shore overlays.
FakeAssets CarriedAssets();

// Loads the carried imprints, units and terrain profile into w, whose assets must already be set
// (CarriedAssets), and fills the angle tables.
void LoadCarriedData(World& w);

// Joins lines with CR LF.
std::string Lines(const std::vector<std::string>& lines);

}  // namespace world::testing
