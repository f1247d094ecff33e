#include "platform/text/line_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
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
    EXPECT_EQ(folderRead.status, files::ReadStatus::kNotRegular);
    auto reader = text::LineReader::FromFile(path, 10);
    ASSERT_TRUE(reader);
    std::string line;
    EXPECT_TRUE(reader->ReadLine(line) && line == "one");
    EXPECT_TRUE(reader->ReadLine(line) && line == "two");
    EXPECT_FALSE(reader->ReadLine(line));
    EXPECT_EQ(reader->ReadError(), "") << "an end is no failure";
    // A read that fails ends the text and says why (this process's memory, read from its start,
    // where nothing is mapped).
    auto failing = text::LineReader::FromFile("/proc/self/mem");
    ASSERT_TRUE(failing);
    EXPECT_FALSE(failing->ReadLine(line));
    EXPECT_NE(failing->ReadError(), "");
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

namespace {

// The lines of a file as the reader delivers them piece by piece; with a bound, "<too long>"
// stands for each line passed over.
std::vector<std::string> ReadFileLines(const std::string& path, size_t bound = std::string::npos) {
    auto reader = text::LineReader::FromFile(path);
    EXPECT_TRUE(reader) << path;
    std::vector<std::string> lines;
    if (!reader)
        return lines;
    std::string line;
    for (text::LineRead read; (read = reader->ReadLineUpTo(line, bound)) != text::LineRead::kEnd;)
        lines.push_back(read == text::LineRead::kTooLong ? "<too long>" : line);
    return lines;
}

std::vector<std::string> ReadAllUpTo(std::string bytes, size_t bound) {
    text::LineReader r(std::move(bytes));
    std::vector<std::string> lines;
    std::string line;
    for (text::LineRead read; (read = r.ReadLineUpTo(line, bound)) != text::LineRead::kEnd;)
        lines.push_back(read == text::LineRead::kTooLong ? "<too long>" : line);
    return lines;
}

}  // namespace

// A file is read in pieces of a few hundred kilobytes; wherever a piece ends (inside a line, between
// a CR and its LF, among NULs, inside a double-byte character), the lines are those of the same
// bytes read from memory.
TEST(LineReader, AFileGivesTheLinesOfItsBytesWhereverItsPiecesEnd) {
    const std::string tails[] = {
        "a\r\nb\nc\r\n",
        "3\r1\rBook\r",
        "a\r\rb\r\n",
        "\xC6\xBB\xB9\xFB\r\n\xC6\xBB",
        std::string("a\0\r\0\n\0b\0\r\0", 10),
        std::string("a\r\0\0\0\0b\r\0\0\0\0\n\0\0", 15),
        std::string("x\0\0\0\0\0\0y", 8),
    };
    platform_testing::TempFolder folder;
    const std::string path = folder.File("pieces.txt");
    for (const std::string& tail : tails) {
        // Lead lines that bring each byte of the tail to the end of the first piece in turn.
        for (size_t lead = (256 << 10) - tail.size() - 2; lead <= (256 << 10) + 1; ++lead) {
            const std::string bytes = std::string(lead, 'w') + "\n" + tail;
            folder.Write("pieces.txt", bytes);
            EXPECT_EQ(ReadFileLines(path), ReadAll(bytes)) << ::testing::PrintToString(tail) << " " << lead;
        }
    }
    // A file of nothing but NULs, longer than a piece, holds no line.
    folder.WriteSized("pieces.txt", "", 600 << 10);
    EXPECT_TRUE(ReadFileLines(path).empty());
}

namespace {

// The UTF-16 or UTF-32 form of an ASCII text, each character's code unit in the given byte order.
std::string Wide(std::string_view ascii, size_t width, bool bigEndian) {
    std::string out;
    for (char c : ascii) {
        std::string unit(width, '\0');
        unit[bigEndian ? width - 1 : 0] = c;
        out += unit;
    }
    return out;
}

}  // namespace

// A byte-order mark that begins the text, as an editor's "Unicode" or "UTF-8" save writes it, is
// no part of the first line; a UTF-16 text of ASCII characters then reads as its ANSI form, in
// either byte order, with or without its mark. Only the first text byte that is no NUL can begin a mark. Read
// from memory and from a file, and from a file whose first piece ends between the mark's bytes.
TEST(LineReader, AByteOrderMarkThatBeginsTheTextBelongsToNoLine) {
    const std::string ansi = "12,250,7\r\nok\r\n";
    const std::vector<std::string> lines{"12,250,7", "ok"};
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"\xFF\xFE" + Wide(ansi, 2, false), lines},
        {"\xFE\xFF" + Wide(ansi, 2, true), lines},
        {Wide(ansi, 2, false), lines},
        {Wide(ansi, 2, true), lines},
        {std::string("\0\0\xFE\xFF", 4) + Wide(ansi, 4, true), lines},   // UTF-32 big-endian
        {std::string("\xFF\xFE\0\0", 4) + Wide(ansi, 4, false), lines},  // and little-endian
        {"\xEF\xBB\xBF" + ansi, lines},  // UTF-8, as an editor saves it with its mark
        {"\xFF\xFE", {}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\xEF\xBB\xBFok", {codepage::GbkToUtf8Lossy("\xEF\xBB\xBFok")}},  // one mark only
        {"\xEF\xBBok", {codepage::GbkToUtf8Lossy("\xEF\xBBok")}},
        {std::string("\xFF\xFE\0\0", 4), {}},
        {std::string("\xFE\xFF\r\0\nok", 7), {"", "ok"}},
        {"\xFF\xFE\xFF\xFEok", {codepage::GbkToUtf8Lossy("\xFF\xFEok")}},  // one mark only
        {"ok\n\xFF\xFEok", {"ok", codepage::GbkToUtf8Lossy("\xFF\xFEok")}},
        {"\xFFok", {codepage::GbkToUtf8Lossy("\xFFok")}},
        {"\xFE", {codepage::GbkToUtf8Lossy("\xFE")}},
    };
    platform_testing::TempFolder folder;
    const std::string path = folder.File("marked.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes.substr(0, 8)));
        EXPECT_EQ(ReadAll(c.bytes), c.lines);
        folder.Write("marked.txt", c.bytes);
        EXPECT_EQ(ReadFileLines(path), c.lines);
        const std::string leadNuls((256 << 10) - 1, '\0');
        folder.Write("marked.txt", leadNuls + c.bytes);
        EXPECT_EQ(ReadFileLines(path), c.lines) << "after a first piece of NULs";
    }
    text::LineReader utf8("\xFF\xFE\xE8\x8B\xB9", text::Encoding::kUtf8);
    std::string line;
    EXPECT_TRUE(utf8.ReadLine(line));
    EXPECT_EQ(line, "苹");
    text::LineReader onlyMark("\xFE\xFF");
    EXPECT_TRUE(onlyMark.AtEnd());
    EXPECT_FALSE(onlyMark.ReadLine(line));
}

// A line longer than the bound is passed over, counted but never delivered; the lines around it,
// and their ends, are read as ever, from memory and from a file, whether it fits in a piece or not.
TEST(LineReader, ALineLongerThanTheBoundIsPassedOver) {
    struct Case {
        std::string bytes;
        size_t bound;
        std::vector<std::string> lines;
    };
    const std::string piece(256 << 10, '7');
    const Case cases[] = {
        {"12345\r\n123456\r\nok", 5, {"12345", "<too long>", "ok"}},
        {"123456\rok\r123456", 5, {"<too long>", "ok", "<too long>"}},
        {std::string("1234\0\0\r\0\0\nok", 13), 5, {"<too long>", "ok"}},  // NULs count as stored
        {"\xC6\xBB\xB9\xFB\xC6\xBB\n\xB9\xFB\n", 4, {"<too long>", "果"}},
        {piece + piece + "\r\n" + "ok\n" + piece, piece.size(), {"<too long>", "ok", piece}},
        {"w\n" + piece + piece + piece + "7\r" + std::string(3, '\0') + "\nok",
         1000,
         {"w", "<too long>", "ok"}},
    };
    platform_testing::TempFolder folder;
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAllUpTo(c.bytes, c.bound), c.lines) << c.bytes.substr(0, 20);
        folder.Write("long.txt", c.bytes);
        EXPECT_EQ(ReadFileLines(folder.File("long.txt"), c.bound), c.lines) << c.bytes.substr(0, 20);
    }
    text::LineReader r("ok\n123456\nok");
    std::string line = "left";
    EXPECT_EQ(r.ReadLineUpTo(line, 5), text::LineRead::kRead);
    EXPECT_EQ(r.ReadLineUpTo(line, 5), text::LineRead::kTooLong);
    EXPECT_EQ(line, "");
    EXPECT_EQ(r.LineNumber(), 2u);
    EXPECT_EQ(r.ReadLineUpTo(line, 5), text::LineRead::kRead);
    EXPECT_EQ(r.LineNumber(), 3u);
    EXPECT_EQ(r.ReadLineUpTo(line, 5), text::LineRead::kEnd);
}

// Text already in UTF-8 is delivered as it is, split as any other.
TEST(LineReader, Utf8TextIsDeliveredAsItIs) {
    text::LineReader r("\xE8\x8B\xB9\xE6\x9E\x9C\r\n\xC6\xBB", text::Encoding::kUtf8);
    std::string line;
    EXPECT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, "苹果");
    EXPECT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, "\xC6\xBB");
    EXPECT_FALSE(r.ReadLine(line));
}

// A file's line of hundreds of megabytes, passed over, is never held: reading it takes no more
// memory than a few pieces of the file.
TEST(LineReader, ALongLineOfAFileIsPassedOverWithoutBeingHeld) {
    constexpr std::uint64_t kLine = std::uint64_t{256} << 20;
    platform_testing::TempFolder folder;
    const std::string path = folder.File("long.txt");
    folder.WriteSized("long.txt", "w\r\n1,", kLine);  // the rest of the line reads as NULs
    {
        std::ofstream tail(path, std::ios::binary | std::ios::app);
        tail << "\r\nafter\r\n";
    }
    const auto peakKb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKb();
    EXPECT_EQ(ReadFileLines(path, 256 << 10), (std::vector<std::string>{"w", "<too long>", "after"}));
    EXPECT_LT(peakKb() - before, 16 << 10) << "kilobytes more at the peak";
}
