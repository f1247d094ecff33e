/*
 * Builds a word's wave file name: trimmed, refused when empty or a folder name, with separators
 * and control bytes replaced.
 */
#include "platform/files/wave_name.h"

#include "platform/basic/vb.h"

namespace files {

std::string WordWaveFileName(std::string_view word) {
    std::string name = vb::Trim(word);
    if (name.empty() || name == "." || name == "..")
        return {};
    for (char& c : name) {
        // Converted to unsigned so that UTF-8 bytes of 0x80 and above are kept instead of passing
        // the below-0x20 check as negative values.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
            c = '_';
    }
    return name + ".wav";
}

}  // namespace files
