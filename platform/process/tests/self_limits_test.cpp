/*
 * Tests the limiter by running each scenario in a forked child, so a limit that ends the process
 * ends only the child. The child's stderr is read through a pipe, and the parent checks the exit
 * code, the elapsed time and the message text. Limits() gives a short stall bound checked often,
 * and each test raises or adds only the limit it means to trip.
 */
#include "platform/process/self_limits.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace process {
namespace {

// exited is true only when the child called exit or _exit. Otherwise status holds the number of
// the signal that ended it, and err holds all it wrote on stderr.
struct Ended {
    bool exited = false;
    int status = -1;
    std::string err;  // what it wrote on stderr
    double seconds = 0;
};

// Runs body in a child process of its own and tells how that ended.
Ended RunChild(const std::function<void()>& body) {
    // If pipe fails, a default Ended comes back (exited false, status -1), so the test's
    // expectations fail instead of forking blind.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    // The child's _exit(0) skips atexit handlers and stdio flushing, so gtest's state in the child
    // never reports. A body that returns normally gives status 0.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        body();
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Ended ended;
    char buffer[512];
    // This read loop sees EOF only once every write end is closed. The parent closed its own copy
    // first, and the child's copy closes when it ends, so the loop also waits for the child.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) ended.err.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ended.exited = WIFEXITED(status);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    return ended;
}

// The stall bound is 300 ms, checked every 20 ms, and "viewer" starts every message.
SelfLimits Limits() {
    SelfLimits limits;
    limits.name = "viewer";
    limits.longestStall = std::chrono::milliseconds(300);
    limits.interval = std::chrono::milliseconds(20);
    return limits;
}

// The child never beats and sleeps 10 s. The limiter should end it long before 5 s, after writing
// exactly one line.
TEST(SelfLimits, AThreadThatStopsMakingProgressEndsTheProcessSayingWhy) {
    const Ended ended = RunChild([] {
        SelfLimiter limiter(Limits());
        std::this_thread::sleep_for(std::chrono::seconds(10));
    });
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.status, kExitStalled);
    EXPECT_LT(ended.seconds, 5.0);
    EXPECT_EQ(ended.err.find("viewer: ending: its window thread has made no progress for "), 0u) << ended.err;
    EXPECT_EQ(std::count(ended.err.begin(), ended.err.end(), '\n'), 1);
}

// It beats every 25 ms for 40 rounds (about 1 s), each gap well under 300 ms, so the body returns
// and _exit(0) leaves stderr empty.
TEST(SelfLimits, AThreadThatBeatsRunsOnAndEndsAsItChooses) {
    const Ended ended = RunChild([] {
        SelfLimiter limiter(Limits());
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            limiter.Beat();
        }
    });
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.err, "");
}

TEST(SelfLimits, MoreResidentMemoryThanAllowedEndsTheProcess) {
    const Ended ended = RunChild([] {
        SelfLimits limits = Limits();
        // The limit is the current resident size plus 64 MiB (67,108,864 bytes). Each 8 MiB block
        // is written by memset so its pages become resident, which passes the limit after about
        // nine blocks. The 30 s stall keeps the non-beating loop from ending as a stall first.
        limits.mostResident = SelfLimiter::ResidentBytes() + (std::uint64_t{64} << 20);
        limits.longestStall = std::chrono::seconds(30);
        SelfLimiter limiter(limits);
        std::vector<char*> held;
        for (int i = 0; i < 64; ++i) {
            char* block = static_cast<char*>(std::malloc(8 << 20));
            std::memset(block, 1, 8 << 20);
            held.push_back(block);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.status, kExitOutOfMemory);
    EXPECT_NE(ended.err.find("viewer: ending: it holds "), std::string::npos) << ended.err;
}

TEST(SelfLimits, AnAllocationPastTheAddressSpaceEndsTheProcess) {
    const Ended ended = RunChild([] {
        SelfLimits limits = Limits();
        // Allowing 1 GiB while asking for 64 × 64 MiB (4 GiB) makes new[] fail partway through the
        // loop. Exit code 99 tells the parent to skip.
        limits.mostAddressSpace = std::uint64_t{1} << 30;
        limits.longestStall = std::chrono::seconds(30);
        SelfLimiter limiter(limits);
        if (!limiter.AddressSpaceLimited())
            ::_exit(99);  // a sanitized build leaves the address space alone
        std::vector<char*> held;
        for (int i = 0; i < 64; ++i) held.push_back(new char[64 << 20]);
    });
    if (ended.exited && ended.status == 99)
        GTEST_SKIP() << "no address-space limit in this build";
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.status, kExitOutOfMemory);
    EXPECT_EQ(ended.err, "viewer: ending: an allocation failed (out of its memory)\n");
}

}  // namespace
}  // namespace process
