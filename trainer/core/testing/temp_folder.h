#pragma once
// A scratch folder for tests, removed with everything in it when the object goes. Optionally it
// stands in as the program folder (WORDTANK_HOME) for its lifetime.
#include <optional>
#include <string>

namespace trainer::testing {

class TempFolder {
public:
    enum class AsProgramFolder { No, Yes };
    explicit TempFolder(AsProgramFolder asProgramFolder = AsProgramFolder::No);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return path_; }
    // Path() followed by name.
    std::string File(const std::string& name) const { return path_ + name; }

    // Writes raw bytes to a file in the folder (making its sub-folders).
    void Write(const std::string& name, const std::string& bytes) const;
    // Raw bytes of a file in the folder, or nullopt when it is missing.
    std::optional<std::string> Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string path_;
    std::optional<std::string> savedHome_;
    bool setHome_ = false;
};

}  // namespace trainer::testing
