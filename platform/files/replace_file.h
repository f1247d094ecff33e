#pragma once
// Replacing a file's contents so that a failure never leaves it half written: the new bytes go
// to a temporary file beside it, are flushed to the disk and then renamed over the old file. If
// any step fails the temporary file is removed and the old file stays byte for byte as it was.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace files {

// Replaces the file at path (or creates it) with bytes. A link is followed and its target is
// replaced. Refused (false, nothing touched) when the path names something that is not a
// regular file, or an existing file whose mode gives no write permission to the one running
// the program (a mode without any write bit refuses even the superuser). A replaced file keeps
// its permission bits; a new one gets the usual ones for new files.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// True when the existing file at path may be replaced by its mode (see ReplaceFile); true also
// when there is no file there.
bool WritableByMode(const std::string& path);

// The system calls the replacement makes, so that tests can make one of them fail the way a full
// disk or a failing device does. Each behaves as the system call of the same name.
struct ReplaceCalls {
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> rename;
};

// Puts other calls in place for its lifetime (an empty function keeps the system's call).
class ScopedReplaceCalls {
public:
    explicit ScopedReplaceCalls(ReplaceCalls calls);
    ~ScopedReplaceCalls();
    ScopedReplaceCalls(const ScopedReplaceCalls&) = delete;
    ScopedReplaceCalls& operator=(const ScopedReplaceCalls&) = delete;

private:
    ReplaceCalls saved_;
};

}  // namespace files
