#pragma once
// The name of a word's spoken wave file, the same for the trainer's wave cache and the battle.
#include <string>
#include <string_view>

namespace files {

// The trimmed word with path separators and control characters replaced by "_", and ".wav"
// added. Empty when the word cannot name a file ("", blanks only, "." or "..").
std::string WordWaveFileName(std::string_view word);

}  // namespace files
