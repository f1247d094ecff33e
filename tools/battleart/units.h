#pragma once
// The object definitions and footprints the battle ships with, as tables.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace battleart {

// Tags in the order the definition reader takes them (index k = position k - 1).
const std::vector<std::string>& AbilityTags();
const std::vector<std::string>& AttributeTags();

struct UnitDefinition {
    std::string objClass;
    std::string objName;
    std::string typeClass;
    std::set<std::string> trueAbilities;        // tags without the "ABILITY_" stem
    std::map<std::string, std::string> values;  // tag without "ATTRIBUTE_" -> value text
};

const std::vector<UnitDefinition>& UnitDefinitions();

struct Imprint {
    std::string name;
    std::vector<std::pair<int, int>> cells;  // (first, second) index, each 1..10
};

// The named footprints; the file pads them with empty blocks up to ImprintSlots.
const std::vector<Imprint>& NamedImprints();
constexpr int kImprintSlots = 80;

}  // namespace battleart
