/*
 * Write queues lines and their byte count under one mutex, and a thread running Run takes the
 * whole queue at a time, writing it with the lock released. The destructor sets stop and waits up
 * to one second for Run to report done, then joins the thread or detaches it. Shared is held
 * through a shared_ptr, so a detached thread keeps it alive.
 */
#include "tools/relay/log_writer.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace relay {

namespace {

// Writes all of it unless the output fails for good.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried; any other failure, or a write of zero bytes, gives up
        // on the rest of this batch.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

LogWriter::LogWriter(int fd, size_t maxWaitingBytes) : shared_(std::make_shared<Shared>()) {
    shared_->fd = fd;
    shared_->maxWaitingBytes = maxWaitingBytes;
    thread_ = std::thread(Run, shared_);
}

LogWriter::~LogWriter() {
    std::unique_lock lock(shared_->mutex);
    shared_->stop = true;
    shared_->wake.notify_one();
    const bool done =
        shared_->finished.wait_for(lock, std::chrono::seconds(1), [this] { return shared_->done; });
    lock.unlock();
    if (done)
        thread_.join();
    else
        thread_.detach();
}

void LogWriter::Write(const std::string& line) {
    std::lock_guard lock(shared_->mutex);
    std::string text = line + "\n";
    // The notice counts against the limit with the line, so when both do not fit, the count just
    // grows.
    if (shared_->dropped > 0)
        text = std::to_string(shared_->dropped) + " log line" + (shared_->dropped == 1 ? " was" : "s were") +
               " dropped: the log output was not taken in time\n" + text;
    if (shared_->waitingBytes + text.size() > shared_->maxWaitingBytes) {
        ++shared_->dropped;
        return;
    }
    shared_->dropped = 0;
    shared_->waitingBytes += text.size();
    shared_->waiting.push_back(std::move(text));
    shared_->wake.notify_one();
}

void LogWriter::Run(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stop || !shared->waiting.empty(); });
        // Only reached empty when stop is set: lines still queued at stop are written first.
        if (shared->waiting.empty())
            break;
        std::deque<std::string> batch;
        batch.swap(shared->waiting);
        // Zeroed before writing, so Write can queue a full limit again while this batch is still
        // being written.
        shared->waitingBytes = 0;
        lock.unlock();
        std::string text;
        for (const std::string& line : batch) text += line;
        WriteAll(shared->fd, text);
        lock.lock();
    }
    shared->done = true;
    shared->finished.notify_all();
}

}  // namespace relay
