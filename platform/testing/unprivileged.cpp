/*
 * Runs a body as an unprivileged user. When not root it runs directly; otherwise it hands the
 * given folders to nobody and drops to that user in a child.
 */
#include "platform/testing/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "platform/testing/child_process.h"

namespace platform_testing {
namespace {

namespace fs = std::filesystem;

void HandOver(const std::string& folder, uid_t uid, gid_t gid) {
    (void)::lchown(folder.c_str(), uid, gid);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        (void)::lchown(it->path().c_str(), uid, gid);
}

}  // namespace

std::optional<std::string> RunUnprivileged(const std::vector<std::string>& owned,
                                           const std::function<std::string()>& body) {
    if (::geteuid() != 0)
        return body();
    // These ids are used when getpwnam finds no user named nobody.
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* nobody = ::getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    for (const std::string& folder : owned) HandOver(folder, uid, gid);
    return RunInChild(
        [&] {
            // Groups, then group, then user: once setuid drops root, setgroups and setgid are no
            // longer allowed. The geteuid check confirms that root is gone.
            return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 &&
                   ::geteuid() != 0;
        },
        body);
}

}  // namespace platform_testing
