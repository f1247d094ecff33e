#include "trainer/readme/readme_text.h"

#include <filesystem>
#include <optional>

#include "platform/codepage/codepage.h"
#include "platform/files/program_folder.h"
#include "platform/files/read_file.h"

namespace trainer {

std::string ReadmePath() {
    return files::ProgramFolder() + "readme.txt";
}

std::string ReadReadmeText(const std::string& path) {
    const std::optional<std::string> bytes = files::ReadFileBytes(path);
    if (bytes)
        return codepage::GbkToUtf8Lossy(*bytes);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return "找不到操作说明文件：" + path;
    return "无法读取操作说明文件：" + path;
}

}  // namespace trainer
