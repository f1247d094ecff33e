/*
 * Decides which characters may go into the typed word: ASCII letters and six punctuation marks.
 */
#include "game/shell/input/key_table.h"

namespace shell {

bool IsTypedWordCharacter(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))
        return true;
    return c == U' ' || c == U'-' || c == U'?' || c == U'.' || c == U'/' || c == U'\'';
}

}  // namespace shell
