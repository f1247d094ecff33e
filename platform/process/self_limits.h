#pragma once
// A process that runs an engine it cannot bound from outside (Qt's rich-text layout, say) bounds
// itself: it takes at most a given address space and resident memory, and a watchdog thread ends
// it when the thread it watches stops making progress. Either way it ends with one line on stderr
// saying why and an exit status of its own, so that the process that started it learns how it
// ended.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace process {

// The exit status of a process that ended itself.
inline constexpr int kExitStalled = 71;      // the watched thread made no progress
inline constexpr int kExitOutOfMemory = 72;  // past its memory

struct SelfLimits {
    std::string name;  // what the line on stderr starts with
    // The address space, set as the process's own limit (RLIMIT_AS); 0 leaves it. A build with
    // AddressSanitizer reserves terabytes of address space for itself and leaves it too.
    std::uint64_t mostAddressSpace = 0;
    // The resident memory, checked by the watchdog; 0 leaves it.
    std::uint64_t mostResident = 0;
    // How long the watched thread may make no progress.
    std::chrono::milliseconds longestStall{4000};
    // How often the watchdog looks.
    std::chrono::milliseconds interval{50};
};

class SelfLimiter {
public:
    // Sets the limits, a handler that ends the process when an allocation fails, and starts the
    // watchdog, which counts the calling thread's progress from now.
    explicit SelfLimiter(SelfLimits limits);
    // Stops the watchdog; the address-space limit stays.
    ~SelfLimiter();
    SelfLimiter(const SelfLimiter&) = delete;
    SelfLimiter& operator=(const SelfLimiter&) = delete;

    // The watched thread has made progress (call it often, well within longestStall).
    void Beat();

    // Whether the address-space limit could be set (false also where it is left).
    bool AddressSpaceLimited() const { return addressSpaceLimited_; }

    // The process's resident memory in bytes, 0 when it cannot be read.
    static std::uint64_t ResidentBytes();
    // Another process's, 0 when it cannot be read (or pid is 0: no process).
    static std::uint64_t ResidentBytesOf(long pid);

private:
    // From a /proc/<pid>/statm file, without allocating.
    static std::uint64_t ResidentOf(const char* statm);
    void Watch();
    [[noreturn]] void End(int status, const std::string& why) const;

    SelfLimits limits_;
    bool addressSpaceLimited_ = false;
    std::atomic<std::int64_t> lastBeat_;  // steady-clock nanoseconds
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread watchdog_;
};

}  // namespace process
