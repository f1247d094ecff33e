/*
 * Loads the guide from the program folder, within kMostReadmeBytes, decoded from GBK, or else a
 * notice that names the path. WithBreaksInLongRuns protects the window that shows the text.
 */
#include "trainer/readme/readme_text.h"

#include <filesystem>

#include "platform/codepage/codepage.h"
#include "platform/files/program_folder.h"
#include "platform/files/read_file.h"
#include "trainer/core/file_bounds.h"

namespace trainer {

std::string ReadmePath() {
    return files::ProgramFolder() + "readme.txt";
}

std::string ReadReadmeText(const std::string& path) {
    const files::FileBytes bytes = files::ReadFileBytes(path, kMostReadmeBytes);
    if (bytes)
        return codepage::GbkToUtf8Lossy(*bytes);
    // Size is checked before existence, so an oversized file gets its own notice. A path that
    // exists but cannot be read, such as a folder, is told unreadable.
    if (bytes.TooLarge())
        return "无法读取操作说明文件：" + path + "（" + TooLargeNote(kMostReadmeBytes) + "）";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return "找不到操作说明文件：" + path;
    return "无法读取操作说明文件：" + path;
}

std::string WithBreaksInLongRuns(std::string_view utf8) {
    static constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
    std::string out;
    out.reserve(utf8.size());
    size_t run = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) do not start a
        // character. The 257th character of a run gets a break before it, and the run count starts
        // again at 1.
        const bool startsCharacter = (b & 0xC0) != 0x80;
        if (blank) {
            run = 0;
        } else if (startsCharacter && ++run > kLongestUnbrokenRun) {
            out += kZeroWidthSpace;
            run = 1;
        }
        out += c;
    }
    return out;
}

}  // namespace trainer
