#pragma once
// Running part of a test in a child process that first changes something about itself (its
// user, its view of the mounted file systems) without touching the test process.
#include <functional>
#include <optional>
#include <string>

namespace platform_testing {

// Runs prepare, then body, in a child process. body returns an empty text when it passed, else
// what went wrong; it must not use test assertions, which would not reach this process. nullopt
// when prepare returns false (what the test needs is not possible here).
std::optional<std::string> RunInChild(const std::function<bool()>& prepare,
                                      const std::function<std::string()>& body);

}  // namespace platform_testing
