#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

namespace {

constexpr const char* kNotRegular = "not a regular file";

std::nullopt_t Failed(std::string* why) {
    if (why)
        *why = std::strerror(errno);
    return std::nullopt;
}

// OpenRegularFile, also filling st with the opened file's status.
int OpenRegular(const std::string& path, std::string* why, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Failed(why);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        Failed(why);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (why)
            *why = errno == EISDIR ? std::strerror(EISDIR) : kNotRegular;
        return -1;
    }
    // Reads of a regular file never wait; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int OpenRegularFile(const std::string& path, std::string* why) {
    struct stat st {};
    return OpenRegular(path, why, st);
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::string* why, std::uint64_t max_bytes) {
    struct stat st {};
    const int fd = OpenRegular(path, why, st);
    if (fd < 0)
        return std::nullopt;
    const auto too_large = [&] {
        ::close(fd);
        errno = EFBIG;
        if (why)
            *why = kTooLarge;
        return std::nullopt;
    };
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes)
        return too_large();
    // One buffer of the file's size; a file that grows meanwhile is read to its end.
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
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
        if (done + static_cast<std::uint64_t>(n) > max_bytes)
            return too_large();
        if (full)
            bytes.append(more, static_cast<size_t>(n));
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

}  // namespace files
