#include "platform/files/read_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/testing/fifo.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ReadFileBytesTest : public ::testing::Test {
protected:
    platform_testing::TempFolder folder_;
    const fs::path dir_ = folder_.Path();
};

// Files of every size come back byte for byte; what cannot be read, or is not a regular file,
// comes back as nullopt with the reason, at once: a FIFO that no program writes to is never waited on.
TEST_F(ReadFileBytesTest, ReturnsTheWholeFileOrTheReasonItCannot) {
    std::string large(100000, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    { std::ofstream(dir_ / "empty", std::ios::binary); }
    { std::ofstream(dir_ / "binary", std::ios::binary) << std::string("a\0\r\n\xff", 5); }
    { std::ofstream(dir_ / "large", std::ios::binary) << large; }
    fs::create_directory(dir_ / "folder");
    ASSERT_TRUE(platform_testing::MakeFifo(dir_ / "fifo"));
    struct Case {
        fs::path path;
        std::optional<std::string> bytes;
        const char* why;
    } cases[] = {
        {dir_ / "empty", std::string(), ""},
        {dir_ / "binary", std::string("a\0\r\n\xff", 5), ""},
        {dir_ / "large", large, ""},
        {"/dev/null", std::nullopt, "not a regular file"},
        {dir_ / "fifo", std::nullopt, "not a regular file"},
        {dir_ / "missing", std::nullopt, std::strerror(ENOENT)},
        {dir_ / "folder", std::nullopt, std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        std::string why;
        std::optional<std::string> bytes, again;
        EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn({dir_ / "fifo"}, [&] {
            bytes = files::ReadFileBytes(c.path.string(), &why);
            again = files::ReadFileBytes(c.path.string());
        })) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        EXPECT_EQ(again, c.bytes) << c.path;
    }
}

// A bound refuses what is larger before reading it: a 2 GB sparse file costs nothing; a file of
// exactly the bound is still read whole.
TEST_F(ReadFileBytesTest, RefusesFilesLargerThanTheBound) {
    { std::ofstream(dir_ / "ten", std::ios::binary) << "0123456789"; }
    { std::ofstream(dir_ / "sparse", std::ios::binary); }
    fs::resize_file(dir_ / "sparse", std::uint64_t{2} << 30);
    struct Case {
        fs::path path;
        std::uint64_t bound;
        std::optional<std::string> bytes;
        const char* why;
    } cases[] = {
        {dir_ / "ten", 10, std::string("0123456789"), ""},
        {dir_ / "ten", 9, std::nullopt, files::kTooLarge},
        {dir_ / "ten", 0, std::nullopt, files::kTooLarge},
        {dir_ / "sparse", std::uint64_t{1} << 20, std::nullopt, files::kTooLarge},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(files::ReadFileBytes(c.path.string(), &why, c.bound), c.bytes) << c.path << " " << c.bound;
        EXPECT_EQ(why, c.why) << c.path << " " << c.bound;
        if (!c.bytes) {
            EXPECT_EQ(errno, EFBIG) << c.path << " " << c.bound;
        }
    }
    // errno tells a file that is not there from one that is too large.
    EXPECT_EQ(files::ReadFileBytes((dir_ / "missing").string(), nullptr, 10), std::nullopt);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
