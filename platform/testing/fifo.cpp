/*
 * Makes FIFOs and runs a body while a watcher thread, after a grace period, keeps opening the
 * given FIFOs for writing without blocking. An open that succeeds means a reader was waiting
 * there; it both frees that reader and marks the run as having waited. The mutex guards finished
 * and waited, and finish() must run before waited is read.
 */
#include "platform/testing/fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform_testing {

bool MakeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}

bool ReturnsWithoutWaitingOn(const std::vector<std::string>& fifos, const std::function<void()>& body) {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool waited = false;
    std::thread watcher([&] {
        std::unique_lock lock(mutex);
        // A body that finishes within 5 seconds ends the watcher here.
        if (changed.wait_for(lock, std::chrono::seconds(5), [&] { return finished; }))
            return;
        while (!changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return finished; })) {
            for (const std::string& fifo : fifos) {
                // O_NONBLOCK makes the open fail when there is no reader, instead of waiting for
                // one.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    waited = true;
                    ::close(fd);
                }
            }
        }
    });
    auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        changed.notify_all();
        watcher.join();
    };
    try {
        body();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return !waited;
}

}  // namespace platform_testing
