#pragma once
// The files of one folder with their sizes, read in one pass over the folder, so that many
// per-file questions (is it there, how long is it) cost no look-up on disk each.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace files {

class FolderListing {
public:
    FolderListing() = default;
    // Reads the folder (a trailing "/" or none). A missing or unreadable folder lists nothing.
    static FolderListing Read(const std::string& folder);

    // The size of the named regular file (a link counts as what it points to); none when the
    // folder held no such file when it was read.
    std::optional<uint64_t> Size(std::string_view name) const;
    // Looks the named file up on disk again, after it was made, replaced or removed.
    void Refresh(const std::string& folder, const std::string& name);
    size_t FileCount() const { return sizes_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint64_t, Hash, std::equal_to<>> sizes_;
};

}  // namespace files
