#pragma once
// Running part of a test on a real, small file system that fills up.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform_testing {

// Runs body in a child process that has its own view of the mounted file systems, with a fresh
// memory file system of the given size mounted on folder (the mount is never seen outside the
// child). body returns an empty text when it passed, else what went wrong. nullopt when the
// file system cannot be mounted here (no rights to mount).
std::optional<std::string> RunOnSmallDisk(const std::string& folder, size_t bytes,
                                          const std::function<std::string()>& body);

}  // namespace platform_testing
