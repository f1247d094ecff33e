/*
 * Tests the folder listing and the link-or-copy call against real files in a scratch folder that
 * is made fresh for each test and removed after it. Each test writes its files through the fixture
 * and then checks either the sizes the listing reports or the bytes and inode numbers that
 * LinkOrCopyFile leaves behind.
 */
#include "platform/files/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/link_or_copy.h"

namespace {

namespace fs = std::filesystem;

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id and the test's name, so parallel runs and
        // separate tests never share a folder. remove_all first clears whatever an earlier crashed
        // run left there.
        dir_ = fs::temp_directory_path() / ("folder-listing-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Ends in a slash so that a file name can be appended directly.
    std::string Folder() const { return dir_.string() + "/"; }
    void Write(const std::string& name, size_t bytes, char fill = 'x') const {
        // The stream is a temporary, so it truncates, writes and closes within this statement. The
        // file is therefore complete and at its new size before the next step.
        std::ofstream(dir_ / name, std::ios::binary) << std::string(bytes, fill);
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

using FolderListingTest = ScratchFolder;
using LinkOrCopyTest = ScratchFolder;

// One reading answers for every file as the per-file look-ups did: regular files (and links to
// them) with their sizes; folders, dangling links and names never made are not there.
TEST_F(FolderListingTest, ListsRegularFilesWithTheirSizes) {
    Write("empty.wav", 0);
    Write("short.wav", 2048);
    Write("good.wav", 2049);
    Write("中文 words.wav", 5000);
    fs::create_directory(dir_ / "folder.wav");
    fs::create_symlink(dir_ / "good.wav", dir_ / "linked.wav");
    fs::create_symlink(dir_ / "gone.wav", dir_ / "dangling.wav");

    // Both spellings of the folder, with and without the trailing slash, must give the same
    // answers.
    for (const std::string& folder : {Folder(), dir_.string()}) {
        const files::FolderListing listing = files::FolderListing::Read(folder);
        const struct {
            const char* name;
            std::optional<uint64_t> size;
        } cases[] = {
            {"empty.wav", 0},
            {"short.wav", 2048},
            {"good.wav", 2049},
            {"中文 words.wav", 5000},
            {"linked.wav", 2049},
            {"folder.wav", std::nullopt},
            {"dangling.wav", std::nullopt},
            {"missing.wav", std::nullopt},
            {"GOOD.wav", std::nullopt},
        };
        // The four regular files and the link to one of them count, giving five; the folder and
        // the dangling link do not. GOOD.wav checks that a look-up matches case exactly.
        for (const auto& c : cases) EXPECT_EQ(listing.Size(c.name), c.size) << c.name << " in " << folder;
        EXPECT_EQ(listing.FileCount(), 5u);
    }
    // A folder that does not exist reads as empty instead of failing.
    EXPECT_EQ(files::FolderListing::Read(Folder() + "missing/").FileCount(), 0u);
}

// A file made, grown or removed after the reading is seen once it is looked up again.
TEST_F(FolderListingTest, RefreshLooksOneFileUpAgain) {
    Write("grown.wav", 10);
    Write("removed.wav", 10);
    files::FolderListing listing = files::FolderListing::Read(Folder());
    Write("grown.wav", 3000);
    Write("made.wav", 4000);
    fs::remove(dir_ / "removed.wav");
    EXPECT_EQ(listing.Size("grown.wav"), 10u) << "the reading stands until refreshed";
    // The removed name is refreshed too, and must then drop out of the listing.
    for (const char* name : {"grown.wav", "made.wav", "removed.wav"}) listing.Refresh(Folder(), name);
    EXPECT_EQ(listing.Size("grown.wav"), 3000u);
    EXPECT_EQ(listing.Size("made.wav"), 4000u);
    EXPECT_EQ(listing.Size("removed.wav"), std::nullopt);
}

// The second name is a hard link to the same file, replacing a file that stood there.
TEST_F(LinkOrCopyTest, LinksReplacingWhatStoodThere) {
    Write("from.wav", 3000, 'a');
    Write("to.wav", 100, 'b');
    ASSERT_TRUE(files::LinkOrCopyFile(Folder() + "from.wav", Folder() + "to.wav"));
    struct stat from {
    }, to{};
    ASSERT_EQ(::stat((dir_ / "from.wav").c_str(), &from), 0);
    ASSERT_EQ(::stat((dir_ / "to.wav").c_str(), &to), 0);
    // The same inode on both names proves a hard link, not a copy with equal bytes.
    EXPECT_EQ(from.st_ino, to.st_ino);
    EXPECT_EQ(Bytes(Folder() + "to.wav"), std::string(3000, 'a'));
    // A missing source fails and must not leave a target file behind.
    EXPECT_FALSE(files::LinkOrCopyFile(Folder() + "missing.wav", Folder() + "other.wav"));
    EXPECT_FALSE(fs::exists(dir_ / "other.wav"));
}

// Where no link can be made (here: across file systems) the file is copied.
TEST_F(LinkOrCopyTest, CopiesWhereNoLinkCanBeMade) {
    const fs::path shm = "/dev/shm";
    struct stat a {
    }, b{};
    // Skipped unless /dev/shm is on a different device from the scratch folder, since a hard link
    // cannot cross devices.
    if (::stat(shm.c_str(), &a) != 0 || ::stat(dir_.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    const std::string other = (shm / ("link-or-copy-" + std::to_string(::getpid()) + ".wav")).string();
    Write("to.wav", 100, 'b');
    std::ofstream(other, std::ios::binary) << std::string(3000, 'c');
    EXPECT_TRUE(files::LinkOrCopyFile(other, Folder() + "to.wav"));
    // The source is removed before the target is read, so the target must hold its own copy of the
    // bytes.
    fs::remove(other);
    EXPECT_EQ(Bytes(Folder() + "to.wav"), std::string(3000, 'c'));
}

}  // namespace
