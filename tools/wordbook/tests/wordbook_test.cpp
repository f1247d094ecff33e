/*
 * Tests EncodeBook and DecodeBook directly, and drives Run with argument vectors and in-memory
 * output strings. Together they cover the round trip, the input forms the encoder accepts, error
 * messages that name source or book lines, and the exit statuses for wrong usage and unreadable
 * input. One test runs the built program through the shell. It checks that a bad line gives status
 * 1, a single message on standard error and an empty standard output.
 */
#include "tools/wordbook/wordbook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cipher/word_line.h"
#include "platform/testing/temp_folder.h"

namespace wordbook {
namespace {

// Splits text on the given terminator. Any text after the last terminator is dropped and recorded
// as a failure: for example, "a\r\nb" with "\r\n" gives {"a"} and fails.
std::vector<std::string> Lines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find(end, start)) != std::string::npos; start = pos + end.size()) {
        lines.push_back(text.substr(start, pos - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line must end with a line break";
    return lines;
}

TEST(WordbookTest, EncodeWritesTwoLinesPerWordAndDecodeGivesThemBack) {
    // The last source line has no line break and is still read. Four words give eight book lines,
    // a word line and a meaning line each.
    const std::string source = "apple\tn. 苹果\nT-shirt\tn. T恤衫\ndon't\t不要\nice cream\tn. 冰淇淋";
    BookResult book = EncodeBook(source, cipher::kWordBookKey);
    ASSERT_TRUE(book.ok) << book.error;
    std::vector<std::string> lines = Lines(book.output, "\r\n");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(cipher::DecodeWordLine(lines[2], cipher::kWordBookKey).text, "T-shirt");
    EXPECT_EQ(cipher::DecodeWordLine(lines[3], cipher::kWordBookKey).text, "n. T恤衫");

    BookResult text = DecodeBook(book.output, cipher::kWordBookKey);
    ASSERT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.output, "apple\nn. 苹果\nT-shirt\nn. T恤衫\ndon't\n不要\nice cream\nn. 冰淇淋\n");
}

TEST(WordbookTest, SourceMayHaveByteOrderMarkAndCrLf) {
    // The output must equal the plain version, so the byte-order mark and each CR are gone before
    // any field is enciphered.
    BookResult withMarks = EncodeBook("\xEF\xBB\xBFone\t一\r\ntwo\t二\r\n", cipher::kWordBookKey);
    BookResult plain = EncodeBook("one\t一\ntwo\t二\n", cipher::kWordBookKey);
    ASSERT_TRUE(withMarks.ok) << withMarks.error;
    EXPECT_EQ(withMarks.output, plain.output);
}

TEST(WordbookTest, BadSourceLinesAreReportedByNumber) {
    struct Bad {
        std::string source;
        std::string mentions;
    };
    const Bad cases[] = {
        {"one\t一\ntwo 二\n", "line 2: expected a word, one TAB and a meaning"},
        {"one\t一\ttwo\n", "line 1: expected"},
        {"one\t一\n\ntwo\t二\n", "line 2: expected"},
        {"\t一\n", "line 1: the word is empty"},
        {"one\t\n", "line 1: the meaning is empty"},
        {"a\tb\nc\td\nsmile\t😀\n", "line 3: the meaning \"😀\" holds a character GBK cannot represent"},
        {"a\tb\n\xFF\xFE\tc\n", "line 2: the word"},
        {"a\tb\n go\t走\n", "line 2: the word \" go\" would not come back as written"},
        {"abc \t空格\n", "line 1: the word \"abc \" would not come back"},
        {"", "the word list is empty"},
    };
    for (const Bad& c : cases) {
        BookResult r = EncodeBook(c.source, cipher::kWordBookKey);
        EXPECT_FALSE(r.ok) << c.source;
        EXPECT_TRUE(r.output.empty());
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

// Unlike "abc " in the cases above, this word passes the round-trip check, so its trailing blank
// reaches the decoded text.
TEST(WordbookTest, TrailingBlankBeforePaddingIsKept) {
    BookResult book = EncodeBook("go \t去\n", cipher::kWordBookKey);
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_EQ(DecodeBook(book.output, cipher::kWordBookKey).output, "go \n去\n");
}

TEST(WordbookTest, DecodeReportsTheLineOfAMalformedItem) {
    BookResult book = EncodeBook("one\t一\n", cipher::kWordBookKey);
    BookResult r = DecodeBook(book.output + "1,2,x3\r\n", cipher::kWordBookKey);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.output.empty());
    EXPECT_EQ(r.error, "line 3: item 3 (\"x3\") is not a number from 0 to 255");
}

class WordbookRunTest : public ::testing::Test {
protected:
    // Writes in binary mode so the bytes reach the file unchanged, then returns the path for use
    // as a command-line argument.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    platform_testing::TempFolder folder_;
    // This is declared after folder_ so that folder_ is constructed before its path is read. Files
    // go in the parent of that path.
    const std::filesystem::path dir_ = std::filesystem::path(folder_.Path()).parent_path();
};

TEST_F(WordbookRunTest, OtherKeysRoundTripAndDifferFromTheDefault) {
    std::string source = Write("list.tsv", "cat\tn. 猫\n");
    std::string out, err;
    // The key is non-ASCII but GBK-representable text. The next Run call puts --key after the
    // command and file, which is also accepted.
    ASSERT_EQ(wordbook::Run({"--key", "猫的钥匙", "encode", source}, out, err), 0) << err;
    std::string book = Write("book.txt", out);
    std::string text;
    ASSERT_EQ(wordbook::Run({"decode", book, "--key", "猫的钥匙"}, text, err), 0) << err;
    EXPECT_EQ(text, "cat\nn. 猫\n");
    std::string defaultKey;
    ASSERT_EQ(wordbook::Run({"encode", source}, defaultKey, err), 0);
    // The same source under the default key must give a different book.
    EXPECT_NE(defaultKey, out);
}

TEST_F(WordbookRunTest, WrongUsageAndUnreadableInput) {
    std::string out, err;
    // Status 2 covers no arguments, a command without a file, an unknown command, and --key
    // without its text.
    EXPECT_EQ(wordbook::Run({}, out, err), 2);
    EXPECT_EQ(wordbook::Run({"encode"}, out, err), 2);
    EXPECT_EQ(wordbook::Run({"shuffle", "x"}, out, err), 2);
    EXPECT_EQ(wordbook::Run({"decode", "x", "--key"}, out, err), 2);
    err.clear();
    EXPECT_EQ(wordbook::Run({"decode", (dir_ / "missing.txt").string()}, out, err), 1);
    EXPECT_NE(err.find("cannot read"), std::string::npos);
    // A key GBK cannot represent fails with status 1 even for an empty, readable file, and leaves
    // out empty.
    EXPECT_EQ(wordbook::Run({"--key", "😀", "decode", Write("b.txt", "")}, out, err), 1);
    EXPECT_TRUE(out.empty());
}

// A folder opens like a file but cannot be read: the tool says so and fails, for either command.
TEST_F(WordbookRunTest, AFolderIsRefusedWithAMessage) {
    for (const char* command : {"decode", "encode"}) {
        std::string out, err;
        EXPECT_EQ(wordbook::Run({command, dir_.string()}, out, err), 1) << command;
        EXPECT_NE(err.find("cannot read " + dir_.string()), std::string::npos) << err;
        EXPECT_TRUE(out.empty()) << command;
    }
}

// The real program: a bad line stops it with status 1, a message naming the line, and no output.
TEST_F(WordbookRunTest, ProgramWritesNothingOnBadInput) {
    std::string source = Write("bad.tsv", "one\t一\ntwo\t二\nthree 三\n");
    std::string outFile = (dir_ / "out.txt").string();
    std::string errFile = (dir_ / "err.txt").string();
    // Both streams are redirected to files so the test can see that nothing at all reached
    // standard output.
    std::string command = std::string("\"") + WORDBOOK_EXE + "\" encode \"" + source + "\" >\"" + outFile +
                          "\" 2>\"" + errFile + "\"";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(std::filesystem::file_size(outFile), 0u);
    std::ifstream errStream(errFile);
    std::string message((std::istreambuf_iterator<char>(errStream)), std::istreambuf_iterator<char>());
    // Run builds the message as "wordbook: ", then the path, then the line-numbered error.
    EXPECT_EQ(message, "wordbook: " + source + ": line 3: expected a word, one TAB and a meaning\n");
}

}  // namespace
}  // namespace wordbook
