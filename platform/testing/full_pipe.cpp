/*
 * Shrinks a pipe to one page and fills it through a non-blocking write end. It then makes the
 * write end blocking again and the read end non-blocking. ReadUntil polls the read end and
 * collects into text_.
 */
#include "platform/testing/full_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace platform_testing {

using namespace std::chrono_literals;

FullPipe::FullPipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
    ::fcntl(fds_[1], F_SETPIPE_SZ, 4096);
    const int flags = ::fcntl(fds_[1], F_GETFL);
    ::fcntl(fds_[1], F_SETFL, flags | O_NONBLOCK);
    const std::string filler(4096, '-');
    while (::write(fds_[1], filler.data(), filler.size()) > 0) {
    }
    ::fcntl(fds_[1], F_SETFL, flags);
    ::fcntl(fds_[0], F_SETFL, ::fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
}

FullPipe::~FullPipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
}

std::string FullPipe::ReadUntil(const std::string& until) {
    const auto start = std::chrono::steady_clock::now();
    // text_ keeps earlier reads, so a later call also finds what came before.
    while (text_.find(until) == std::string::npos && std::chrono::steady_clock::now() - start < 5s) {
        char buffer[4096];
        const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
        if (n > 0)
            text_.append(buffer, static_cast<size_t>(n));
        else
            std::this_thread::sleep_for(5ms);
    }
    return text_;
}

}  // namespace platform_testing
