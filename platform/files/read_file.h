#pragma once
// Reading a whole file into memory.
#include <optional>
#include <string>

namespace files {

// The whole file at path, read to its end. nullopt when it cannot be opened or a read fails (a
// folder opens but cannot be read); then, when why is given, it receives the system's reason.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* why = nullptr);

}  // namespace files
