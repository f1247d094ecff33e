/*
 * Makes a uniquely named folder under the system temporary folder with mkdtemp and keeps its path
 * with a trailing slash, to which each file name is appended. The destructor removes the whole
 * tree and ignores errors.
 */
#include "platform/testing/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform_testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the made folder's name.
    std::string pattern = (fs::temp_directory_path() / "wordtank-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Owner rights are added back to the folder itself first, so a test that took them away does
    // not keep it from being removed.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    fs::path p = path_ + name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::WriteSized(const std::string& name, const std::string& bytes, std::uint64_t size) const {
    Write(name, bytes);
    fs::resize_file(path_ + name, size);
}

std::optional<std::string> TempFolder::Read(const std::string& name) const {
    return ReadFile(path_ + name);
}

bool TempFolder::Exists(const std::string& name) const {
    std::error_code ec;
    return fs::exists(path_ + name, ec);
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    return std::move(buf).str();
}

}  // namespace platform_testing
