#include "trainer/readme/readme_text.h"

#include <fstream>
#include <iterator>

#include "platform/codepage/codepage.h"
#include "platform/files/program_folder.h"

namespace trainer {

std::string ReadmePath() {
    return files::ProgramFolder() + "readme.txt";
}

std::string ReadReadmeText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "找不到操作说明文件：" + path;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return "无法读取操作说明文件：" + path;
    return codepage::GbkToUtf8Lossy(bytes);
}

}  // namespace trainer
