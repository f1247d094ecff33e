#pragma once
// Tests of readers that must never wait on a FIFO (a named pipe with no program writing to it).
#include <functional>
#include <string>
#include <vector>

namespace platform_testing {

// Makes a FIFO at path; false when it cannot.
bool MakeFifo(const std::string& path);

// Runs body on this thread and tells whether it ran without waiting on a FIFO of fifos. From a few
// seconds on, another thread opens each of them for writing and closes it again, as often as it
// takes: that only succeeds while a reader waits on one, which then reads an empty file and goes
// on, so the test fails instead of hanging.
bool ReturnsWithoutWaitingOn(const std::vector<std::string>& fifos, const std::function<void()>& body);

}  // namespace platform_testing
