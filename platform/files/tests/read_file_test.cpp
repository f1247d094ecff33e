#include "platform/files/read_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ReadFileBytesTest : public ::testing::Test {
protected:
    platform_testing::TempFolder folder_;
    const fs::path dir_ = folder_.Path();
};

// Files of every size come back byte for byte; what cannot be read comes back as nullopt with the
// system's reason.
TEST_F(ReadFileBytesTest, ReturnsTheWholeFileOrTheReasonItCannot) {
    std::string large(100000, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    { std::ofstream(dir_ / "empty", std::ios::binary); }
    { std::ofstream(dir_ / "binary", std::ios::binary) << std::string("a\0\r\n\xff", 5); }
    { std::ofstream(dir_ / "large", std::ios::binary) << large; }
    fs::create_directory(dir_ / "folder");
    struct Case {
        fs::path path;
        std::optional<std::string> bytes;
        const char* why;
    } cases[] = {
        {dir_ / "empty", std::string(), ""},
        {dir_ / "binary", std::string("a\0\r\n\xff", 5), ""},
        {dir_ / "large", large, ""},
        {"/dev/null", std::string(), ""},
        {dir_ / "missing", std::nullopt, std::strerror(ENOENT)},
        {dir_ / "folder", std::nullopt, std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(files::ReadFileBytes(c.path.string(), &why), c.bytes) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_EQ(files::ReadFileBytes(c.path.string()), c.bytes) << c.path;
    }
}

}  // namespace
