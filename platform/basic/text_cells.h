#pragma once
// The battle's text grid: every character sits in cells of 8 x 12 pixels, a character outside
// ASCII (a double-byte character of the code page: Chinese, full-width punctuation, stars) two
// cells wide. Layouts measure text in these cells rather than in characters.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace textcells {

inline constexpr int kCellWidth = 8;
inline constexpr int kLineHeight = 12;

// 1 for an ASCII character, 2 for any other.
int CharCells(char32_t c);

// Cells of a UTF-8 text.
size_t Cells(std::string_view utf8);

// Drawn width in pixels.
inline int Width(std::string_view utf8) {
    return static_cast<int>(Cells(utf8)) * kCellWidth;
}

// Bytes of the longest start of the text that takes at most `cells` cells, cut between
// characters; at least the first character of a text that is not empty, however wide.
size_t FittingBytes(std::string_view utf8, size_t cells);

// The text cut into lines of at most `cells` cells each, between characters; a two-cell
// character that would cross the end of a line starts the next one. An empty text gives one
// empty line.
std::vector<std::string> Wrap(std::string_view utf8, size_t cells);

// The text trimmed of blanks and centred in `cells` cells, an odd blank going in front; a text
// that does not fit comes back trimmed.
std::string Centre(std::string_view utf8, size_t cells);

}  // namespace textcells
