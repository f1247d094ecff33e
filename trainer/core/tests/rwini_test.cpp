/*
 * Tests rwini on real files in a scratch folder: path trimming, the errors given when no path is
 * set, how ReadInt tells 0 from absent and handles ErrorText, writes that create or replace in
 * place with CR LF lines in GBK, failed writes that keep the old file, and ReadString's byte
 * limit.
 */
#include "trainer/core/rwini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/replace_file.h"

#include "trainer/core/testing/temp_folder.h"

namespace {

using trainer::rwini;
using trainer::testing::TempFolder;

class RwIni : public ::testing::Test {
protected:
    TempFolder dir_;
    rwini ini_;
    // Each test's ini_ points at save.log in its own folder, which exists only once a test writes
    // it.
    void SetUp() override { ini_.SpecifyIni(dir_.File("save.log")); }
};

TEST(RwIniPath, SpecifyIniTrimsBlanksAndOpensNothing) {
    rwini ini;
    EXPECT_EQ(ini.IniPath, "");
    ini.SpecifyIni("  /tmp/nowhere/save.log  ");
    EXPECT_EQ(ini.IniPath, "/tmp/nowhere/save.log");
    EXPECT_EQ(ini.ErrorText, "");
}

TEST(RwIniPath, NoFileSpecified) {
    rwini ini;
    EXPECT_FALSE(ini.WriteString("set", "Book", "1"));
    EXPECT_EQ(ini.ErrorText, "没有指定 INI 文件");
    ini.ErrorText.clear();
    EXPECT_EQ(ini.ReadString("set", "Book", 50), "");
    EXPECT_EQ(ini.ErrorText, "没有指定 INI 文件");
    // ReadInt replaces the no-path text that ReadString left with its own "不能读取".
    EXPECT_EQ(ini.ReadInt("set", "Book"), -1);
    EXPECT_EQ(ini.ErrorText, "不能读取");
}

TEST_F(RwIni, ReadIntTellsZeroFromAbsent) {
    dir_.Write("save.log", "[set]\r\nzero=0\r\nword=abc\r\nneg=-1\r\nseven=7 days\r\nempty=\r\n");
    struct Case {
        const char* section;
        const char* key;
        double value;
        const char* error;  // ErrorText after the read, starting from "before"
    };
    // Sections and keys match in any case; "7 days" reads as 7, a word or an empty value reads as
    // 0, and a stored -1 differs from an absent key only by ErrorText.
    for (const Case& c : {Case{"set", "zero", 0, "before"}, Case{"set", "word", 0, "before"},
                          Case{"set", "neg", -1, "before"}, Case{"SET", "Seven", 7, "before"},
                          Case{"set", "empty", 0, "before"}, Case{"set", "missing", -1, "不能读取"},
                          Case{"nosuch", "zero", -1, "不能读取"}}) {
        // ErrorText is preset so that the test sees whether a read that succeeds leaves it alone.
        ini_.ErrorText = "before";
        EXPECT_EQ(ini_.ReadInt(c.section, c.key), c.value) << c.key;
        EXPECT_EQ(ini_.ErrorText, c.error) << c.key;
    }
    rwini absent;
    absent.SpecifyIni(dir_.File("absent.log"));
    EXPECT_EQ(absent.ReadInt("set", "zero"), -1);
    EXPECT_EQ(absent.ErrorText, "不能读取");
    // Reading never creates the file.
    EXPECT_FALSE(dir_.Exists("absent.log"));
}

TEST_F(RwIni, ErrorTextSurvivesSuccessfulReadInt) {
    ASSERT_TRUE(ini_.WriteString("set", "team", "3"));
    EXPECT_EQ(ini_.ErrorText, "");
    EXPECT_EQ(ini_.ReadInt("set", "Team"), 3);
    EXPECT_EQ(ini_.ErrorText, "");
    // This failed read sets the text and the next good ReadInt keeps it, while ReadString clears
    // it.
    EXPECT_EQ(ini_.ReadInt("set", "nothing"), -1);
    EXPECT_EQ(ini_.ReadInt("set", "team"), 3);
    EXPECT_EQ(ini_.ErrorText, "不能读取");
    EXPECT_EQ(ini_.ReadString("set", "team", 10), "3");
    EXPECT_EQ(ini_.ErrorText, "");
}

TEST_F(RwIni, WriteStringCreatesThenReplacesInPlace) {
    ASSERT_TRUE(ini_.WriteString("set", "Book", "1"));
    // The first write creates the file with its section and key, each line ending in CR LF.
    EXPECT_EQ(dir_.Read("save.log"), "[set]\r\nBook=1\r\n");
    ASSERT_TRUE(ini_.WriteString("set", "username", "张三"));
    ASSERT_TRUE(ini_.WriteString("set", "Book", "0"));
    ASSERT_TRUE(ini_.WriteString("sex", "小明", "1"));
    // Book is replaced where it stood, the new section follows, and Chinese is written as GBK
    // bytes.
    EXPECT_EQ(dir_.Read("save.log"),
              "[set]\r\nBook=0\r\nusername=\xD5\xC5\xC8\xFD\r\n[sex]\r\n\xD0\xA1\xC3\xF7=1\r\n");
    EXPECT_EQ(ini_.ReadInt("set", "book"), 0);
    EXPECT_EQ(ini_.ReadInt("sex", "小明"), 1);
}

TEST_F(RwIni, FailedWriteReportsAndKeepsNothingHalfDone) {
    rwini bad;
    bad.SpecifyIni(dir_.File("missing-folder/save.log"));
    EXPECT_FALSE(bad.WriteString("set", "Book", "1"));
    EXPECT_EQ(bad.ErrorText, "写入失败");
    // A value that holds a line break is refused, and because nothing was written earlier,
    // save.log still does not exist.
    EXPECT_FALSE(ini_.WriteString("set", "Book", "line\r\nbreak"));
    EXPECT_EQ(ini_.ErrorText, "写入失败");
    EXPECT_FALSE(dir_.Exists("save.log"));
    EXPECT_TRUE(ini_.WriteString("set", "Book", "1"));
    EXPECT_EQ(ini_.ErrorText, "");
}

// save.log on a full disk or with a read-only mode: "写入失败", and the old file byte for byte.
TEST_F(RwIni, AWriteTheDiskOrModeRefusesKeepsTheOldFile) {
    const std::string old = "[set]\r\nBook=1\r\nusername=\xD5\xC5\xC8\xFD\r\n";
    dir_.Write("save.log", old);
    {
        // Only the first of the three slots is given: a write of more than 8 bytes stores 8 of
        // them, then fails with ENOSPC, as a disk filling up mid-line would.
        files::ScopedReplaceCalls diskFull({[](int fd, const void* data, size_t size) -> ssize_t {
                                                if (size > 8) {
                                                    (void)::write(fd, data, 8);  // part of a line
                                                }
                                                errno = ENOSPC;
                                                return -1;
                                            },
                                            {},
                                            {}});
        EXPECT_FALSE(ini_.WriteString("set", "username", "李四"));
        EXPECT_EQ(ini_.ErrorText, "写入失败");
    }
    // The partial bytes never reached save.log, which is unchanged byte for byte.
    EXPECT_EQ(dir_.Read("save.log"), old);
    EXPECT_EQ(ini_.ReadString("set", "username", 50), "张三");

    // A read-only mode refuses the write as well, while reads go on working.
    ASSERT_EQ(::chmod(dir_.File("save.log").c_str(), 0444), 0);
    EXPECT_FALSE(ini_.WriteString("set", "Book", "2"));
    EXPECT_EQ(ini_.ErrorText, "写入失败");
    EXPECT_EQ(dir_.Read("save.log"), old);
    EXPECT_EQ(ini_.ReadInt("set", "Book"), 1);
}

TEST_F(RwIni, ReadStringKeepsAtMostSizeMinusOneGbkBytes) {
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "汉";
    ASSERT_TRUE(ini_.WriteString("set", "long", thirty));
    ASSERT_TRUE(ini_.WriteString("set", "mixed", "ab" + thirty));
    ASSERT_TRUE(ini_.WriteString("set", "two", "张三"));
    auto repeat = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "汉";
        return s;
    };
    // Thirty two-byte characters make 60 bytes; Size 50 allows 49, and cutting at whole characters
    // leaves 48 bytes, which is 24 characters.
    EXPECT_EQ(ini_.ReadString("set", "long", 50), repeat(24));
    // With ab first, 2 + 46 = 48 bytes fit within 49, and one more character would need 50.
    EXPECT_EQ(ini_.ReadString("set", "mixed", 50), "ab" + repeat(23));
    EXPECT_EQ(ini_.ReadString("set", "two", 50), "张三");
    // Size 5 allows 4 bytes and so both characters, Size 4 allows 3 and so one character, and Size
    // 1 or 0 allows none.
    EXPECT_EQ(ini_.ReadString("set", "two", 5), "张三");
    EXPECT_EQ(ini_.ReadString("set", "two", 4), "张");
    EXPECT_EQ(ini_.ReadString("set", "two", 1), "");
    EXPECT_EQ(ini_.ReadString("set", "two", 0), "");
    EXPECT_EQ(ini_.ReadString("set", "absent", 50), "");
    // An absent key is not a failure for ReadString, so ErrorText stays empty.
    EXPECT_EQ(ini_.ErrorText, "");
}

}  // namespace
