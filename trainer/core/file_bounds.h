#pragma once
// The most bytes the trainer reads of each file that a learner can put beside the program or
// edit. A file past its bound is refused before it is read, and the learner is told that it
// cannot be read; each bound leaves ample room for what its file holds.
#include <cstdint>
#include <string>

namespace trainer {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// book.txt: three short lines a book.
inline constexpr std::uint64_t kMostBookListBytes = 4 * kMiB;
// save.log, and any other file read through rwini: a handful of keys, and one for each
// character.
inline constexpr std::uint64_t kMostSaveLogBytes = 4 * kMiB;
// Mark/<N>.bak: one line of at most 11 bytes ("1000000=1" and CR LF) for each word of a book of
// up to a million words.
inline constexpr std::uint64_t kMostMarksBytes = 16 * kMiB;
// readme.txt: the operating guide, shown whole in a text box (a megabyte is half a million
// Chinese characters).
inline constexpr std::uint64_t kMostReadmeBytes = 1 * kMiB;

// The note on a file refused for its size: "文件太大，超过 4 MB".
inline std::string TooLargeNote(std::uint64_t bound) {
    return "文件太大，超过 " + std::to_string(bound / kMiB) + " MB";
}

}  // namespace trainer
