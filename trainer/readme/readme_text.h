#pragma once
// The operating guide readme.txt of the program folder, stored in GBK.
#include <string>

namespace trainer {

inline constexpr const char* kReadmeTitle = "钢翼先锋操作指南";

// The program folder's readme.txt.
std::string ReadmePath();

// The whole file decoded from GBK (bytes that do not decode show as replacement characters).
// A missing or unreadable file, or one larger than kMostReadmeBytes (not read at all), gives a
// short notice naming the path instead.
std::string ReadReadmeText(const std::string& path);

}  // namespace trainer
