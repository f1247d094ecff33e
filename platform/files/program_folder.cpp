#include "platform/files/program_folder.h"

#include <cstdlib>
#include <filesystem>

namespace files {

// An empty WORDTANK_HOME counts as unset. When /proc/self/exe cannot be read, the current folder
// is used, and a trailing "/" is added when missing.
std::string ProgramFolder() {
    std::string dir;
    if (const char* home = std::getenv("WORDTANK_HOME"); home && *home) {
        dir = home;
    } else {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        dir = ec ? std::filesystem::current_path().string() : exe.parent_path().string();
    }
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

}  // namespace files
