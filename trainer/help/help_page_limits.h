#pragma once
// What a page may ask of the trainer's own help window. Past any of these a page is shown as its
// text: each leaves ample room for a help page, and each keeps the window answering within a
// second or so and within a few hundred megabytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace trainer {

struct HelpPageLimits {
    std::uint64_t mostBytes = 256 * 1024;  // the page and its style sheets together

    // Checked before Qt's parser reads the page (help_page_precheck.h).
    int deepestNesting = 64;  // elements inside one another
    size_t mostElements = 8000;
    std::uint64_t mostTableCells = 16384;      // rows times columns of all tables, merged cells too
    std::uint64_t mostStyleWork = 50'000'000;  // steps of matching the style sheets' selectors

    // Checked on the document the parser made (help_document.h).
    int deepestTables = 8;  // tables inside one another
    // Characters to lay out: each block counts 32 more (a table cell 128 more) and the square of
    // its pieces of text in one format over 64, and everything in a table twice for each table
    // it is in.
    std::uint64_t mostLayoutWork = 3'000'000;
    size_t longestWord = 4096;             // characters of text with no place to break a line
    size_t mostPictures = 500;             // places that show a picture
    std::int64_t mostPixels = 16'000'000;  // all its different pictures together
    std::uint64_t mostPictureBytes = std::uint64_t{8} << 20;        // each picture's file
    std::uint64_t mostPictureBytesInAll = std::uint64_t{32} << 20;  // all the pictures' files
};

// A page's counts stop here instead of wrapping around: far past every limit, and room to add
// two of them.
inline constexpr std::uint64_t kMostCount = std::numeric_limits<std::uint64_t>::max() / 4;

// Sum and product of counts, stopping at kMostCount.
inline std::uint64_t Plus(std::uint64_t a, std::uint64_t b) {
    return std::min(kMostCount, std::min(a, kMostCount) + std::min(b, kMostCount));
}

inline std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    return a != 0 && b > kMostCount / a ? kMostCount : a * b;
}

// What is past a limit, as the learner is told: "表格嵌套 9 层，最多 8 层".
template <class Value, class Most>
std::string PastLimit(const std::string& what, Value value, Most most, const std::string& unit) {
    return what + " " + std::to_string(value) + " " + unit + "，最多 " + std::to_string(most) + " " + unit;
}

inline std::string Kilobytes(std::uint64_t bytes) {
    return std::to_string(bytes / 1024) + " KB";
}

inline std::string Megabytes(std::uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

}  // namespace trainer
