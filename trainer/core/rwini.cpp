/*
 * Reads and writes settings in one INI file through ini::ProfileFile. The file object is shared or
 * created on first use and rebuilt whenever IniPath changes; failures leave a message in
 * ErrorText.
 */
#include "trainer/core/rwini.h"

#include <utility>

#include "platform/basic/vb.h"
#include "platform/ini/profile.h"
#include "trainer/core/file_bounds.h"

namespace trainer {

void rwini::SpecifyIni(const std::string& FilePathName) {
    IniPath = vb::Trim(FilePathName);
}

// Returns true when no path is set, meaning the caller must stop.
bool rwini::CheckIni() {
    if (IniPath.empty()) {
        ErrorText = kIniNotSpecified;
        return true;
    }
    ErrorText.clear();
    return false;
}

rwini::rwini(std::shared_ptr<ini::ProfileFile> shared) : IniPath(shared->Path()), file_(std::move(shared)) {}

ini::ProfileFile& rwini::File() {
    if (!file_ || file_->Path() != IniPath)
        file_ = std::make_shared<ini::ProfileFile>(IniPath, kMostSaveLogBytes);
    return *file_;
}

bool rwini::WriteString(const std::string& Section, const std::string& key, const std::string& Value) {
    if (CheckIni())
        return false;
    if (!ini::WriteProfileString(File(), Section, key, Value)) {
        ErrorText = kIniWriteFailed;
        return false;
    }
    return true;
}

std::string rwini::ReadString(const std::string& Section, const std::string& key, int32_t Size) {
    if (CheckIni())
        return {};
    // Size counts a terminator: Size 1 or less gives "" and Size n gives at most n-1 characters.
    if (Size <= 1)
        return {};
    return ini::GetProfileString(File(), Section, key, static_cast<size_t>(Size) - 1);
}

double rwini::ReadInt(const std::string& Section, const std::string& key) {
    // Reading with defaults 0 and then 1 tells a stored 0 from a missing key: only a missing key
    // gives 0 and then 1, which returns -1.
    int32_t first = ini::GetProfileInt(File(), Section, key, 0);
    if (first != 0)
        return first;
    int32_t second = ini::GetProfileInt(File(), Section, key, 1);
    if (second == 1) {
        ErrorText = kIniCannotRead;
        return -1;
    }
    return second;
}

}  // namespace trainer
