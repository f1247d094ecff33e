#pragma once
// The tags of a definition block of the units data file, in the order the lines must come. The
// reader goes by position and never compares them; they are here for writers of the file.
#include <array>
#include <string_view>

#include "game/world/state/object_tables.h"

namespace world {

// Index k holds the tag of ability k or attribute k (entry 0 is empty).
extern const std::array<std::string_view, kAbilityCount + 1> kAbilityTags;
extern const std::array<std::string_view, kAttributeCount + 1> kAttributeTags;

}  // namespace world
