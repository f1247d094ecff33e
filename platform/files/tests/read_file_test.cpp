#include "platform/files/read_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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
// comes back as a failure with the reason, at once: a FIFO that no program writes to is never
// waited on.
TEST_F(ReadFileBytesTest, ReturnsTheWholeFileOrTheReasonItCannot) {
    std::string large(100000, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    { std::ofstream(dir_ / "empty", std::ios::binary); }
    { std::ofstream(dir_ / "binary", std::ios::binary) << std::string("a\0\r\n\xff", 5); }
    { std::ofstream(dir_ / "large", std::ios::binary) << large; }
    fs::create_directory(dir_ / "folder");
    ASSERT_TRUE(platform_testing::MakeFifo(dir_ / "fifo"));
    using files::ReadStatus;
    struct Case {
        fs::path path;
        ReadStatus status;
        std::string bytes;
        const char* why;
    } cases[] = {
        {dir_ / "empty", ReadStatus::kRead, std::string(), ""},
        {dir_ / "binary", ReadStatus::kRead, std::string("a\0\r\n\xff", 5), ""},
        {dir_ / "large", ReadStatus::kRead, large, ""},
        {"/dev/null", ReadStatus::kNotRegular, "", "not a regular file"},
        {dir_ / "fifo", ReadStatus::kNotRegular, "", "not a regular file"},
        {dir_ / "missing", ReadStatus::kMissing, "", std::strerror(ENOENT)},
        {dir_ / "missing" / "below", ReadStatus::kMissing, "", std::strerror(ENOENT)},
        {dir_ / "large" / "below", ReadStatus::kFailed, "", std::strerror(ENOTDIR)},
        {dir_ / "folder", ReadStatus::kNotRegular, "", std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        files::FileBytes read;
        EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn({dir_ / "fifo"}, [&] {
            read = files::ReadFileBytes(c.path.string());
        })) << c.path;
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(static_cast<bool>(read), c.status == ReadStatus::kRead) << c.path;
        EXPECT_EQ(read.Missing(), c.status == ReadStatus::kMissing) << c.path;
        EXPECT_FALSE(read.TooLarge()) << c.path;
        EXPECT_EQ(*read, c.bytes) << c.path;
        EXPECT_EQ(read.why, c.why) << c.path;
    }
}

// A bound refuses what is larger before reading it: a 2 GB sparse file costs nothing; a file of
// exactly the bound is still read whole. Opening for a reader that takes a file piece by piece
// refuses the same files for the same reasons.
TEST_F(ReadFileBytesTest, RefusesFilesLargerThanTheBound) {
    { std::ofstream(dir_ / "ten", std::ios::binary) << "0123456789"; }
    { std::ofstream(dir_ / "sparse", std::ios::binary); }
    fs::resize_file(dir_ / "sparse", std::uint64_t{2} << 30);
    using files::ReadStatus;
    struct Case {
        fs::path path;
        std::uint64_t bound;
        ReadStatus status;
        std::string bytes;
        const char* why;
    } cases[] = {
        {dir_ / "ten", 10, ReadStatus::kRead, "0123456789", ""},
        {dir_ / "ten", 9, ReadStatus::kTooLarge, "", files::kTooLarge},
        {dir_ / "ten", 0, ReadStatus::kTooLarge, "", files::kTooLarge},
        {dir_ / "sparse", std::uint64_t{1} << 20, ReadStatus::kTooLarge, "", files::kTooLarge},
        {dir_ / "missing", 10, ReadStatus::kMissing, "", std::strerror(ENOENT)},
        {dir_, 10, ReadStatus::kNotRegular, "", std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        const files::FileBytes read = files::ReadFileBytes(c.path.string(), c.bound);
        EXPECT_EQ(read.status, c.status) << c.path << " " << c.bound;
        EXPECT_EQ(read.TooLarge(), c.status == ReadStatus::kTooLarge) << c.path << " " << c.bound;
        EXPECT_EQ(*read, c.bytes) << c.path << " " << c.bound;
        EXPECT_EQ(read.why, c.why) << c.path << " " << c.bound;
        const files::ReadResult<int> opened = files::OpenFileToRead(c.path.string(), c.bound);
        EXPECT_EQ(opened.status, c.status) << c.path << " " << c.bound;
        EXPECT_EQ(opened.why, c.why) << c.path << " " << c.bound;
        if (opened)
            ::close(*opened);
    }
}

}  // namespace
