/*
 * Tests BookSelection against the shared trainer State and a fake message service. The areas
 * covered are reading book.txt (a count line, then a number, a name and a word count for each
 * book), cutting announced word counts down to what each word book holds, and splitting a book
 * into unit sizes and numbered units. Fixture tests start from a reset State and write their files
 * into a temporary folder. They drive the model through LoadBookList, SetBooks, the Select calls
 * and ApplyUnitRange, then check the State fields and the messages shown. Unit rows are the
 * formations whose threshold is strictly below the book's word count.
 */
#include "trainer/books/book_list.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <iterator>
#include <map>
#include <utility>

#include "cipher/word_line.h"
#include "platform/messages/testing/fake_messages.h"
#include "platform/testing/fifo.h"
#include "trainer/core/file_bounds.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"

namespace {

using messages::testing::FakeMessages;
using messages::testing::ScopedFakeMessages;
using trainer::BookEntry;
using trainer::BookSelection;
using trainer::SelectionList;
using trainer::State;
using trainer::testing::TempFolder;

// Builds the expected unit-row captions for numbers from through to, inclusive; an empty list when
// from is greater than to.
std::vector<std::string> Names(const std::string& suffix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("第" + std::to_string(i) + suffix);
    return out;
}

// Fixture whose model writes into the process-wide State, so it is reset before and after each
// test to keep tests independent.
class Books : public ::testing::Test {
protected:
    void SetUp() override { trainer::ResetState(); }
    void TearDown() override { trainer::ResetState(); }
    ScopedFakeMessages messages_;
    TempFolder dir_;
    // Declared after messages_ so the fake message service is already built when the model takes a
    // reference to it.
    BookSelection model_{State(), *messages_};
};

// Thresholds must rise in this order, because unit rows are taken as the prefix of formations
// whose threshold is below a book's word count.
TEST(Formations, TenSizesNamedAfterTankFormations) {
    auto f = trainer::BuildFormations();
    ASSERT_EQ(f.size(), 10u);
    const int sizes[] = {5, 10, 20, 30, 100, 300, 600, 1500, 3000, 8000};
    const char* names[] = {"小队坦克", "中队坦克", "大队坦克", "排坦克", "连坦克",
                           "营坦克",   "团坦克",   "旅坦克",   "师坦克", "集团军坦克"};
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].Threshold, sizes[i]);
        EXPECT_EQ(f[i].Name, names[i]);
    }
}

// With 1000 words, rows run up to the 600 formation, since 1500 is not below 1000. The default row
// is index 4 (100 words a unit), which gives 1000 / 100 = 10 units. Choosing a book again resets
// the team to the first unit, which the second ApplyUnitRange shows as words 1 to 100.
TEST_F(Books, BookTxtOfTwoBooksSelectsTheFirstAndItsDefaults) {
    // GBK: 初级词汇 / 四级词汇
    dir_.Write("book.txt",
               "2\r\n1\r\n\xB3\xF5\xBC\xB6\xB4\xCA\xBB\xE3\r\n1000\r\n7\r\n\xCB\xC4\xBC\xB6\xB4\xCA\xBB\xE3\r"
               "\n2500");
    ASSERT_TRUE(model_.LoadBookList(dir_.File("book.txt")));
    EXPECT_TRUE(messages_->Boxes().empty());
    EXPECT_EQ(model_.Rows(SelectionList::Book), (std::vector<std::string>{"初级词汇", "四级词汇"}));
    EXPECT_EQ(model_.Selected(SelectionList::Book), 0);
    EXPECT_EQ(State().BookWordCount, 1000);
    EXPECT_EQ(model_.Rows(SelectionList::Unit),
              (std::vector<std::string>{"小队坦克", "中队坦克", "大队坦克", "排坦克", "连坦克", "营坦克",
                                        "团坦克"}));
    EXPECT_EQ(model_.Selected(SelectionList::Unit), 4);
    EXPECT_EQ(State().WordsPerUnit, 100);
    EXPECT_EQ(model_.Rows(SelectionList::Team), Names("连坦克", 1, 10));
    EXPECT_EQ(model_.Selected(SelectionList::Team), 0);

    ASSERT_TRUE(model_.SelectTeam(2));
    ASSERT_TRUE(model_.ApplyUnitRange());
    EXPECT_EQ(State().BookNumber, 1);
    EXPECT_EQ(State().UnitIndex, 2);
    // A unit's words run from index × size + 1 to (index + 1) × size; here 2 × 100 + 1 = 201
    // through 300.
    EXPECT_EQ(State().UnitFirstWord, 201);
    EXPECT_EQ(State().UnitLastWord, 300);

    ASSERT_TRUE(model_.SelectBook(1));
    EXPECT_EQ(State().BookWordCount, 2500);
    EXPECT_EQ(model_.Rows(SelectionList::Unit).size(), 8u);  // up to 旅坦克 (1500)
    EXPECT_EQ(model_.Selected(SelectionList::Unit), 4);
    EXPECT_EQ(model_.Rows(SelectionList::Team), Names("连坦克", 1, 25));
    ASSERT_TRUE(model_.ApplyUnitRange());
    // BookNumber is the entry's own number from book.txt (7), not its row in the list (1).
    EXPECT_EQ(State().BookNumber, 7);
    EXPECT_EQ(State().UnitFirstWord, 1);
    EXPECT_EQ(State().UnitLastWord, 100);
}

// Default row is index 4 or the last row, whichever is smaller, and the unit count is rounded up.
// For example, 100 words keep rows 5, 10, 20 and 30 (100 is not below 100), so the default is row
// 3; 30 a unit then gives ceil(100 / 30) = 4 units.
TEST_F(Books, SmallBooksCutIntoUnitsThatCoverEveryWord) {
    struct Case {
        int words;
        int unitRow;  // -1: keep the default
        int expectedSizes, expectedSelected, perUnit, units;
    };
    for (const Case& c : {Case{12, -1, 2, 1, 10, 2}, Case{100, -1, 4, 3, 30, 4}, Case{100, 2, 4, 2, 20, 5},
                          Case{6, -1, 1, 0, 5, 2}, Case{101, -1, 5, 4, 100, 2}}) {
        SCOPED_TRACE(c.words);
        model_.SetBooks({BookEntry{"b", 3, c.words}});
        if (c.unitRow >= 0) {
            ASSERT_TRUE(model_.SelectUnit(c.unitRow));
        }
        EXPECT_EQ(static_cast<int>(model_.Rows(SelectionList::Unit).size()), c.expectedSizes);
        EXPECT_EQ(model_.Selected(SelectionList::Unit), c.expectedSelected);
        EXPECT_EQ(State().WordsPerUnit, c.perUnit);
        const int units = static_cast<int>(model_.Rows(SelectionList::Team).size());
        EXPECT_EQ(units, c.units);
        // The last unit must start inside the book and reach past its end, so no word is left out
        // of every unit.
        ASSERT_TRUE(model_.SelectTeam(units - 1));
        ASSERT_TRUE(model_.ApplyUnitRange());
        EXPECT_LE(State().UnitFirstWord, c.words);  // the last unit starts inside the book
        EXPECT_GE(State().UnitLastWord, c.words);   // and reaches its end
    }
    model_.SetBooks({BookEntry{"b", 3, 12}});
    // Twelve words at 10 a unit make two units, and the second runs from 11 to 20, past the book's
    // end. The return values are not checked here.
    model_.SelectTeam(1);
    model_.ApplyUnitRange();
    EXPECT_EQ(State().UnitFirstWord, 11);
    EXPECT_EQ(State().UnitLastWord, 20);
}

// Five words leave no formation below the count, so both lists empty, both selections become -1
// and the size becomes 0.
TEST_F(Books, BookTooSmallForAnyUnitSizeLeavesNothingLoadable) {
    model_.SetBooks({BookEntry{"big", 1, 1000}, BookEntry{"tiny", 2, 5}});
    ASSERT_TRUE(model_.HasLoadableUnit());
    ASSERT_TRUE(model_.ApplyUnitRange());
    ASSERT_TRUE(model_.SelectBook(1));
    EXPECT_EQ(State().BookWordCount, 5);
    EXPECT_TRUE(model_.Rows(SelectionList::Unit).empty());
    EXPECT_TRUE(model_.Rows(SelectionList::Team).empty());
    EXPECT_EQ(model_.Selected(SelectionList::Unit), -1);
    EXPECT_EQ(model_.Selected(SelectionList::Team), -1);
    EXPECT_EQ(State().WordsPerUnit, 0);
    EXPECT_FALSE(model_.HasLoadableUnit());
    // A refused ApplyUnitRange leaves the State as the last successful call set it: book 1,
    // default unit, first team.
    EXPECT_FALSE(model_.ApplyUnitRange());
    EXPECT_EQ(State().BookNumber, 1);  // still the unit last loaded
    EXPECT_EQ(State().UnitLastWord, 100);
    // Back to a big book everything returns.
    ASSERT_TRUE(model_.SelectBook(0));
    EXPECT_EQ(model_.Rows(SelectionList::Team).size(), 10u);
}

// Each case builds a fresh model on a reset State and a cleared message list, so exactly one info
// prompt belongs to that case. In the short case only one complete record is read: the second
// record lacks its word count and is dropped.
TEST_F(Books, MissingEmptyOrShortBookListIsToldAndNeverCrashes) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file
        size_t books;
        const char* message;
    };
    for (const Case& c :
         {Case{"missing", nullptr, 0, "找不到书目文件 book.txt"}, Case{"empty", "", 0, "没有词书"},
          Case{"zero", "0\r\n", 0, "没有词书"},
          Case{"short", "3\r\n1\r\nA\r\n100\r\n2\r\nB\r\n", 1, "应有 3 本词书，只读到 1 本"}}) {
        SCOPED_TRACE(c.name);
        trainer::ResetState();
        messages_->Clear();
        std::string file = std::string(c.name) + ".txt";
        if (c.bytes)
            dir_.Write(file, c.bytes);
        BookSelection model(State(), *messages_);
        // LoadBookList reports success only when at least one book was read.
        EXPECT_EQ(model.LoadBookList(dir_.File(file)), c.books > 0);
        EXPECT_EQ(model.Books().size(), c.books);
        auto infos = messages_->Prompts(FakeMessages::Kind::ShowInfo);
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_NE(infos[0].find(c.message), std::string::npos) << infos[0];
        EXPECT_EQ(model.HasLoadableUnit(), c.books > 0);
        if (c.books == 0) {
            EXPECT_FALSE(model.ApplyUnitRange());
            EXPECT_EQ(model.Selected(SelectionList::Book), -1);
        }
    }
}

// A word count above one million is refused with a message naming book.txt and the book; a count
// above what the word book holds keeps the words it holds, and the learner is told as of a short
// book.txt. A word book that cannot be read, or is a FIFO, is not judged (and never waited on).
TEST_F(Books, AWordCountTheBookCannotHoldIsRefusedOrCutToItsWords) {
    std::string twentyLines;
    for (int i = 0; i < 20; ++i) twentyLines += "line\r\n";
    // Two lines make one word, so twenty lines hold ten words. The extra unterminated line in
    // book3 is half a word and is not counted.
    dir_.Write("word/book2.txt", twentyLines);          // ten words
    dir_.Write("word/book3.txt", twentyLines + "odd");  // ten words and half of another
    dir_.Write("word/book6.txt", "");
    // A FIFO at a word book's path must not block loading; the load runs inside a check that it
    // returns without waiting on that path.
    ASSERT_TRUE(platform_testing::MakeFifo(dir_.File("word/book7.txt")));
    dir_.Write("book.txt",
               "7\r\n1\r\nHuge\r\n2000000000\r\n2\r\nOverstated\r\n11\r\n3\r\nExact\r\n10\r\n"
               "4\r\nNo file yet\r\n1000000\r\n5\r\nJust over\r\n1000001\r\n6\r\nEmpty\r\n30\r\n"
               "7\r\nPipe\r\n40\r\n");
    bool loaded = false;
    EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn(
        {dir_.File("word/book7.txt")}, [&] { loaded = model_.LoadBookList(dir_.File("book.txt")); }));
    ASSERT_TRUE(loaded);
    std::vector<std::pair<std::string, int>> kept;
    for (const BookEntry& b : model_.Books()) kept.emplace_back(b.Name, b.WordCount);
    // Book 4 has no word file and 1000000 is the largest count accepted, so its count stands. Book
    // 7 is the FIFO, which is not judged. Counts above the bound become 0; counts above the file's
    // words become the words held.
    EXPECT_EQ(kept, (std::vector<std::pair<std::string, int>>{{"Huge", 0},
                                                              {"Overstated", 10},
                                                              {"Exact", 10},
                                                              {"No file yet", 1000000},
                                                              {"Just over", 0},
                                                              {"Empty", 0},
                                                              {"Pipe", 40}}));
    const auto infos = messages_->Prompts(FakeMessages::Kind::ShowInfo);
    // Every refusal and shortening is gathered into a single info prompt rather than one prompt
    // per book.
    ASSERT_EQ(infos.size(), 1u);
    for (const char* text :
         {"词书“Huge”（第 1 号）的单词数 2000000000 超过了它最多能有的 1000000 个，这本词书不能使用。",
          "词书“Just over”（第 5 号）的单词数 1000001 超过了它最多能有的 1000000 个",
          "书目文件 book.txt 中的词书“Overstated”（第 2 号）不完整：应有 11 个单词，只读到 10 个。",
          "词书“Empty”（第 6 号）不完整：应有 30 个单词，只读到 0 个。"})
        EXPECT_NE(infos[0].find(text), std::string::npos) << text << " in " << infos[0];
    // Books whose announced count stands must not be named in the prompt.
    for (const char* text : {"Exact", "No file yet", "Pipe"})
        EXPECT_EQ(infos[0].find(text), std::string::npos) << text << " in " << infos[0];

    // A refused book keeps its row but offers no unit; a shortened one offers the words it holds.
    EXPECT_EQ(model_.Selected(SelectionList::Book), 0);
    EXPECT_EQ(State().BookWordCount, 0);
    EXPECT_FALSE(model_.HasLoadableUnit());
    ASSERT_TRUE(model_.SelectBook(1));
    EXPECT_EQ(State().BookWordCount, 10);
    // The shortened book of 10 words keeps only the 5-word formation, since 10 is not below 10.
    // That gives two units of five, so the second unit ends at word 10.
    EXPECT_EQ(model_.Rows(SelectionList::Team), Names("小队坦克", 1, 2));
    ASSERT_TRUE(model_.SelectTeam(1));
    ASSERT_TRUE(model_.ApplyUnitRange());
    EXPECT_EQ(State().UnitLastWord, 10);
    ASSERT_TRUE(model_.SelectBook(3));
    EXPECT_EQ(State().BookWordCount, 1000000);
}

// A word book's words are its lines, two a word, whatever ends them: CR LF, LF or a lone CR, in
// GBK or in UTF-16, and however the pieces of the file it is read in cut them.
TEST_F(Books, WordBooksAreCountedWhateverEndsTheirLines) {
    // Turns ASCII into little-endian UTF-16 by following each byte with a zero byte.
    const auto utf16 = [](const std::string& ascii) {
        std::string out;
        for (char c : ascii) out += std::string{c, '\0'};
        return out;
    };
    const std::string longLine(65535, 'x');  // its CR is the last byte of the first piece read
    struct Case {
        std::string bytes;
        int32_t words;
    };
    // Every book is announced with 2 words, so each expected count is what the file holds, cut to
    // at most 2. Three lines count as one word, the odd line being dropped.
    const Case cases[] = {
        {"w\rm\rw\rm\r", 2},
        {"w\rm\rw\rm", 2},
        {"w\r\nm\nw\rm\r\n", 2},
        {utf16("w\rm\rw\rm\r"), 2},
        {utf16("w\r\nm\r\nw\r\nm\r\n"), 2},
        {longLine + "\r\nm\r\nw\r\n", 1},
        {longLine + "\r" + std::string(70000, '\0') + "\nm\r\nw\r\n", 1},
        {longLine + "\rm\rw\r", 1},
        {utf16("w\r") + std::string(65536, '\0') + utf16("\nm\rw"), 1},
    };
    // Book i + 1 in the list names word/book(i + 1).txt, so list rows and cases line up by index.
    std::string list = std::to_string(std::size(cases)) + "\r\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        dir_.Write("word/book" + std::to_string(i + 1) + ".txt", cases[i].bytes);
        list += std::to_string(i + 1) + "\r\nBook\r\n2\r\n";
    }
    dir_.Write("book.txt", list);
    model_.LoadBookList(dir_.File("book.txt"));
    ASSERT_EQ(model_.Books().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(model_.Books()[i].WordCount, cases[i].words) << "book " << i + 1;
}

// book.txt with lone CRs for line ends reads line by line as with CR LF.
TEST_F(Books, ABookListWithLoneCrLineEndsReadsAsAnyOther) {
    // Only book 1 has a word file; books 2 and 3 keep their announced 200 and 300. No message of
    // any kind may appear.
    dir_.Write("word/book1.txt", "w\rm\rw\rm\r");
    dir_.Write("book.txt", "3\r1\rA\r2\r2\rB\r200\r3\rC\r300\r");
    ASSERT_TRUE(model_.LoadBookList(dir_.File("book.txt")));
    EXPECT_EQ(model_.Rows(SelectionList::Book), (std::vector<std::string>{"A", "B", "C"}));
    std::vector<int32_t> counts;
    for (const BookEntry& b : model_.Books()) counts.push_back(b.WordCount);
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 200, 300}));
    EXPECT_TRUE(messages_->Shown().empty()) << ::testing::PrintToString(messages_->Shown());
}

// A book.txt past its bound is refused unread and told as unreadable; a word book past the bound
// is not read to count its words (loading it tells the learner).
TEST_F(Books, FilesPastTheirBoundsAreNotRead) {
    // The file is padded past the book-list bound. LoadBookList must fail with the exact too-large
    // text and keep no books.
    dir_.WriteSized("big.txt", "1\r\n1\r\nA\r\n100\r\n", trainer::kMostBookListBytes + 1);
    EXPECT_FALSE(model_.LoadBookList(dir_.File("big.txt")));
    EXPECT_TRUE(model_.Books().empty());
    auto infos = messages_->Prompts(FakeMessages::Kind::ShowInfo);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], "无法读取书目文件 book.txt（文件太大，超过 4 MB），没有可以学习的词书。");

    messages_->Clear();
    // A word book past its bound is not read, so the announced 50 stands and nothing is shown at
    // load time.
    dir_.WriteSized("word/book1.txt", "w\r\nm\r\n", cipher::kMostWordBookBytes + 1);
    dir_.Write("book.txt", "1\r\n1\r\nA\r\n50\r\n");
    ASSERT_TRUE(model_.LoadBookList(dir_.File("book.txt")));
    EXPECT_EQ(model_.Books()[0].WordCount, 50);
    EXPECT_TRUE(messages_->Shown().empty()) << ::testing::PrintToString(messages_->Shown());
}

// However many rows name a word book, its words are counted once: here the operating system
// reports every opening of the two word books.
TEST_F(Books, EachWordBookIsCountedOnceHoweverManyRowsNameIt) {
    // Rows alternate between books 1 and 2, announced as 3 and 4 words, while the files hold 1 and
    // 2 words. Each of the 400 rows gets its file's count, yet each file may be opened only once.
    dir_.Write("word/book1.txt", "w\r\nm\r\n");
    dir_.Write("word/book2.txt", "w\r\nm\r\nw\r\nm\r\n");
    std::string list = "400\r\n";
    for (int i = 0; i < 400; ++i)
        list += std::to_string(1 + i % 2) + "\r\nBook\r\n" + std::to_string(3 + i % 2) + "\r\n";
    dir_.Write("book.txt", list);
    // Non-blocking, so the read loop ends once the queued events are drained instead of waiting
    // for more.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Openings and closings alternate, so the system never folds two openings into one report.
    const int first =
        ::inotify_add_watch(watch, dir_.File("word/book1.txt").c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    const int second =
        ::inotify_add_watch(watch, dir_.File("word/book2.txt").c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    ASSERT_TRUE(model_.LoadBookList(dir_.File("book.txt")));
    std::map<int, int> openings;
    // Aligned for inotify_event so the casts below read properly placed headers.
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->mask & IN_OPEN)
                ++openings[event->wd];
            // Each event is its fixed header followed by len bytes of name, so the next event
            // starts after both.
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // Watch descriptors key the counts; a book never opened reads as 0 from the map's default.
    EXPECT_EQ(openings[first], 1);
    EXPECT_EQ(openings[second], 1);
    EXPECT_EQ(model_.Books().size(), 400u);
    EXPECT_EQ(model_.Books()[1].WordCount, 2);
    EXPECT_EQ(model_.Books()[0].WordCount, 1);  // 3 announced, 1 held
}

// "2.5 books" gives 2 books (half to even) and "4.5" gives number 4. "12.5" gives 12 words, "3.5"
// gives number 4 and "99abc" gives 99. The name line keeps its blanks and commas, and "extra" lies
// past the two declared books.
TEST_F(Books, NumbersAreLeadingValuesRoundedHalfToEvenAndNamesTakenWhole) {
    dir_.Write("book.txt",
               "2.5 books\r\n4.5\r\n  Name, with blanks  \r\n12.5\r\n3.5\r\nx\r\n99abc\r\nextra\r\n");
    ASSERT_TRUE(model_.LoadBookList(dir_.File("book.txt")));
    ASSERT_EQ(model_.Books().size(), 2u);
    EXPECT_EQ(model_.Books()[0].Number, 4);
    EXPECT_EQ(model_.Books()[0].Name, "  Name, with blanks  ");
    EXPECT_EQ(model_.Books()[0].WordCount, 12);
    EXPECT_EQ(model_.Books()[1].Number, 4);
    EXPECT_EQ(model_.Books()[1].WordCount, 99);
}

TEST_F(Books, ProgrammaticSelectionRunsTheHandlersAndReportsChanges) {
    std::vector<std::string> events;
    // Lists are reported by their enum value: Book 0, Unit 1, Team 2.
    model_.OnRowsChanged = [&](SelectionList l) { events.push_back("rows" + std::to_string(int(l))); };
    model_.OnSelectionChanged = [&](SelectionList l, int row) {
        events.push_back("sel" + std::to_string(int(l)) + "=" + std::to_string(row));
    };
    model_.SetBooks({BookEntry{"a", 1, 1000}, BookEntry{"b", 2, 40}});
    events.clear();
    ASSERT_TRUE(model_.SelectBook(1));
    // Choosing the 40-word book notifies book, then unit rows, then team rows, each followed by
    // its selection. Rows 5, 10, 20 and 30 lie below 40, so the default is row 3, and ceil(40 /
    // 30) = 2 units.
    EXPECT_EQ(events, (std::vector<std::string>{"sel0=1", "rows1", "sel1=3", "rows2", "sel2=0"}));
    EXPECT_EQ(model_.Rows(SelectionList::Team), Names("排坦克", 1, 2));
    events.clear();
    ASSERT_TRUE(model_.SelectUnit(0));
    EXPECT_EQ(events, (std::vector<std::string>{"sel1=0", "rows2", "sel2=0"}));
    EXPECT_EQ(model_.Rows(SelectionList::Team).size(), 8u);
    // Index 4 is past four unit rows, 8 is past eight teams and -2 is negative; each is refused
    // and leaves the selection unchanged.
    EXPECT_FALSE(model_.SelectUnit(4));
    EXPECT_FALSE(model_.SelectTeam(8));
    EXPECT_FALSE(model_.SelectBook(-2));
    EXPECT_EQ(model_.Selected(SelectionList::Unit), 0);
}

}  // namespace
