#pragma once
// The value lines of the battle's data files and settings files: a key, one blank and a value
// ("OBJNAME: Heavy Tank"). The value keeps any further blanks; a line without a blank is its own
// key and its own value.
#include <string>
#include <string_view>

namespace text {

// The text before the first blank; the whole line when it has none.
std::string LineKey(std::string_view line);
// The text after the first blank; the whole line when it has none.
std::string LineValue(std::string_view line);

}  // namespace text
