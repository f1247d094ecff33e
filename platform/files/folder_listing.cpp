/*
 * Lists a folder's regular files with their sizes in one readdir pass, looking each name up
 * relative to the open folder's descriptor. The results go into a map that Size reads and Refresh
 * updates one name at a time.
 */
#include "platform/files/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace files {
namespace {

struct DirClose {
    void operator()(DIR* d) const { ::closedir(d); }
};

// The size of a regular file named in the folder, following links.
std::optional<uint64_t> RegularSize(int folder, const char* name) {
    // fstatat with flags 0 follows links, so a link counts with its target's size, while a link to
    // a folder and a broken link are left out.
    struct stat st {};
    if (::fstatat(folder, name, &st, 0) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace

FolderListing FolderListing::Read(const std::string& folder) {
    FolderListing listing;
    // An empty folder name reads the current folder.
    std::unique_ptr<DIR, DirClose> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        return listing;
    const int fd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        // Only entries that may be (or lead to) a regular file are looked at.
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        if (std::optional<uint64_t> size = RegularSize(fd, entry->d_name))
            listing.sizes_.emplace(entry->d_name, *size);
    }
    return listing;
}

std::optional<uint64_t> FolderListing::Size(std::string_view name) const {
    auto it = sizes_.find(name);
    if (it == sizes_.end())
        return std::nullopt;
    return it->second;
}

void FolderListing::Refresh(const std::string& folder, const std::string& name) {
    // Folder "books" or "books/" with name "a.txt" both give "books/a.txt". An empty folder gives
    // the name alone, which AT_FDCWD looks up from the current folder.
    const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
    // The entry is dropped when the name no longer leads to a regular file.
    if (std::optional<uint64_t> size = RegularSize(AT_FDCWD, path.c_str()))
        sizes_[name] = *size;
    else
        sizes_.erase(name);
}

}  // namespace files
