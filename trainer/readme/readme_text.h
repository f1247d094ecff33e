#pragma once
// The operating guide readme.txt of the program folder, stored in GBK.
#include <cstddef>
#include <string>
#include <string_view>

namespace trainer {

inline constexpr const char* kReadmeTitle = "钢翼先锋操作指南";

// The program folder's readme.txt.
std::string ReadmePath();

// The whole file decoded from GBK (bytes that do not decode show as replacement characters).
// A missing or unreadable file, or one larger than kMostReadmeBytes (not read at all), gives a
// short notice naming the path instead.
std::string ReadReadmeText(const std::string& path);

// A text box lays out a run of text with no place to break (no blank, no Chinese) in time that
// grows with the square of its length: a guide of one unbroken megabyte would freeze the window
// for a minute. The longest run it is given is this many characters.
inline constexpr size_t kLongestUnbrokenRun = 256;

// The text with an invisible break (a zero-width space) after every kLongestUnbrokenRun
// characters of a run without a blank; a text with no such run, as any real guide, comes back as
// it is.
std::string WithBreaksInLongRuns(std::string_view utf8);

}  // namespace trainer
