#include "platform/testing/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform_testing {
namespace {

namespace fs = std::filesystem;

constexpr char kCannotDrop = '\x01';

void HandOver(const std::string& folder, uid_t uid, gid_t gid) {
    (void)::lchown(folder.c_str(), uid, gid);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        (void)::lchown(it->path().c_str(), uid, gid);
}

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

std::optional<std::string> RunUnprivileged(const std::vector<std::string>& owned,
                                           const std::function<std::string()>& body) {
    if (::geteuid() != 0)
        return body();
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* nobody = ::getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    for (const std::string& folder : owned) HandOver(folder, uid, gid);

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
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() == 0) {
            WriteAll(pipeFds[1], std::string(1, kCannotDrop));
            ::_exit(0);
        }
        WriteAll(pipeFds[1], body());
        ::_exit(0);  // no exit handlers: they belong to the test process
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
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
        return "the unprivileged child process did not end normally";
    if (result == std::string(1, kCannotDrop))
        return std::nullopt;
    return result;
}

}  // namespace platform_testing
