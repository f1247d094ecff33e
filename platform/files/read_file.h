#pragma once
// Reading a whole file into memory.
#include <optional>
#include <string>

namespace files {

// Opens path for reading without ever waiting (opening a FIFO or a device can wait for another
// program for ever) and keeps it open only when it is a regular file. The descriptor, which the
// caller closes, or -1 with errno set (EISDIR for a folder, EINVAL for anything else that is no
// regular file); then, when why is given, it receives the reason: the system's, or
// "not a regular file".
int OpenRegularFile(const std::string& path, std::string* why = nullptr);

// The whole regular file at path, read to its end. nullopt when it cannot be opened, is not a
// regular file (a folder, a FIFO, a device) or a read fails; then, when why is given, it receives
// the reason as OpenRegularFile gives it.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* why = nullptr);

}  // namespace files
