/*
 * Makes the process bound itself. The constructor installs an allocation-failure handler, may set
 * an RLIMIT_AS limit, and starts a watchdog thread. Every interval the watchdog compares the time
 * since the last Beat with longestStall and the resident memory with mostResident. Any breach
 * writes one line to stderr and calls _exit with a status of its own. Beat touches only an atomic,
 * while the mutex and condition variable serve only to stop the watchdog.
 */
#include "platform/process/self_limits.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Marks an AddressSanitizer build under compilers with __has_feature.
#define WORDTANK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// The same mark for compilers that define __SANITIZE_ADDRESS__ instead.
#define WORDTANK_ASAN 1
#endif

namespace process {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The name the allocation-failure handler ends with; set once, before the handler is.
char g_name[64] = "";

// Writes the line whole, without allocating: it may be written when nothing more can be.
void WriteLine(const char* text) {
    size_t left = std::strlen(text);
    // write may take only part of the text, so it loops over the rest. An error or zero-length
    // write abandons the line.
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

[[noreturn]] void OutOfMemory() {
    char line[160];
    // The line is formatted into a stack buffer, so no allocation is needed. _exit then skips
    // destructors and atexit handlers.
    std::snprintf(line, sizeof line, "%s: ending: an allocation failed (out of its memory)\n", g_name);
    WriteLine(line);
    ::_exit(kExitOutOfMemory);
}

bool LimitAddressSpace(std::uint64_t most) {
#ifdef WORDTANK_ASAN
    (void)most;
    return false;
#else
    // Each thread's own malloc arena reserves 64 MB of address space that it mostly never uses:
    // two arenas leave the limit a measure of what the process holds.
    ::mallopt(M_ARENA_MAX, 2);
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    const rlim_t wanted = static_cast<rlim_t>(most);
    // The soft limit cannot exceed the hard one; for example, with a 1 GiB hard limit and 2 GiB
    // wanted, the limit is left as it is.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
        return limit.rlim_cur <= limit.rlim_max;  // held tighter already
    // Only the soft limit changes; the hard limit stays.
    limit.rlim_cur = wanted;
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

}  // namespace

// lastBeat_ starts at construction time, so the first stall is counted from here.
SelfLimiter::SelfLimiter(SelfLimits limits) : limits_(std::move(limits)), lastBeat_(Now()) {
    // g_name is filled before the handler can read it, and names longer than 63 characters are
    // truncated.
    std::snprintf(g_name, sizeof g_name, "%s", limits_.name.c_str());
    std::set_new_handler(&OutOfMemory);
    if (limits_.mostAddressSpace > 0)
        addressSpaceLimited_ = LimitAddressSpace(limits_.mostAddressSpace);
    // The thread starts last, so it sees limits_ fully set.
    watchdog_ = std::thread([this] { Watch(); });
}

SelfLimiter::~SelfLimiter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stopping_ is set under the mutex so the wait's predicate cannot miss it between its
        // check and its sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
}

void SelfLimiter::Beat() {
    lastBeat_.store(Now(), std::memory_order_relaxed);
}

std::uint64_t SelfLimiter::ResidentBytes() {
    return ResidentOf("/proc/self/statm");
}

std::uint64_t SelfLimiter::ResidentBytesOf(long pid) {
    return pid > 0 ? ResidentOf(("/proc/" + std::to_string(pid) + "/statm").c_str()) : 0;
}

std::uint64_t SelfLimiter::ResidentOf(const char* statm) {
    const int fd = ::open(statm, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128] = {};
    // The buffer is zeroed and read to one byte short of its size, so sscanf always sees a
    // terminated string.
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    unsigned long long size = 0, resident = 0;
    if (std::sscanf(text, "%llu %llu", &size, &resident) != 2)
        return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    // The resident field counts pages; 25600 pages times 4096 bytes gives 104857600 bytes, or 100
    // MB.
    return resident * static_cast<std::uint64_t>(page > 0 ? page : 4096);
}

void SelfLimiter::Watch() {
    const std::int64_t longest = std::chrono::nanoseconds(limits_.longestStall).count();
    std::unique_lock<std::mutex> lock(mutex_);
    // A timeout returns false and runs one round of checks. A true predicate ends the loop.
    while (!wake_.wait_for(lock, limits_.interval, [this] { return stopping_; })) {
        const std::int64_t still = Now() - lastBeat_.load(std::memory_order_relaxed);
        // With longestStall at 4000 ms the bound is 4e9 ns, so a gap of 4.2e9 ns ends the process
        // with "4200 ms".
        if (still > longest) {
            End(kExitStalled,
                "its window thread has made no progress for " + std::to_string(still / 1'000'000) + " ms");
        }
        if (limits_.mostResident > 0) {
            const std::uint64_t resident = ResidentBytes();
            if (resident > limits_.mostResident)
                End(kExitOutOfMemory, "it holds " + std::to_string(resident >> 20) + " MB, more than its " +
                                          std::to_string(limits_.mostResident >> 20) + " MB");
        }
    }
}

void SelfLimiter::End(int status, const std::string& why) const {
    // Unlike OutOfMemory, this builds a std::string and so allocates.
    WriteLine((limits_.name + ": ending: " + why + "\n").c_str());
    ::_exit(status);
}

}  // namespace process
