#pragma once
// Reading a whole file into memory.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace files {

// Opens path for reading without ever waiting (opening a FIFO or a device can wait for another
// program for ever) and keeps it open only when it is a regular file. The descriptor, which the
// caller closes, or -1 with errno set (EISDIR for a folder, EINVAL for anything else that is no
// regular file); then, when why is given, it receives the reason: the system's, or
// "not a regular file".
int OpenRegularFile(const std::string& path, std::string* why = nullptr);

// No bound on what ReadFileBytes takes: only for files the program itself made.
inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// The reason given for a file larger than its reader takes.
inline constexpr const char* kTooLarge = "file too large";

// The whole regular file at path, read to its end. nullopt when it cannot be opened, is not a
// regular file (a folder, a FIFO, a device), a read fails, or it holds more than max_bytes (a
// sparse file of gigabytes is refused before anything is read, and one that grows past the bound
// while it is read is refused too); then, when why is given, it receives the reason as
// OpenRegularFile gives it, or kTooLarge, and errno tells it too (ENOENT for a file that is not
// there, EFBIG for one past the bound).
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* why = nullptr,
                                         std::uint64_t max_bytes = kNoSizeLimit);

}  // namespace files
