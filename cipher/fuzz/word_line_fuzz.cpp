// Any line of a word book, however damaged, deciphers to a text or to a reported error; a line
// enciphered from a deciphered text deciphers again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cipher/word_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const cipher::WordLineResult decoded = cipher::DecodeWordLine(line, cipher::kWordBookKey);
    if (!decoded.ok) {
        if (decoded.error.empty())
            __builtin_trap();
        return 0;
    }
    const cipher::WordLineResult encoded = cipher::EncodeWordLine(decoded.text, cipher::kWordBookKey);
    if (encoded.ok && !cipher::DecodeWordLine(encoded.text, cipher::kWordBookKey).ok)
        __builtin_trap();
    return 0;
}
