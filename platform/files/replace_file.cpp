/*
 * Replaces a file's contents by writing the bytes into a new file beside the target, syncing it,
 * and renaming it over the target, so a reader sees either the old file or the new one whole. The
 * target is found through links and must be a regular file the caller may write to. An existing
 * file's mode, and when root saves its owner, carry over to the new file. write, fsync and rename
 * go through hooks that ScopedReplaceCalls lets tests replace.
 */
#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace files {
namespace {

namespace fs = std::filesystem;

// The one hook set for the process; an empty hook means the system call is used.
ReplaceCalls& Calls() {
    static ReplaceCalls calls;
    return calls;
}

ssize_t WriteCall(int fd, const void* data, size_t size) {
    return Calls().write ? Calls().write(fd, data, size) : ::write(fd, data, size);
}
int SyncCall(int fd) {
    return Calls().fsync ? Calls().fsync(fd) : ::fsync(fd);
}
int RenameCall(const char* from, const char* to) {
    return Calls().rename ? Calls().rename(from, to) : std::rename(from, to);
}

// An open file descriptor, closed when it goes.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    // A negative descriptor, as from a failed open or after Close, is not closed.
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    // Closes now; false when the close reports an error (a write the system had deferred).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The path with every link on its last component followed.
fs::path FollowLinks(const fs::path& path) {
    fs::path p = path;
    std::error_code ec;
    // Stops after 40 hops, so a loop of links ends. A relative target is resolved against the
    // link's folder, so the rename replaces the file the link points to and keeps the link.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

bool ModeAllowsWriting(const std::string& path, const struct stat& st) {
    // The superuser passes every permission check of the system: hold it to the mode itself.
    if (geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    // AT_EACCESS checks with the effective user and group, as the open will use.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A short write leaves the rest for the next round; a write of 0, or an error other than
        // EINTR, fails.
        const ssize_t n = WriteCall(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Opens a new file beside target under a name no other file has.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For example "notes.txt.new~1234-0". The pid and a process-wide counter keep names apart
        // across processes and threads, and O_EXCL refuses a name already taken.
        name = target + ".new~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Only a name clash is retried; any other failure is returned at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // only narrows the window in which a crash could lose the rename
        ::close(fd);
    }
}

}  // namespace

// A missing file counts as writable, since ReplaceFile would make it.
bool WritableByMode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    return ModeAllowsWriting(path, st);
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    const fs::path target = FollowLinks(path);
    const std::string targetName = target.string();
    struct stat st {};
    const bool exists = ::stat(targetName.c_str(), &st) == 0;
    // Any stat failure other than a missing file gives up before anything is written.
    if (!exists && errno != ENOENT)
        return false;
    if (exists && (!S_ISREG(st.st_mode) || !ModeAllowsWriting(targetName, st)))
        return false;

    std::string temporary;
    // For an existing target, the temporary starts readable and writable by its owner only and
    // gets the target's mode below. A new file is made with 0666, less the umask.
    FileHandle file(CreateTemporary(targetName, exists ? S_IRUSR | S_IWUSR : 0666, temporary));
    if (file.get() < 0)
        return false;
    bool ok = true;
    if (exists) {
        if (geteuid() == 0)
            (void)::fchown(file.get(), st.st_uid, st.st_gid);  // keep the owner when root saves
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        ok = ::fchmod(file.get(), st.st_mode & 07777) == 0;
    }
    // The fsync comes before the rename, so the new name never points at data not yet on disk.
    ok = ok && WriteAll(file.get(), bytes) && SyncCall(file.get()) == 0;
    // Close runs even after an earlier failure, and its error counts, since it may report a write
    // the system deferred.
    ok = file.Close() && ok;
    ok = ok && RenameCall(temporary.c_str(), targetName.c_str()) == 0;
    // On any failure the temporary is removed and the target is left as it was.
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

// Saves the whole hook set, then replaces only the hooks given, so the other hooks of an outer
// scope stay in place.
ScopedReplaceCalls::ScopedReplaceCalls(ReplaceCalls calls) : saved_(Calls()) {
    if (calls.write)
        Calls().write = std::move(calls.write);
    if (calls.fsync)
        Calls().fsync = std::move(calls.fsync);
    if (calls.rename)
        Calls().rename = std::move(calls.rename);
}

// Restores the set saved on construction.
ScopedReplaceCalls::~ScopedReplaceCalls() {
    Calls() = std::move(saved_);
}

}  // namespace files
