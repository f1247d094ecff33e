#include "platform/text/control_characters.h"

namespace text {

size_t ControlCharacterBytesAt(std::string_view utf8, size_t at) {
    const auto b = static_cast<unsigned char>(utf8[at]);
    if (b < 0x80)
        return IsControlCharacter(b) ? 1 : 0;
    // Of the characters beyond ASCII, only those of two bytes starting with C2 are controls.
    if (b != 0xC2 || at + 1 >= utf8.size())
        return 0;
    const auto next = static_cast<unsigned char>(utf8[at + 1]);
    if ((next & 0xC0) != 0x80)
        return 0;
    return IsControlCharacter(0x80 | (next & 0x3F)) ? 2 : 0;
}

std::string WithoutControlCharacters(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        if (const size_t control = ControlCharacterBytesAt(utf8, i)) {
            i += control;
            continue;
        }
        out.push_back(utf8[i++]);
    }
    return out;
}

}  // namespace text
