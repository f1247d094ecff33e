#pragma once
// Running part of a test as a user without special rights, so that file permissions bind it even
// when the tests themselves run as the superuser (as they do in CI).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform_testing {

// Runs body as an ordinary user: in this process when it has no special rights, otherwise in a
// child process that drops to the user "nobody" after handing it the folders in owned (with
// everything in them). body returns an empty text when it passed, else what went wrong; it must
// not use test assertions, which would not reach this process. nullopt when the rights cannot
// be dropped.
std::optional<std::string> RunUnprivileged(const std::vector<std::string>& owned,
                                           const std::function<std::string()>& body);

}  // namespace platform_testing
