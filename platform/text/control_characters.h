#pragma once
// Control characters: the C0 set (U+0000 to U+001F), DEL (U+007F) and the C1 set (U+0080 to
// U+009F). A font has no picture for them, and a line of text or a terminal takes some of them as
// commands (line ends, cursor movements, escapes), so text from outside is shown without them, or
// logged with them escaped.
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The bytes of the control character at byte `at` of a UTF-8 text: 1 (C0, DEL), 2 (C1), or 0
// when the character there is none.
size_t ControlCharacterBytesAt(std::string_view utf8, size_t at);

// The UTF-8 text without its control characters.
std::string WithoutControlCharacters(std::string_view utf8);

}  // namespace text
