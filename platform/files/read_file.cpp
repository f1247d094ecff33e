/*
 * Opens files for reading only when they are regular, without waiting on FIFOs or devices, and
 * reads them whole under a size bound. OpenRegular checks the kind, OpenBounded adds the bound
 * from the stat, and ReadFileBytes reads through the descriptor. Each failure is sorted by errno
 * into a ReadStatus.
 */
#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

namespace {

constexpr const char* kNotRegular = "not a regular file";

void SetReason(std::string* why) {
    if (why)
        *why = std::strerror(errno);
}

// OpenRegularFile, also filling st with the opened file's status.
int OpenRegular(const std::string& path, std::string* why, struct stat& st) {
    // O_NONBLOCK keeps the open of a FIFO or device from waiting. The kind is checked after
    // opening, on the descriptor itself, so the file checked is the file kept.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetReason(why);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        SetReason(why);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        // errno is set after the close, which could otherwise overwrite it; FailedWith reads it to
        // choose the status.
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (why)
            *why = errno == EISDIR ? std::strerror(EISDIR) : kNotRegular;
        return -1;
    }
    // Reads of a regular file never wait; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The failure of an open or a read, with errno still telling it.
template <class T>
ReadResult<T> FailedWith(const std::string& why) {
    // ENOENT gives kMissing; EISDIR or EINVAL, as set by OpenRegular, give kNotRegular; anything
    // else gives kFailed.
    const ReadStatus status = errno == ENOENT                      ? ReadStatus::kMissing
                              : errno == EISDIR || errno == EINVAL ? ReadStatus::kNotRegular
                                                                   : ReadStatus::kFailed;
    return ReadResult<T>::Failed(status, why);
}

template <class T>
ReadResult<T> TooLarge() {
    return ReadResult<T>::Failed(ReadStatus::kTooLarge, kTooLarge);
}

// OpenFileToRead, also filling st with the opened file's status.
ReadResult<int> OpenBounded(const std::string& path, std::uint64_t max_bytes, struct stat& st) {
    std::string why;
    const int fd = OpenRegular(path, &why, st);
    if (fd < 0)
        return FailedWith<int>(why);
    // Comparing the stat's size refuses an over-large file before a byte is read.
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        ::close(fd);
        return TooLarge<int>();
    }
    return ReadResult<int>::Read(fd);
}

}  // namespace

int OpenRegularFile(const std::string& path, std::string* why) {
    struct stat st {};
    return OpenRegular(path, why, st);
}

ReadResult<int> OpenFileToRead(const std::string& path, std::uint64_t max_bytes) {
    struct stat st {};
    return OpenBounded(path, max_bytes, st);
}

FileBytes ReadFileBytes(const std::string& path, std::uint64_t max_bytes) {
    struct stat st {};
    ReadResult<int> opened = OpenBounded(path, max_bytes, st);
    if (!opened)
        return FileBytes::Failed(opened.status, std::move(opened.why));
    const int fd = *opened;
    // One buffer of the file's size; a file that grows meanwhile is read to its end.
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    char more[4096];
    while (true) {
        // Once the buffer is full, reads go into more. A read of 0 there confirms the end, and any
        // bytes it returns are growth to append.
        const bool full = done == bytes.size();
        const ssize_t n =
            full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + done, bytes.size() - done);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            std::string why;
            SetReason(&why);
            // The status is taken from errno before close, which may change it.
            FileBytes failed = FailedWith<std::string>(why);
            ::close(fd);
            return failed;
        }
        if (n == 0)
            break;
        // The bound is checked on every read, so growth past it is refused: with max_bytes 10, a
        // file of 8 bytes that grows to 12 reads 4 more, and 12 > 10.
        if (done + static_cast<std::uint64_t>(n) > max_bytes) {
            ::close(fd);
            return TooLarge<std::string>();
        }
        if (full)
            bytes.append(more, static_cast<size_t>(n));
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Shrinks the buffer when the file got shorter than its stat size during the read.
    bytes.resize(done);
    return FileBytes::Read(std::move(bytes));
}

}  // namespace files
