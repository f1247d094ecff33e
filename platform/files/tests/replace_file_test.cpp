#include "platform/files/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform_testing::ReadBytes;

class ReplaceFileTest : public ::testing::Test {
protected:
    void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    platform_testing::TempFolder folder_;
    const std::string dir_ = folder_.Path();
};

// A new text long enough that a failing disk can cut it in the middle of a line.
std::string NewText() {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "key" + std::to_string(i) + "=value\r\n";
    return text;
}

struct Fault {
    const char* name;
    files::ReplaceCalls calls;
};

// Each step of the replacement failing as a full disk or failing device makes it fail: the
// old file is left byte for byte and no temporary file stays behind.
TEST_F(ReplaceFileTest, AFailingStepLeavesTheOldFileWhole) {
    const auto diskFullHalfway = [](int fd, const void* data, size_t size) -> ssize_t {
        static size_t written = 0;
        if (written > 4096) {
            written = 0;
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min<size_t>(size, 1000);
        written += n;
        return ::write(fd, data, n);
    };
    const std::vector<Fault> faults = {
        {"disk full halfway", {diskFullHalfway, {}, {}}},
        {"disk full at once",
         {[](int, const void*, size_t) -> ssize_t {
              errno = ENOSPC;
              return -1;
          },
          {},
          {}}},
        {"device accepts nothing", {[](int, const void*, size_t) -> ssize_t { return 0; }, {}, {}}},
        {"flush to disk fails",
         {{},
          [](int) {
              errno = EIO;
              return -1;
          },
          {}}},
        {"rename fails",
         {{},
          {},
          [](const char*, const char*) {
              errno = EXDEV;
              return -1;
          }}},
    };
    const std::string path = dir_ + "save.log";
    const std::string old = "[set]\r\nBook=1\r\nusername=\xD5\xC5\xC8\xFD\r\n";
    for (const Fault& f : faults) {
        Put(path, old);
        {
            files::ScopedReplaceCalls failing(f.calls);
            EXPECT_FALSE(files::ReplaceFile(path, NewText())) << f.name;
            EXPECT_FALSE(files::ReplaceFile(dir_ + "new.bak", NewText())) << f.name;
        }
        EXPECT_EQ(ReadBytes(path), old) << f.name;
        EXPECT_EQ(Names(), std::vector<std::string>{"save.log"}) << f.name;
    }
    // With the system's calls back in place the same replacement goes through.
    ASSERT_TRUE(files::ReplaceFile(path, NewText()));
    EXPECT_EQ(ReadBytes(path), NewText());
    EXPECT_EQ(Names(), std::vector<std::string>{"save.log"});
}

// The mode of the existing file decides, for every user including the superuser: a file without
// a write bit for the one running is refused and left as it was; a writable one keeps its mode.
TEST_F(ReplaceFileTest, ModeDecidesWhetherAFileMayBeReplaced) {
    struct Case {
        mode_t mode;
        bool replaced;
    };
    const std::string path = dir_ + "marks.bak";
    for (const Case& c : {Case{0444, false}, Case{0400, false}, Case{0555, false}, Case{0000, false},
                          Case{0644, true}, Case{0600, true}, Case{0640, true}}) {
        fs::remove(path);
        Put(path, "old\r\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(files::WritableByMode(path), c.replaced) << std::oct << c.mode;
        EXPECT_EQ(files::ReplaceFile(path, "new\r\n"), c.replaced) << std::oct << c.mode;
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadBytes(path), c.replaced ? "new\r\n" : "old\r\n") << std::oct << c.mode;
        ::chmod(path.c_str(), c.mode);
        EXPECT_EQ(ModeOf(path), c.mode) << std::oct << c.mode;
        EXPECT_EQ(Names(), std::vector<std::string>{"marks.bak"}) << std::oct << c.mode;
    }
    EXPECT_TRUE(files::WritableByMode(dir_ + "missing"));
}

TEST_F(ReplaceFileTest, WhatIsNotARegularFileIsNeverReplaced) {
    fs::create_directory(dir_ + "folder");
    EXPECT_FALSE(files::ReplaceFile(dir_ + "folder", "x"));
    EXPECT_TRUE(fs::is_directory(dir_ + "folder"));
    EXPECT_FALSE(files::ReplaceFile(dir_ + "no/such/file", "x"));
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

// A link keeps pointing where it did; the file it points to gets the new bytes.
TEST_F(ReplaceFileTest, ALinkIsFollowedAndKept) {
    fs::create_directory(dir_ + "real");
    Put(dir_ + "real/save.log", "old");
    fs::create_symlink("real/save.log", dir_ + "save.log");
    ASSERT_TRUE(files::ReplaceFile(dir_ + "save.log", "new"));
    EXPECT_TRUE(fs::is_symlink(dir_ + "save.log"));
    EXPECT_EQ(ReadBytes(dir_ + "real/save.log"), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"real", "save.log"}));
}

}  // namespace
