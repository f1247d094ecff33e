// The shipped sample data: data/book.txt lists the books, each data/word/book<N>.txt holds
// exactly its source list from data-src/books, and the words are ones a learner can type.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/basic/vb.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/test_paths.h"
#include "platform/text/line_reader.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
    return fs::path(testpaths::SourceDir());
}

using platform_testing::ReadBytes;

// Runs the built tool's decode command through a shell pipe and returns everything it prints. The
// paths are quoted so that blanks in them survive the shell. If the pipe cannot be opened, the
// result is empty. A non-zero exit status is recorded as a failure, but the output is still
// returned for comparison.
std::string RunDecode(const fs::path& book) {
    std::string command = std::string("\"") + WORDBOOK_EXE + "\" decode \"" + book.string() + "\"";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

struct Book {
    int number;
    std::string name;
    int wordCount;
};

// book.txt starts with a count line, followed by three lines per book: its number, its name and
// its word count. A missing line is recorded as a failure but still adds a book. Any line after
// the announced books also fails.
std::vector<Book> ReadBookList(const fs::path& file) {
    auto reader = text::LineReader::FromFile(file.string());
    EXPECT_TRUE(reader) << file;
    std::vector<Book> books;
    if (!reader)
        return books;
    std::string line;
    reader->ReadLine(line);
    int64_t count = vb::ValInt(line);
    for (int64_t i = 0; i < count; ++i) {
        Book book;
        std::string number, name, words;
        EXPECT_TRUE(reader->ReadLine(number) && reader->ReadLine(name) && reader->ReadLine(words));
        books.push_back({static_cast<int>(vb::ValInt(number)), name, static_cast<int>(vb::ValInt(words))});
    }
    EXPECT_FALSE(reader->ReadLine(line)) << "book.txt holds more lines than it announces";
    return books;
}

// Accepts only ASCII letters, blank, hyphen, question mark, full stop, slash and apostrophe.
// Digits and any byte of a multibyte UTF-8 character are rejected. An empty word passes.
bool IsTypable(const std::string& word) {
    for (char c : word) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && std::string(" -?./'").find(c) == std::string::npos)
            return false;
    }
    return true;
}

TEST(SampleBooksTest, EveryShippedBookDecodesToItsSource) {
    fs::path root = SourceDir();
    std::string list = ReadBytes(root / "data" / "book.txt");
    ASSERT_FALSE(list.empty());
    // The loop below only checks line ends that exist, so this check makes sure the last line also
    // ends in CR LF.
    EXPECT_EQ(list.substr(list.size() - 2), "\r\n");
    for (size_t pos = list.find('\n'); pos != std::string::npos; pos = list.find('\n', pos + 1)) {
        EXPECT_EQ(list[pos - 1], '\r') << "book.txt lines end in CR LF";
    }

    std::vector<Book> books = ReadBookList(root / "data" / "book.txt");
    ASSERT_GE(books.size(), 3u);
    std::set<std::string> distinctWords;
    bool hasLargeBook = false;
    bool hasTwelveWordBook = false;
    for (const Book& book : books) {
        SCOPED_TRACE(book.name);
        std::string n = std::to_string(book.number);
        // The source list and the shipped book are paired by the book number read from book.txt.
        fs::path source = root / "data-src" / "books" / ("book" + n + ".tsv");
        fs::path shipped = root / "data" / "word" / ("book" + n + ".txt");
        std::string expected;
        int words = 0;
        std::ifstream in(source);
        ASSERT_TRUE(in) << source;
        for (std::string line; std::getline(in, line);) {
            size_t tab = line.find('\t');
            ASSERT_NE(tab, std::string::npos) << line;
            std::string word = line.substr(0, tab);
            EXPECT_TRUE(IsTypable(word)) << "a learner cannot type \"" << word << "\"";
            // The set spans all books, so a word that repeats in another book fails as well.
            EXPECT_TRUE(distinctWords.insert(word).second) << "\"" << word << "\" appears twice";
            // This is the decoded form: the word and the meaning, each on its own LF-ended line.
            expected += word + "\n" + line.substr(tab + 1) + "\n";
            ++words;
        }
        EXPECT_EQ(book.wordCount, words);
        EXPECT_FALSE(book.name.empty());
        EXPECT_EQ(RunDecode(shipped), expected);
        // The samples must include at least one book of 800 or more words and one of exactly 12
        // words.
        hasLargeBook = hasLargeBook || words >= 800;
        hasTwelveWordBook = hasTwelveWordBook || words == 12;
    }
    EXPECT_GE(distinctWords.size(), 1200u);
    EXPECT_TRUE(hasLargeBook);
    EXPECT_TRUE(hasTwelveWordBook);
}

}  // namespace
