#include "platform/files/link_or_copy.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace files {

// When to already exists, the link fails with EEXIST, so to is removed and the link tried again.
// Any other failure, such as another file system, falls through to a copy that overwrites to.
bool LinkOrCopyFile(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == EEXIST) {
        std::error_code ec;
        std::filesystem::remove(to, ec);
        if (::link(from.c_str(), to.c_str()) == 0)
            return true;
    }
    std::error_code ec;
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace files
