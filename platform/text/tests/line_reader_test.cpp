#include "platform/text/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/read_file.h"
#include "platform/testing/temp_folder.h"

namespace {
std::vector<std::string> ReadAll(std::string bytes) {
    text::LineReader r(std::move(bytes));
    std::vector<std::string> lines;
    std::string line;
    while (r.ReadLine(line)) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(LineReader, SplitsCrLfAndLfAndDecodesGbk) {
    EXPECT_EQ(ReadAll("a\r\nb\nc\r\n"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ReadAll("\xC6\xBB\xB9\xFB\r\n"), (std::vector<std::string>{"苹果"}));
    EXPECT_EQ(ReadAll("x\r\n\r\ny"), (std::vector<std::string>{"x", "", "y"}));
}

TEST(LineReader, LastLineWithoutBreakAndTrailingNulsEndCleanly) {
    EXPECT_EQ(ReadAll(std::string("A\r\n[ENDOFFILE]\0\0\0", 18)),
              (std::vector<std::string>{"A", "[ENDOFFILE]"}));
    EXPECT_EQ(ReadAll(std::string("A\r\n[ENDOFFILE]\r\n\0", 17)),
              (std::vector<std::string>{"A", "[ENDOFFILE]"}));
    EXPECT_EQ(ReadAll(std::string("a\0b\r\n", 5)), (std::vector<std::string>{"ab"}));
    EXPECT_TRUE(ReadAll("").empty());
}

// Files saved with old Mac line ends (CR alone) read line by line like any other.
TEST(LineReader, ALoneCrEndsALineToo) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"3\r1\rBook\r", {"3", "1", "Book"}},
        {"a\rb", {"a", "b"}},
        {"a\r\rb\r\n", {"a", "", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"\xC6\xBB\r\xB9\xFB", {"苹", "果"}},
        {std::string("a\0\r\0\n\0b\0\r\0", 10), {"a", "b"}},  // UTF-16 little-endian
        {std::string("\0a\0\r\0\n\0b", 8), {"a", "b"}},       // and big-endian
        {std::string("a\r\0\0b", 5), {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines);
}

TEST(LineReader, AFileThatCannotBeReadIsReportedAndOneLargerThanTheReaderTakesIsRefused) {
    platform_testing::TempFolder folder;
    const std::string path = folder.File("bound.txt");
    folder.Write("bound.txt", "one\r\ntwo\r\n");
    const auto missing = text::LineReader::FromFile(folder.File("missing.txt"));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.Missing());
    const auto large = text::LineReader::FromFile(path, 9);
    EXPECT_FALSE(large);
    EXPECT_TRUE(large.TooLarge());
    EXPECT_EQ(large.why, files::kTooLarge);
    const auto folderRead = text::LineReader::FromFile(folder.Path());
    EXPECT_EQ(folderRead.status, files::ReadStatus::kFailed);
    auto reader = text::LineReader::FromFile(path, 10);
    ASSERT_TRUE(reader);
    std::string line;
    EXPECT_TRUE(reader->ReadLine(line) && line == "one");
    EXPECT_TRUE(reader->ReadLine(line) && line == "two");
    EXPECT_FALSE(reader->ReadLine(line));
}

TEST(LineReader, NulBytesAnywhereInALineAreDropped) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {std::string("\0\0x\0\0y\0\r\n", 10), {"xy"}},
        {std::string("ab\r\0\nc", 6), {"ab", "c"}},            // the CR still ends the line
        {std::string("\xC6\0\xBB\xB9\xFB\r\n", 7), {"苹果"}},  // inside a double-byte character
        {std::string("12,250,\0"
                     "7\n\0\n",
                     12),
         {"12,250,7", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines);
}
