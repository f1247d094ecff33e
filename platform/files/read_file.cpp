#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

namespace {

std::nullopt_t Failed(std::string* why) {
    if (why)
        *why = std::strerror(errno);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failed(why);
    std::string bytes;
    struct stat st {};
    // One buffer of a regular file's size; a file that grows meanwhile is read to its end.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    char more[4096];
    while (true) {
        const bool full = done == bytes.size();
        const ssize_t n =
            full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            auto failed = Failed(why);
            ::close(fd);
            return failed;
        }
        if (n == 0)
            break;
        if (full)
            bytes.append(more, static_cast<size_t>(n));
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

}  // namespace files
