#pragma once
// A scratch folder for tests, removed with everything in it when the object goes, and a reader
// of whole files.
#include <cstdint>
#include <optional>
#include <string>

namespace platform_testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return path_; }
    // Path() followed by name.
    std::string File(const std::string& name) const { return path_ + name; }

    // Writes raw bytes to a file in the folder (making its sub-folders).
    void Write(const std::string& name, const std::string& bytes) const;
    // Writes bytes to a file in the folder as Write does, then makes it size bytes long: what is
    // added reads as NUL bytes and takes no room on the disk (a sparse file).
    void WriteSized(const std::string& name, const std::string& bytes, std::uint64_t size) const;
    // Raw bytes of a file in the folder, or nullopt when it cannot be read.
    std::optional<std::string> Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string path_;
};

// Raw bytes of the file at path, or nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Raw bytes of the file at path; "" when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
    return ReadFile(path).value_or(std::string());
}

}  // namespace platform_testing
