/*
 * Tests the profile layer in two parts: ProfileDocument held in memory, then ProfileFile and the
 * free functions working on real files in temporary folders. The in-memory tests compare exact
 * bytes after edits, reads with trimming and case-blind names, GBK names, thousands of names,
 * refused writes, and SetMany against the same writes made one at a time. The file tests cover
 * creating files, size bounds, file modes, full disks and changes made by others behind a kept
 * file. The tests that need an ordinary user or a mountable small disk skip themselves when those
 * cannot be had.
 */
#include "platform/ini/profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/codepage/codepage.h"
#include "platform/files/read_file.h"
#include "platform/files/replace_file.h"
#include "platform/testing/small_disk.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/unprivileged.h"

namespace {

namespace fs = std::filesystem;

// One row of the edit table: the file's bytes before, the one write made through Set, and the
// whole file expected after it.
struct EditCase {
    const char* name;
    std::string before;
    std::string section, key, value;
    std::string after;
};

class ProfileEdits : public ::testing::TestWithParam<EditCase> {};

// The whole result is compared, not just the value read back, so any change to a line the write
// did not need fails the row.
TEST_P(ProfileEdits, ChangesOnlyWhatTheWriteNeeds) {
    const EditCase& c = GetParam();
    ini::ProfileDocument doc(c.before);
    ASSERT_TRUE(doc.Set(c.section, c.key, c.value));
    EXPECT_EQ(doc.Bytes(), c.after);
}

// In OtherLinesKeptByteForByte only the text after "=" is replaced: "x = 1 " becomes "x =5",
// keeping the blank before "=" and dropping those around the old value, while the comment, blank
// and junk lines and their LF or CR LF ends stay. In KeyOnlyInSecondSameSectionIsAddedToFirst the
// key x is added to the first [a], although the later [a] already holds it.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEdits,
    ::testing::Values(
        EditCase{"NewFile", "", "set", "Book", "1", "[set]\r\nBook=1\r\n"},
        EditCase{"ReplaceInPlaceKeepingStoredSpelling", "[set]\r\nBook=1\r\nunit=4\r\n", "SET", "book", "12",
                 "[set]\r\nBook=12\r\nunit=4\r\n"},
        EditCase{"AppendKeyBeforeBlankLinesOfItsSection", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3",
                 "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
        EditCase{"AppendSectionAfterLastLineWithoutBreak", "[a]\r\nx=1", "b", "k", "v",
                 "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
        EditCase{"AppendKeyToLastSectionWithoutBreak", "[a]\r\nx=1", "A", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
        EditCase{"OtherLinesKeptByteForByte", "; note\n[a]\nx = 1 \n\n  junk line\r\n", "a", "x", "5",
                 "; note\n[a]\nx =5\n\n  junk line\r\n"},
        EditCase{"FirstOfTwoSameSectionsCounts", "[a]\r\nx=1\r\n[A]\r\nx=2\r\n", "a", "x", "9",
                 "[a]\r\nx=9\r\n[A]\r\nx=2\r\n"},
        EditCase{"KeyOnlyInSecondSameSectionIsAddedToFirst", "[a]\r\n[b]\r\ny=1\r\n[a]\r\nx=2\r\n", "a", "x",
                 "3", "[a]\r\nx=3\r\n[b]\r\ny=1\r\n[a]\r\nx=2\r\n"},
        EditCase{"ChineseNamesAndValuesAreGbk", "", "sex", "小明", "好",
                 "[sex]\r\n\xD0\xA1\xC3\xF7=\xBA\xC3\r\n"},
        EditCase{"EmptyValue", "[a]\r\nx=1\r\n", "a", "x", "", "[a]\r\nx=\r\n"},
        // A UTF-8 byte-order mark does not hide the first section and stays where it is.
        EditCase{"ByteOrderMarkKeptBeforeFirstSection", "\xEF\xBB\xBF[set]\r\nBook=1\r\n", "set", "book", "2",
                 "\xEF\xBB\xBF[set]\r\nBook=2\r\n"},
        EditCase{"ByteOrderMarkFirstSectionGetsNewKey", "\xEF\xBB\xBF[set]\r\nBook=1\r\n", "set", "unit", "4",
                 "\xEF\xBB\xBF[set]\r\nBook=1\r\nunit=4\r\n"},
        EditCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", "set", "Book", "1",
                 "\xEF\xBB\xBF[set]\r\nBook=1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileDocument, AByteOrderMarkIsPassedOverWhenReading) {
    ini::ProfileDocument doc("\xEF\xBB\xBF[set]\r\nBook=3\r\n[sex]\r\nMerlin=1");
    EXPECT_EQ(doc.GetRaw("set", "Book"), "3");
    EXPECT_EQ(doc.GetRaw("sex", "merlin"), "1");
    // Only at the very start: elsewhere the bytes are text like any other.
    ini::ProfileDocument later("[a]\r\n\xEF\xBB\xBF[set]\r\nBook=3\r\n");
    // Here the second line begins with the mark's bytes rather than "[", so it is no section
    // header and [set] is absent.
    EXPECT_EQ(later.GetRaw("set", "Book"), std::nullopt);
}

TEST(ProfileDocument, ReadsTrimmedValuesAndMatchesNamesWithoutCase) {
    ini::ProfileDocument doc(
        "[Set]\r\n  Team = 3 \r\nname=\xD5\xC5\xC8\xFD\r\nbare line\r\n[other]\r\nTeam=9\r\n");
    EXPECT_EQ(doc.GetRaw("set", "team"), "3");
    // Blanks around the asked-for section name are trimmed before matching, as " SET " still finds
    // [Set].
    EXPECT_EQ(doc.GetRaw(" SET ", "TEAM"), "3");
    EXPECT_EQ(doc.GetRaw("set", "name"), "\xD5\xC5\xC8\xFD");
    // A line without "=" is no key, so it cannot be read, even by its whole text.
    EXPECT_EQ(doc.GetRaw("set", "bare line"), std::nullopt);
    EXPECT_EQ(doc.GetRaw("set", "missing"), std::nullopt);
    EXPECT_EQ(doc.GetRaw("nosuch", "team"), std::nullopt);
    EXPECT_EQ(doc.GetRaw("other", "team"), "9");
}

// With thousands of names the look-up tables grow: every section and key is still found, by the
// first of its name, whatever its case.
TEST(ProfileDocument, ThousandsOfNamesFindTheFirstOfEach) {
    // Sections Sec0 to Sec2999 each hold Key0 to Key6 (by i % 7), and the even ones are named
    // again later with a key "key"; since only the first section of a name counts, that later
    // "key" must never be found.
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "[Sec" + std::to_string(i) + "]\r\nKey" + std::to_string(i % 7) + "=" + std::to_string(i) +
                 "\r\n";
    for (int i = 0; i < 3000; i += 2) bytes += "[sec" + std::to_string(i) + "]\r\nkey=late\r\n";
    bytes += "[keys]\r\n";
    for (int i = 0; i < 3000; ++i)
        bytes.append("n").append(std::to_string(i)).append("=").append(std::to_string(i)).append("\r\n");
    // N5 repeats n5 under another case; the first line wins, so N5 still reads "5".
    bytes += "N5=again\r\n";
    ini::ProfileDocument doc(bytes);
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_EQ(doc.GetRaw("SEC" + n, "key" + std::to_string(i % 7)), n);
        ASSERT_EQ(doc.GetRaw("sec" + n, "key"), std::nullopt) << "a later section of the same name";
        ASSERT_EQ(doc.GetRaw("keys", "N" + n), n);
    }
    EXPECT_EQ(doc.GetRaw("sec3000", "key"), std::nullopt);
    // The added line drops the look-up tables; the reads after it check that the rebuilt tables
    // still find the new key and keys further down the file.
    ASSERT_TRUE(doc.Set("sec1500", "added", "1"));
    EXPECT_EQ(doc.GetRaw("Sec1500", "ADDED"), "1");
    EXPECT_EQ(doc.GetRaw("keys", "n2999"), "2999");
}

// Trail bytes of GBK characters may be ASCII letters, "]" or "[": names are compared and split
// on decoded characters, never on raw bytes.
TEST(ProfileDocument, GbkTrailBytesAreNeverTakenForAscii) {
    // Each character's second byte is an ASCII letter or bracket, so folding case byte by byte
    // would make the first two keys the same, and scanning bytes for "]" would end the third
    // section name early.
    const std::string upperTrail = *codepage::GbkToUtf8("\x81\x41");    // trail byte 'A'
    const std::string lowerTrail = *codepage::GbkToUtf8("\x81\x61");    // trail byte 'a'
    const std::string bracketTrail = *codepage::GbkToUtf8("\x81\x5D");  // trail byte ']'
    ini::ProfileDocument doc;
    ASSERT_TRUE(doc.Set("s", upperTrail, "1"));
    ASSERT_TRUE(doc.Set("s", lowerTrail, "2"));
    ASSERT_TRUE(doc.Set(bracketTrail + "x", "k", "3"));
    EXPECT_EQ(doc.GetRaw("s", upperTrail), "1");
    EXPECT_EQ(doc.GetRaw("s", lowerTrail), "2");
    EXPECT_EQ(doc.GetRaw(bracketTrail + "x", "k"), "3");
    // The name cut at the trail byte must not match the header "[\x81\x5Dx]".
    EXPECT_EQ(doc.GetRaw(bracketTrail, "k"), std::nullopt);
    EXPECT_EQ(doc.Bytes(), "[s]\r\n\x81\x41=1\r\n\x81\x61=2\r\n[\x81\x5Dx]\r\nk=3\r\n");
}

// Each bad write is tried on a fresh copy, and the bytes must stay as they were even though the
// write failed partway through its checks.
TEST(ProfileDocument, RefusesWhatCannotBeStoredAndChangesNothing) {
    const std::string before = "[a]\r\nx=1\r\n";
    struct Bad {
        std::string section, key, value;
    };
    // The cases follow the header's list: a line break in a value, "=" in a key, an empty or
    // blank-only key, "]" in a section, a value GBK cannot hold, a line break in a section, and
    // keys beginning with "[" (even after leading blanks).
    for (const Bad& b : {Bad{"a", "x", "two\r\nlines"}, Bad{"a", "k=v", "1"}, Bad{"a", "", "1"},
                         Bad{"a", "  ", "1"}, Bad{"a]", "x", "1"}, Bad{"a", "x", "\xF0\x9F\x98\x80"},
                         Bad{"a\n", "x", "1"}, Bad{"a", "[b", "1"}, Bad{"a", " [b]", "1"}}) {
        ini::ProfileDocument doc(before);
        EXPECT_FALSE(doc.Set(b.section, b.key, b.value)) << b.section << "/" << b.key << "/" << b.value;
        EXPECT_EQ(doc.Bytes(), before);
    }
}

// A batch gives the bytes of the same writes made one at a time: existing keys replaced, new
// keys added once each (first spelling, last value), Chinese names matched after decoding.
TEST(ProfileDocument, SetManyMatchesWritesOneAtATime) {
    // The batch repeats "new" in two spellings, names " y " with blanks around it, and gives "z"
    // an empty value, so it exercises first spelling with last value, trimming, and empty values.
    const std::vector<ini::ProfileEntry> batch = {{"x", "5"},   {"New", "1"}, {"\u5C0F\u660E", "\u597D"},
                                                  {"NEW", "2"}, {" y ", "6"}, {"z", ""}};
    // The starting files are an empty file, a section followed by blank lines, a duplicate [a]
    // with a GBK key and a last line without a break, and a line outside any section.
    for (const std::string& before :
         {std::string(), std::string("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"),
          std::string("[A]\r\nY = 1\r\n\xD0\xA1\xC3\xF7=\xB2\xBB\r\n[a]\r\nnew=0"),
          std::string("no section")}) {
        ini::ProfileDocument oneByOne(before);
        for (const ini::ProfileEntry& e : batch) ASSERT_TRUE(oneByOne.Set("a", e.Key, e.Value));
        ini::ProfileDocument batched(before);
        ASSERT_TRUE(batched.SetMany("a", batch));
        EXPECT_EQ(batched.Bytes(), oneByOne.Bytes()) << before;
        // New and NEW are one key: whichever spelling is stored, the last value, 2, is read.
        EXPECT_EQ(batched.GetRaw("a", "new"), "2");
    }
}

TEST(ProfileDocument, SetManyRefusesTheWholeBatchForOneBadEntry) {
    const std::string before = "[a]\r\nx=1\r\n";
    ini::ProfileDocument doc(before);
    // The bad third entry makes the whole batch fail, so the two good entries before it must not
    // be applied either.
    EXPECT_FALSE(doc.SetMany("a", {{"x", "2"}, {"y", "3"}, {"k=v", "1"}}));
    EXPECT_EQ(doc.Bytes(), before);
    // An empty batch succeeds and does not add the header of the absent section.
    EXPECT_TRUE(doc.SetMany("b", {}));
    EXPECT_EQ(doc.Bytes(), before);
}

TEST(ProfileNumbers, LeadingSignedDecimal) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // A sign must be followed at once by a digit ("- 5" gives 0), parsing stops at the first
    // non-digit ("3.9" gives 3), and values past the 32-bit range clamp to its ends.
    for (const Case& c :
         {Case{"0", 0}, Case{"12", 12}, Case{"-12x", -12}, Case{"+7", 7}, Case{"abc", 0}, Case{"", 0},
          Case{"3.9", 3}, Case{"- 5", 0}, Case{"99999999999", INT32_MAX}, Case{"-99999999999", INT32_MIN},
          Case{"2147483647", INT32_MAX}, Case{"-2147483648", INT32_MIN}}) {
        EXPECT_EQ(ini::LeadingInt(c.text), c.value) << c.text;
    }
}

TEST(ProfileNumbers, TruncationNeverSplitsADoubleByteCharacter) {
    // With 5 bytes allowed, the fifth byte is the lead byte of the second character, so the cut
    // falls back to 4; with 3 it falls back to 2.
    EXPECT_EQ(ini::TruncateGbk("ab\xD5\xC5\xC8\xFD", 4), "ab\xD5\xC5");
    EXPECT_EQ(ini::TruncateGbk("ab\xD5\xC5\xC8\xFD", 5), "ab\xD5\xC5");
    EXPECT_EQ(ini::TruncateGbk("ab\xD5\xC5\xC8\xFD", 3), "ab");
    EXPECT_EQ(ini::TruncateGbk("ab\xD5\xC5\xC8\xFD", 0), "");
    EXPECT_EQ(ini::TruncateGbk("ab\xD5\xC5\xC8\xFD", 100), "ab\xD5\xC5\xC8\xFD");
}

class ProfileFiles : public ::testing::Test {
protected:
    platform_testing::TempFolder folder_;
    // dir_ is read from folder_, so folder_ must stay declared first to be built first; paths
    // below are made by appending a name directly to it.
    const std::string dir_ = folder_.Path();
};

TEST_F(ProfileFiles, WritesCreateAndEditTheFileOnDisk) {
    const std::string path = dir_ + "save.log";
    EXPECT_EQ(ini::GetProfileString(path, "set", "Book"), std::nullopt);
    EXPECT_EQ(ini::GetProfileInt(path, "set", "Book", 7), 7);
    ASSERT_TRUE(ini::WriteProfileString(path, "set", "Book", "1"));
    ASSERT_TRUE(ini::WriteProfileString(path, "set", "username", "张三"));
    ASSERT_TRUE(ini::WriteProfileString(path, "sex", "Merlin", "1"));
    ASSERT_TRUE(ini::WriteProfileString(path, "set", "book", "2"));
    EXPECT_EQ(platform_testing::ReadBytes(path),
              "[set]\r\nBook=2\r\nusername=\xD5\xC5\xC8\xFD\r\n[sex]\r\nMerlin=1\r\n");
    EXPECT_EQ(ini::GetProfileString(path, "SET", "UserName"), "张三");
    // The value is stored as the GBK bytes D5 C5 C8 FD; a 3-byte limit would end inside the second
    // character, so 2 bytes remain, giving the first character.
    EXPECT_EQ(ini::GetProfileString(path, "set", "username", 3), "张");
    EXPECT_EQ(ini::GetProfileInt(path, "set", "BOOK", 7), 2);
    // A write must not leave the temporary file path + ".new~" beside the file.
    EXPECT_FALSE(fs::exists(path + ".new~"));
}

TEST_F(ProfileFiles, WriteIntoMissingFolderFails) {
    // Writing never creates missing folders: the write fails and no "no" folder appears.
    EXPECT_FALSE(ini::WriteProfileString(dir_ + "no/such/save.log", "set", "Book", "1"));
    EXPECT_FALSE(fs::exists(dir_ + "no"));
}

TEST_F(ProfileFiles, PathThatIsNotAFileIsNeitherReadNorReplaced) {
    // A directory at the path reads as missing, giving the default, and is refused as a write
    // target.
    const std::string path = dir_ + "folder.ini";
    fs::create_directory(path);
    EXPECT_EQ(ini::GetProfileInt(path, "a", "x", -5), -5);
    EXPECT_FALSE(ini::WriteProfileString(path, "a", "y", "2"));
    EXPECT_TRUE(fs::is_directory(path));
}

// A file larger than its reader takes is neither read nor replaced; within the bound it is both.
TEST_F(ProfileFiles, AFilePastItsBoundIsNeitherReadNorReplaced) {
    const std::string path = dir_ + "save.log";
    const std::string bytes = "[set]\r\nBook=1\r\n";
    { std::ofstream(path, std::ios::binary) << bytes; }
    // The file is 15 bytes, so a bound of 14 refuses it for reading and writing alike, while a
    // bound of 15 accepts it.
    ini::ProfileFile small(path, bytes.size() - 1);
    EXPECT_EQ(small.GetRaw("set", "Book"), std::nullopt);
    EXPECT_FALSE(small.Set("set", "Book", "2"));
    EXPECT_EQ(platform_testing::ReadBytes(path), bytes);
    ini::ProfileFile fits(path, bytes.size());
    EXPECT_EQ(fits.GetRaw("set", "Book"), "1");
    EXPECT_TRUE(fits.Set("set", "Book", "2"));
    // Grown past the bound behind the reader's back, it is refused from then on.
    { std::ofstream(path, std::ios::binary | std::ios::app) << "unit=3\r\n"; }
    // The appended line brings the file to 23 bytes, past the bound of 15; a changed stamp makes
    // the kept file look again, and it then refuses the file.
    EXPECT_EQ(fits.GetRaw("set", "Book"), std::nullopt);
    EXPECT_FALSE(fits.Set("set", "Book", "4"));
    EXPECT_EQ(platform_testing::ReadBytes(path), "[set]\r\nBook=2\r\nunit=3\r\n");
}

// Run as an ordinary user (the superuser reads any file, so a child process drops its rights).
TEST_F(ProfileFiles, UnreadableFileIsNeitherReadNorReplaced) {
    const std::string path = dir_ + "locked.ini";
    { std::ofstream(path, std::ios::binary) << "[a]\r\nx=1\r\n"; }
    // First no rights at all, then write-only: in both cases the file cannot be read, so it is
    // neither read nor replaced.
    for (fs::perms mode : {fs::perms::none, fs::perms::owner_write}) {
        fs::permissions(path, mode);
        // RunUnprivileged gives no result when it cannot drop rights, which turns into a skip
        // below.
        const auto result = platform_testing::RunUnprivileged({dir_}, [&]() -> std::string {
            if (ini::GetProfileInt(path, "a", "x", -5) != -5)
                return "an unreadable file was read";
            if (ini::WriteProfileString(path, "a", "y", "2"))
                return "an unreadable file was replaced";
            return {};
        });
        if (!result)
            GTEST_SKIP() << "cannot drop to an ordinary user here";
        EXPECT_EQ(*result, "") << static_cast<int>(mode);
        // Read rights are given back before the bytes are checked.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(platform_testing::ReadBytes(path), "[a]\r\nx=1\r\n");
    }
}

// The mode of the file binds everyone, the superuser too: a read-only file is read but never
// replaced, and the write says it failed.
TEST_F(ProfileFiles, ReadOnlyFileIsReadButNeverReplaced) {
    const std::string path = dir_ + "save.log";
    { std::ofstream(path, std::ios::binary) << "[set]\r\nBook=1\r\n"; }
    // Every read bit is set and no write bit, so the file can be read but must not be replaced.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ini::ProfileFile kept(path);
    EXPECT_EQ(kept.GetRaw("set", "Book"), "1");
    EXPECT_FALSE(kept.Set("set", "Book", "2"));
    EXPECT_FALSE(ini::WriteProfileString(path, "set", "unit", "3"));
    EXPECT_EQ(kept.GetRaw("set", "Book"), "1");
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(platform_testing::ReadBytes(path), "[set]\r\nBook=1\r\n");
    // Exactly one entry must remain: no temporary file from the refused writes.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1u);
}

// A real disk that is full: the write fails, the old file stays whole and nothing is left beside
// it; with room again the same write goes through.
TEST_F(ProfileFiles, AFullDiskKeepsTheOldFile) {
    const std::string disk = dir_ + "disk";
    fs::create_directory(disk);
    // The disk is 256 KiB; the old file of 3000 keys is written first, and then filler takes up
    // the rest of the space.
    const auto result = platform_testing::RunOnSmallDisk(disk, 256 * 1024, [&]() -> std::string {
        const std::string path = disk + "/save.log";
        std::string old = "[set]\r\n";
        for (int i = 0; i < 3000; ++i) old += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
        if (!ini::WriteFileBytes(path, old))
            return "the file could not be made";
        {
            // The filler grows block by block until a write or flush fails, so the disk is full
            // before the profile write is tried.
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        if (ini::WriteProfileString(path, "set", "key7", "seven"))
            return "a write to a full disk reported success";
        if (*files::ReadFileBytes(path) != old)
            return "the old file changed";
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(disk)) ++files;
        // Two entries remain: the profile file and the filler.
        if (files != 2)
            return "a temporary file was left on the disk";
        fs::remove(disk + "/filler");
        if (!ini::WriteProfileString(path, "set", "key7", "seven") ||
            ini::GetProfileString(path, "set", "key7") != "seven")
            return "with room again the write failed";
        return {};
    });
    if (!result)
        GTEST_SKIP() << "no rights to mount a small disk here; the injected failures stand in";
    EXPECT_EQ(*result, "");
}

// A disk that fills up while the file is written: the write fails, the file on disk and what the
// kept file reads stay as they were, and nothing is left beside it.
TEST_F(ProfileFiles, ADiskFullWriteKeepsTheOldFile) {
    const std::string path = dir_ + "save.log";
    std::string old = "[set]\r\n";
    for (int i = 0; i < 500; ++i) old += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    { std::ofstream(path, std::ios::binary) << old; }
    ini::ProfileFile kept(path);
    EXPECT_EQ(kept.GetRaw("set", "key7"), "7");
    {
        // The old file is 7 bytes of header plus 80, 900 and 4800 bytes of key lines, 5787 in all,
        // so 1000 bytes of room runs out partway through writing the replacement.
        size_t room = 1000;
        // The first call given to files::ScopedReplaceCalls takes a write's arguments and result:
        // it writes at most what room allows, then fails with ENOSPC.
        files::ScopedReplaceCalls diskFull({[&](int fd, const void* data, size_t size) -> ssize_t {
                                                if (room == 0) {
                                                    errno = ENOSPC;
                                                    return -1;
                                                }
                                                const size_t n = std::min(size, room);
                                                room -= n;
                                                return ::write(fd, data, n);
                                            },
                                            {},
                                            {}});
        EXPECT_FALSE(kept.Set("set", "key7", "seven"));
        // A batch fails as a whole in the same way, and neither its existing key nor its new key
        // may show up in what the kept file reads afterwards.
        EXPECT_FALSE(kept.SetMany("set", {{"key8", "eight"}, {"new", "1"}}));
    }
    EXPECT_TRUE(platform_testing::ReadBytes(path) == old) << "the file on disk changed";
    EXPECT_EQ(kept.GetRaw("set", "key7"), "7");
    EXPECT_EQ(kept.GetRaw("set", "new"), std::nullopt);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1u);
    // Outside the block the same batch goes through, showing that the failed writes left the kept
    // file usable.
    ASSERT_TRUE(kept.SetMany("set", {{"key8", "eight"}, {"new", "1"}}));
    EXPECT_EQ(ini::GetProfileString(path, "set", "key8"), "eight");
}

}  // namespace

namespace {

TEST_F(ProfileFiles, KeptFileSeesChangesMadeBehindItsBack) {
    const std::string path = dir_ + "marks.bak";
    ini::ProfileFile kept(path);
    EXPECT_EQ(kept.GetRaw("mark", "1"), std::nullopt);
    ASSERT_TRUE(kept.Set("mark", "1", "1"));
    EXPECT_EQ(kept.GetRaw("mark", "1"), "1");

    // A second ProfileFile on the same path replaces the file, which changes its stamp, so the
    // first one parses the file again on its next read.
    ini::ProfileFile other(path);
    ASSERT_TRUE(other.Set("mark", "1", "0"));
    ASSERT_TRUE(other.Set("mark", "2", "1"));
    // kept had last read 1 as "1"; it now sees the other writer's "0", and its own next write
    // keeps both of that writer's lines.
    EXPECT_EQ(kept.GetRaw("mark", "1"), "0");
    ASSERT_TRUE(kept.Set("mark", "3", "1"));
    EXPECT_EQ(platform_testing::ReadBytes(path), "[mark]\r\n1=0\r\n2=1\r\n3=1\r\n");

    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "[mark]\r\n1=7\r\n"; }
    // The file was rewritten in place with other contents and another size, which is again seen as
    // a change.
    EXPECT_EQ(kept.GetRaw("mark", "1"), "7");
    EXPECT_EQ(kept.GetRaw("mark", "2"), std::nullopt);
    fs::remove(path);
    // Once the file is removed, the kept file reads it as missing instead of serving the old
    // parse.
    EXPECT_EQ(kept.GetRaw("mark", "1"), std::nullopt);
}

TEST_F(ProfileFiles, FailedWriteLeavesTheKeptFileAsOnDisk) {
    const std::string path = dir_ + "gone/marks.bak";
    ini::ProfileFile kept(path);
    // The folder does not exist, so the write fails, and the edit is not kept in memory either:
    // the next read still finds nothing.
    EXPECT_FALSE(kept.Set("mark", "1", "1"));
    EXPECT_EQ(kept.GetRaw("mark", "1"), std::nullopt);
}

}  // namespace
