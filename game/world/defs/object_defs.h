#pragma once
// Object definitions: read from the units data file once at start-up, after the sprite, picture,
// sound and imprint tables, whose names they look up through the world's AssetLookup.
#include <string_view>

#include "game/world/state/world.h"
#include "platform/text/line_reader.h"

namespace world {

// The data files this module reads; the shell opens them and hands over a reader.
inline constexpr std::string_view kUnitsFile = "Units.txt";

// Reads the units data file into ObjectDefs and sets ObjectDefCount. Lines are taken by position
// inside each block; a value the block leaves out carries over the last behaviour, explosion type or
// side recognised during this load. Reading stops at "[ENDOFFILE]" or at the end of the text; a file
// with more than 100 definitions keeps the first 100 and says so through the world's MessageSink.
void LoadObjectDefinitions(World& w, text::LineReader& units);

// Fills the event sounds of definition `def` from the sound group name: group & ".Fire",
// ".Explode", ".Spawn", ".BuildObject"; a name that is not found gives kNoSound.
void LoadEntitySounds(World& w, int def, std::string_view group);

// The lowest definition number whose class equals `objClass` exactly; kNoObjectDef otherwise.
int FindObjectDef(const World& w, std::string_view objClass);

}  // namespace world
