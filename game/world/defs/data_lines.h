#pragma once
// A data-file value line is a key, one blank and a value: "OBJNAME: Heavy Tank".
#include <string>
#include <string_view>

namespace world {

// The text before the first blank; the whole line when it has none.
std::string LineKey(std::string_view line);
// The text after the first blank, further blanks included; the whole line when it has none.
std::string LineValue(std::string_view line);

}  // namespace world
