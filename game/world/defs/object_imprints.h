#pragma once
// Object footprints: read from the imprints data file once at start-up, before the definitions.
#include <string_view>

#include "game/world/state/world.h"
#include "platform/text/line_reader.h"

namespace world {

inline constexpr std::string_view kObjectImprintsFile = "ObjectImprints.txt";

// Reads the imprints data file into ObjectImprints, numbered from 1 in file order. A block is
// "[OBJIMPRINT]", the name line, then 100 lines whose numbers fill the cells row by row (not 0 =
// covered). Reading stops at "[ENDOFFILE]" or at the end of the text; more than 80 blocks keep the
// first 80 and say so through the world's MessageSink.
void LoadObjectImprints(World& w, text::LineReader& imprints);

// The lowest imprint number 1..80 whose name equals `name` exactly; 0 otherwise.
int FindImprint(const World& w, std::string_view name);

}  // namespace world
