#include "trainer/readme/readme_text.h"

#include <filesystem>
#include <optional>

#include "platform/codepage/codepage.h"
#include "platform/files/program_folder.h"
#include "platform/files/read_file.h"
#include "trainer/core/file_bounds.h"

namespace trainer {

std::string ReadmePath() {
    return files::ProgramFolder() + "readme.txt";
}

std::string ReadReadmeText(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = files::ReadFileBytes(path, &why, kMostReadmeBytes);
    if (bytes)
        return codepage::GbkToUtf8Lossy(*bytes);
    if (why == files::kTooLarge)
        return "无法读取操作说明文件：" + path + "（" + TooLargeNote(kMostReadmeBytes) + "）";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return "找不到操作说明文件：" + path;
    return "无法读取操作说明文件：" + path;
}

}  // namespace trainer
