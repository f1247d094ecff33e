#pragma once
// The trainer's one way to read and write its INI-style files (save.log, the marks files): every
// user makes its own instance for one job, points it at a file and reads or writes a few values.
// No operation reports a failure other than through its result and ErrorText. A file larger than
// kMostSaveLogBytes is neither read (every key reads as absent) nor written.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ini/profile.h"

namespace trainer {

inline constexpr const char* kIniNotSpecified = "没有指定 INI 文件";
inline constexpr const char* kIniWriteFailed = "写入失败";
inline constexpr const char* kIniCannotRead = "不能读取";

class rwini {
public:
    rwini() = default;
    // Works on a profile file that others work on as well (IniPath is its path): what one reads
    // or writes, the others see without the file being read again.
    explicit rwini(std::shared_ptr<ini::ProfileFile> shared);

    // Full path of the INI file; empty until SpecifyIni.
    std::string IniPath;
    // Text of the last failure, or empty.
    std::string ErrorText;

    // Sets IniPath to the path with leading and trailing blanks removed; opens nothing.
    void SpecifyIni(const std::string& FilePathName);

    // Writes Value as key in [Section], creating the file, the section or the key as needed.
    // False with ErrorText "没有指定 INI 文件" (no path) or "写入失败" (not written).
    bool WriteString(const std::string& Section, const std::string& key, const std::string& Value);

    // The value of key in [Section]: at most Size - 1 GBK bytes of it, never half a character;
    // empty when the file, section or key is absent (or no path, with ErrorText set).
    std::string ReadString(const std::string& Section, const std::string& key, int32_t Size);

    // The whole number at the start of the value (0 when it has none); -1 with ErrorText
    // "不能读取" when the file, section or key is absent. A present key leaves ErrorText as it was.
    double ReadInt(const std::string& Section, const std::string& key);

private:
    // True (with ErrorText set) when no file is specified; otherwise clears ErrorText.
    bool CheckIni();
    // The file named by IniPath, kept parsed between calls on this instance.
    ini::ProfileFile& File();

    std::shared_ptr<ini::ProfileFile> file_;
};

}  // namespace trainer
