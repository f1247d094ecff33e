#pragma once
// Writes log lines to a file descriptor (the console, a pipe, a file) from a thread of its own, so
// that a reader who does not keep up never holds up the caller. Lines that find the queue full are
// dropped and counted; the count is written before the next line that fits.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace relay {

class LogWriter {
public:
    explicit LogWriter(int fd, size_t maxWaitingBytes = 64 * 1024);
    // Waits a moment for what is queued to be written, never for a writer that is stuck.
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Queues the line and a line end; never waits.
    void Write(const std::string& line);

private:
    // Shared with the writing thread, which may outlive the writer when its output is stuck.
    struct Shared {
        int fd = -1;
        size_t maxWaitingBytes = 0;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable finished;
        std::deque<std::string> waiting;
        size_t waitingBytes = 0;
        size_t dropped = 0;
        bool stop = false;
        bool done = false;
    };
    static void Run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace relay
