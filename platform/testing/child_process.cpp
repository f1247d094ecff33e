/*
 * Forks a child that runs prepare and then body, and sends body's text back through a pipe that
 * the parent reads to its end before reaping the child. The single byte kNotPossible stands for a
 * failed prepare and becomes nullopt, and a child that exits abnormally or with a nonzero status
 * becomes an error text.
 */
#include "platform/testing/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform_testing {
namespace {

constexpr char kNotPossible = '\x01';

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

std::optional<std::string> RunInChild(const std::function<bool()>& prepare,
                                      const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        WriteAll(pipeFds[1], prepare() ? body() : std::string(1, kNotPossible));
        ::_exit(0);  // no exit handlers: they belong to the test process
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    // Read returns 0 only when every write end is closed: the parent's just above and the child's
    // at its exit. Closing the parent's end first is what lets this loop end.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        result.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process did not end normally";
    if (result == std::string(1, kNotPossible))
        return std::nullopt;
    return result;
}

}  // namespace platform_testing
