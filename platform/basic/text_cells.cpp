/*
 * Measures UTF-8 text in grid cells by lead bytes alone: a lead byte below 0x80 is one cell and
 * any other is two, so 2-byte and 3-byte characters take two cells alike; wrapping and centring
 * build on this measure.
 */
#include "platform/basic/text_cells.h"

#include "platform/basic/vb.h"

namespace textcells {
namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the character that starts at text[i].
size_t CharBytes(std::string_view text, size_t i) {
    size_t n = 1;
    while (i + n < text.size() && IsContinuation(text[i + n])) ++n;
    return n;
}

}  // namespace

int CharCells(char32_t c) {
    return c < 0x80 ? 1 : 2;
}

size_t Cells(std::string_view utf8) {
    size_t cells = 0;
    for (char c : utf8) {
        if (IsContinuation(c))
            continue;
        cells += static_cast<unsigned char>(c) < 0x80 ? 1 : 2;
    }
    return cells;
}

size_t FittingBytes(std::string_view utf8, size_t cells) {
    size_t used = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t width = static_cast<unsigned char>(utf8[i]) < 0x80 ? 1 : 2;
        // The used > 0 test takes the first character even when it alone is wider than the line,
        // so Wrap always advances and ends.
        if (used + width > cells && used > 0)
            break;
        used += width;
        i += CharBytes(utf8, i);
    }
    return i;
}

std::vector<std::string> Wrap(std::string_view utf8, size_t cells) {
    std::vector<std::string> lines;
    // A do-while loop, so an empty text still gives one empty line.
    do {
        const size_t bytes = FittingBytes(utf8, cells);
        lines.emplace_back(utf8.substr(0, bytes));
        utf8.remove_prefix(bytes);
    } while (!utf8.empty());
    return lines;
}

std::string Centre(std::string_view utf8, size_t cells) {
    std::string t = vb::Trim(utf8);
    const size_t n = Cells(t);
    if (n >= cells)
        return t;
    const size_t pad = cells - n;
    // For "abc" in 26 cells the pad is 23, which puts 12 blanks in front and 11 behind.
    return std::string((pad + 1) / 2, ' ') + t + std::string(pad / 2, ' ');
}

}  // namespace textcells
