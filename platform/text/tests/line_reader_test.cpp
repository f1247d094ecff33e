#include "platform/text/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(LineReader, MissingFileIsReported) {
    EXPECT_FALSE(text::LineReader::FromFile("/nonexistent/file.txt"));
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
