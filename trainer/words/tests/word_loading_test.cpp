#include "trainer/words/word_loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cipher/word_line.h"
#include "platform/messages/testing/fake_messages.h"
#include "platform/testing/unprivileged.h"
#include "trainer/core/file_bounds.h"
#include "trainer/core/testing/fake_voice.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/words/testing/recording_progress.h"
#include "trainer/words/tests/book_fixture.h"
#include "trainer/words/wave_cache.h"

using namespace trainer;
using trainer::testing::FakeVoice;
using trainer::testing::RecordingProgress;
using trainer::testing::TempFolder;

namespace {

class WordLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        State().MarkFolder = home.Path() + "Mark";
        voice.renderedSize = 0;  // no files: keeps the tests about words
    }
    void TearDown() override { ResetState(); }
    void Book(int number, int words) {
        home.Write("word/book" + std::to_string(number) + ".txt", EncipheredBook(NumberedWords(words)));
    }
    std::vector<std::string> Words() const {
        std::vector<std::string> out;
        for (const auto& e : State().ReadingWords) out.push_back(e.Word);
        return out;
    }
    bool Load(int book, int bookWords, int perUnit, int unit) {
        State().BookWordCount = bookWords;
        return LoadUnitWords(State(), *messages, {book, perUnit, unit}, &voice, progress);
    }

    TempFolder home{TempFolder::AsProgramFolder::Yes};
    FakeVoice voice;
    WaveProgressMaker progress;  // none unless a test shows one
    messages::testing::ScopedFakeMessages fakeMessages;
    messages::testing::FakeMessages* messages = &*fakeMessages;
};

}  // namespace

TEST_F(WordLoadingTest, UnitsInTheMiddleAndAtTheEndOfABook) {
    Book(1, 1000);
    ASSERT_TRUE(Load(1, 1000, 100, 5));
    ASSERT_EQ(State().ReadingWords.size(), 100u);
    EXPECT_EQ(State().ReadingWords.front().Word, "w501");
    EXPECT_EQ(State().ReadingWords.front().Meaning, "义501");
    EXPECT_EQ(State().ReadingWords.back().Word, "w600");
    EXPECT_EQ(State().UnitFirstWord, 501);
    EXPECT_EQ(State().UnitLastWord, 600);

    ASSERT_TRUE(Load(1, 1000, 100, 9));
    EXPECT_EQ(State().ReadingWords.size(), 100u);
    EXPECT_EQ(State().ReadingWords.back().Word, "w1000");
    EXPECT_TRUE(messages->Shown().empty());
}

TEST_F(WordLoadingTest, LastUnitShorterThanTheUnitSize) {
    Book(2, 101);
    ASSERT_TRUE(Load(2, 101, 100, 1));
    EXPECT_EQ(Words(), std::vector<std::string>{"w101"});
    ASSERT_TRUE(Load(2, 101, 10, 0));
    EXPECT_EQ(State().ReadingWords.size(), 10u);  // a smaller unit after a larger one
}

TEST_F(WordLoadingTest, MarksComeFromTheBooksMarksFile) {
    Book(3, 200);
    home.Write("Mark/3.bak", "[mark]\r\n101=1\r\n102=0\r\n104=-1\r\n105=2.6\r\n");
    ASSERT_TRUE(Load(3, 200, 100, 1));
    const auto& w = State().ReadingWords;
    EXPECT_EQ(w[0].Marked, -1);  // 1
    EXPECT_EQ(w[1].Marked, 0);   // 0
    EXPECT_EQ(w[2].Marked, 0);   // absent
    EXPECT_EQ(w[3].Marked, 0);   // -1 reads as absent
    EXPECT_EQ(w[4].Marked, -1);  // non-zero
    Book(4, 200);
    ASSERT_TRUE(Load(4, 200, 100, 1));  // another book without a marks file: nothing marked
    for (const auto& e : State().ReadingWords) EXPECT_EQ(e.Marked, 0);
}

TEST_F(WordLoadingTest, MarksReadTheFileAsItsProfileReaderDoes) {
    // Word 1 .. 12 of the unit, each value as the file holds it and whether it marks the word.
    struct Case {
        const char* line;  // the key's line, or "" for none
        bool marked;
    };
    const Case cases[] = {
        {"1= 7 ", true}, {"2=+1", true},   {"3=x", false},  {"4=1x", true},
        {"5=-2", true},  {"6=", false},    {"7=00", false}, {"8=-1.5", false},
        {"", false},     {"10 = 1", true}, {"11=0", false}, {"12=99999999999", true},
    };
    std::string file = "; marks\r\n[other]\r\n1=0\r\n[MARK]\r\n";
    for (const Case& c : cases)
        if (*c.line)
            file += std::string(c.line) + "\r\n";
    // Only the first section and the first line of a key count.
    file += "1=0\r\n3=1\r\n[mark]\r\n6=1\r\n";
    Book(5, 12);
    home.Write("Mark/5.bak", file);
    ASSERT_TRUE(Load(5, 12, 12, 0));
    ASSERT_EQ(State().ReadingWords.size(), 12u);
    for (size_t k = 0; k < 12; ++k)
        EXPECT_EQ(State().ReadingWords[k].Marked, cases[k].marked ? -1 : 0) << "word " << k + 1;
}

TEST_F(WordLoadingTest, ARangeBeyondTheBookLeavesNoStaleWords) {
    Book(1, 30);
    Book(2, 12);
    ASSERT_TRUE(Load(1, 30, 10, 2));
    ASSERT_EQ(State().ReadingWords.size(), 10u);
    ASSERT_TRUE(Load(2, 12, 10, 2));  // words 21-30 of a 12-word book
    EXPECT_TRUE(State().ReadingWords.empty());
}

TEST_F(WordLoadingTest, BrokenBooksKeepWhatWasReadAndSayWhichLine) {
    Book(1, 30);
    ASSERT_TRUE(Load(1, 30, 10, 0));
    EXPECT_FALSE(Load(7, 30, 10, 0));  // no such book
    EXPECT_TRUE(State().ReadingWords.empty());
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_NE(messages->Shown()[0].find("book7.txt"), std::string::npos);

    Book(5, 15);  // shorter than its count
    EXPECT_FALSE(Load(5, 30, 10, 1));
    EXPECT_EQ(State().ReadingWords.size(), 5u);
    EXPECT_EQ(messages->Shown().size(), 2u);

    auto words = NumberedWords(6);
    std::string text = EncipheredBook(words);
    size_t line4 = 0;
    for (int i = 0; i < 3; ++i) line4 = text.find("\r\n", line4) + 2;
    text.insert(line4, "x,");  // the meaning of word 2 no longer deciphers
    home.Write("word/book6.txt", text);
    EXPECT_FALSE(Load(6, 6, 5, 0));
    EXPECT_EQ(Words(), std::vector<std::string>{"w1"});
    ASSERT_EQ(messages->Shown().size(), 3u);
    EXPECT_NE(messages->Shown()[2].find("第 4 行"), std::string::npos) << messages->Shown()[2];
}

// A line longer than any word-book line (here numbers that decipher, 300 KB of them) is not read:
// in the unit it stops the load as a line that cannot be read, named by its number; before the
// unit it is passed over like every line there. A line of exactly the bound is still read.
TEST_F(WordLoadingTest, ALineLongerThanAWordBookLineIsNotRead) {
    std::string longLine;
    while (longLine.size() < 300000) longLine += "123,";
    longLine += "123";
    std::string boundLine;  // "123,123,...,1,12"
    while (boundLine.size() < cipher::kMostWordLineBytes - 4) boundLine += "123,";
    boundLine += "1,12";
    ASSERT_EQ(boundLine.size(), cipher::kMostWordLineBytes);
    const auto withLine = [](int lineNumber, const std::string& line) {
        std::string book = EncipheredBook(NumberedWords(12));
        size_t from = 0;
        for (int i = 1; i < lineNumber; ++i) from = book.find("\r\n", from) + 2;
        return book.replace(from, book.find("\r\n", from) - from, line);
    };
    const std::string tooLong = "行无法读取（行太长，超过 256 KB）";
    struct Case {
        int line;  // the line replaced
        const std::string* by;
        int unit;  // of 10 words
        bool loaded;
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {1, &longLine, 0, false, {}, "第 1 " + tooLong},
        {4, &longLine, 0, false, {"w1"}, "第 4 " + tooLong},
        {1, &longLine, 1, true, {"w11", "w12"}, ""},
        {21, &longLine, 0, true, {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"}, ""},
        {2, &boundLine, 0, true, {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " unit " + std::to_string(c.unit));
        home.Write("word/book1.txt", withLine(c.line, *c.by));
        messages->Clear();
        EXPECT_EQ(Load(1, 12, 10, c.unit), c.loaded);
        EXPECT_EQ(Words(), c.words);
        if (c.message.empty()) {
            EXPECT_TRUE(messages->Shown().empty()) << ::testing::PrintToString(messages->Shown());
        } else {
            EXPECT_EQ(messages->Shown(),
                      std::vector<std::string>{"词书 " + WordBookPath(1) + " " + c.message});
        }
    }
}

// Word books read line by line whatever ends their lines: a lone CR (old Mac files), LF or CR LF,
// in GBK or in UTF-16.
TEST_F(WordLoadingTest, WordBooksReadWhateverEndsTheirLines) {
    const auto utf16 = [](const std::string& ascii) {
        std::string out;
        for (char c : ascii) out += std::string{c, '\0'};
        return out;
    };
    const auto withEnds = [](const std::string& end) {
        std::string book = EncipheredBook(NumberedWords(12));
        for (size_t at = 0; (at = book.find("\r\n", at)) != std::string::npos; at += end.size())
            book.replace(at, 2, end);
        return book;
    };
    const std::string books[] = {withEnds("\r"), withEnds("\n"), utf16(withEnds("\r")),
                                 utf16(withEnds("\r\n")),
                                 withEnds("\r").substr(0, withEnds("\r").size() - 1)};
    for (size_t i = 0; i < std::size(books); ++i) {
        SCOPED_TRACE("book " + std::to_string(i));
        home.Write("word/book1.txt", books[i]);
        messages->Clear();
        EXPECT_TRUE(Load(1, 12, 10, 1));
        ASSERT_EQ(Words(), (std::vector<std::string>{"w11", "w12"}));
        EXPECT_EQ(State().ReadingWords.back().Meaning, "义12");
        EXPECT_TRUE(messages->Shown().empty()) << ::testing::PrintToString(messages->Shown());
    }
}

// A word book saved by an editor as "Unicode" (UTF-16 little-endian with its byte-order mark), or
// in UTF-16 of either byte order with or without the mark, or as UTF-8 with its mark, reads as the
// ANSI book it was made from (its enciphered lines are ASCII, the same bytes in GBK and in UTF-8): the unit
// keeps its first word and no line is called undecipherable.
TEST_F(WordLoadingTest, AWordBookInUtf16ReadsWithOrWithoutItsByteOrderMark) {
    const std::string ansi = EncipheredBook(NumberedWords(12));
    const auto utf16 = [&](const std::string& mark, bool bigEndian) {
        std::string out = mark;
        for (char c : ansi) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    const std::pair<const char*, std::string> books[] = {
        {"ANSI", ansi},
        {"UTF-16 LE with its mark", utf16("\xFF\xFE", false)},
        {"UTF-16 BE with its mark", utf16("\xFE\xFF", true)},
        {"UTF-16 LE", utf16("", false)},
        {"UTF-16 BE", utf16("", true)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + ansi},
    };
    for (const auto& [name, bytes] : books) {
        SCOPED_TRACE(name);
        home.Write("word/book1.txt", bytes);
        messages->Clear();
        EXPECT_TRUE(Load(1, 12, 10, 0));
        EXPECT_EQ(Words(),
                  (std::vector<std::string>{"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"}));
        ASSERT_FALSE(State().ReadingWords.empty());
        EXPECT_EQ(State().ReadingWords.front().Meaning, "义1");
        EXPECT_TRUE(messages->Shown().empty()) << ::testing::PrintToString(messages->Shown());
        EXPECT_TRUE(Load(1, 12, 10, 1));
        EXPECT_EQ(Words(), (std::vector<std::string>{"w11", "w12"}));
    }
}

// A word book or a marks file past its bound is not read: the learner is told it cannot be read.
TEST_F(WordLoadingTest, FilesPastTheirBoundsAreRefusedUnread) {
    home.WriteSized("word/book1.txt", EncipheredBook(NumberedWords(20)), cipher::kMostWordBookBytes + 1);
    EXPECT_FALSE(Load(1, 20, 10, 0));
    EXPECT_TRUE(State().ReadingWords.empty());
    EXPECT_EQ(messages->Shown(),
              std::vector<std::string>{"无法读取词书文件 " + WordBookPath(1) + "（文件太大，超过 1024 MB）"});

    messages->Clear();
    Book(1, 20);
    std::string blankLines = "[mark]\r\n1=1\r\n";
    blankLines.resize(kMostMarksBytes + 2, '\n');
    for (size_t i = 14; i < blankLines.size(); i += 2) blankLines[i] = '\r';
    home.Write("Mark/1.bak", blankLines);
    EXPECT_TRUE(Load(1, 20, 10, 0));
    ASSERT_EQ(State().ReadingWords.size(), 10u);
    EXPECT_EQ(State().ReadingWords[0].Marked, 0);
    const std::string marks = MarksFilePath(State(), 1);
    EXPECT_EQ(messages->Shown(), std::vector<std::string>{"无法读取标记文件 " + marks +
                                                          "（文件太大，超过 16 MB），单词的标记没有调入"});
}

// A book whose reading fails is told as a book that cannot be read, not as a book of fewer words.
// (Reading this process's memory from its start fails: nothing is mapped there.)
TEST_F(WordLoadingTest, AReadThatFailsIsToldAsSuch) {
    std::filesystem::create_directories(home.Path() + "word");
    std::filesystem::create_symlink("/proc/self/mem", WordBookPath(1));
    EXPECT_FALSE(Load(1, 20, 10, 0));
    EXPECT_TRUE(State().ReadingWords.empty());
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].rfind("无法读取词书文件 " + WordBookPath(1) + "（", 0), 0u)
        << messages->Shown()[0];
}

TEST_F(WordLoadingTest, AFileWhereTheEnglishFolderShouldBeStopsTheLoad) {
    Book(1, 20);
    ASSERT_TRUE(Load(1, 20, 10, 0));
    std::filesystem::remove_all(home.File("english"));
    home.Write("english", "not a folder");
    EXPECT_FALSE(Load(1, 20, 10, 1));
    EXPECT_EQ(State().ReadingWords.front().Word, "w1");  // the old list stays
    EXPECT_EQ(messages->Beeps(), 1);
    EXPECT_EQ(messages->Shown().size(), 1u);
}

TEST_F(WordLoadingTest, MakesTheThreeVoicesFilesAndPointsAtThem) {
    Book(1, 3);
    voice.renderedSize = 3000;
    State().MaleVoiceIndex = 2;
    State().FemaleVoiceIndex = 3;
    State().ChineseVoiceIndex = -1;
    State().AgentCharacters = {{"Merlin", "", -1}};
    State().BookWordCount = 3;
    CmdOk_Click(State(), *messages, {1, 5, 0}, &voice);
    ASSERT_EQ(voice.rendered.size(), 9u);
    EXPECT_EQ(voice.rendered[0].voice, 2);
    EXPECT_EQ(voice.rendered[3].voice, 3);
    EXPECT_EQ(voice.rendered[6].voice, 0);  // no Chinese voice: the first one
    EXPECT_EQ(voice.rendered[6].text, "义1");
    EXPECT_EQ(State().ChineseVoiceIndex, 0);
    EXPECT_EQ(State().ReadingWords[0].EnglishWav, home.Path() + "english/emale/w1.wav");
    EXPECT_EQ(State().ReadingWords[0].ChineseWav, home.Path() + "english/cmale/w1.wav");
    EXPECT_EQ(GetFileSizeBytes(State().ReadingWords[2].EnglishWav), 3000);
}

TEST_F(WordLoadingTest, AStoppedMakingKeepsItsFilesAndTheNextLoadMakesTheRest) {
    Book(1, 4);
    voice.renderedSize = 3000;
    State().MaleVoiceIndex = 2;
    State().FemaleVoiceIndex = 3;
    State().ChineseVoiceIndex = 4;
    RecordingProgress::Log log;
    progress = [&log] { return std::make_unique<RecordingProgress>(log); };
    home.Write("english/efemale/w2.wav", std::string(2049, 'x'));  // already good: not counted

    log.stopAfter = 5;
    ASSERT_TRUE(Load(1, 4, 4, 0));
    EXPECT_EQ(log.starts, std::vector<int>{11});
    EXPECT_EQ(log.words, (std::vector<std::string>{"w1", "w2", "w3", "w4", "w1"}));
    EXPECT_EQ(log.finishes, 1);
    ASSERT_EQ(voice.rendered.size(), 5u);  // the male voice's four files and the first female one
    EXPECT_EQ(voice.rendered[4].file, home.Path() + "english/efemale/w1.wav");
    EXPECT_FALSE(std::filesystem::exists(home.File("english/efemale/w3.wav")));
    EXPECT_FALSE(std::filesystem::exists(home.File("english/cmale/w1.wav")));

    // The next load makes what is left, and a load with nothing left shows no progress.
    log = {};
    voice.rendered.clear();
    ASSERT_TRUE(Load(1, 4, 4, 0));
    EXPECT_EQ(log.starts, std::vector<int>{6});
    EXPECT_EQ(log.words, (std::vector<std::string>{"w3", "w4", "w1", "w2", "w3", "w4"}));
    EXPECT_EQ(voice.rendered.size(), 6u);
    EXPECT_EQ(voice.rendered.back().voice, 4);
    log = {};
    ASSERT_TRUE(Load(1, 4, 4, 0));
    EXPECT_TRUE(log.starts.empty());
    EXPECT_EQ(log.finishes, 0);
}

TEST_F(WordLoadingTest, EachFileIsMadeWithItsPassesVoiceEvenWhenTheVoiceChangedBetweenFiles) {
    Book(1, 3);
    voice.renderedSize = 3000;
    State().MaleVoiceIndex = 2;
    State().FemaleVoiceIndex = 3;
    State().ChineseVoiceIndex = 4;
    // Between two files the progress lets the application's events run; the reading timer among
    // them chooses a voice of its own.
    RecordingProgress::Log log;
    log.onNext = [this] { voice.SelectVoice(1); };
    progress = [&log] { return std::make_unique<RecordingProgress>(log); };
    ASSERT_TRUE(Load(1, 3, 3, 0));
    ASSERT_EQ(voice.rendered.size(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(voice.rendered[i].voice, 2 + static_cast<int>(i / 3)) << i;
}

// Words that can have no wave file, a word too long for a file name or one naming none, are told
// to the learner once a load, in one message that names them; the rest get their files.
TEST_F(WordLoadingTest, WordsThatCanHaveNoSoundAreToldOnce) {
    voice.renderedSize = 3000;
    const std::string longWord = "pneumono" + std::string(292, 'x');
    home.Write("word/book1.txt",
               EncipheredBook({{"apple", "苹果"}, {longWord, "长词"}, {"..", "点"}, {"pear", "梨"}}));
    ASSERT_TRUE(Load(1, 4, 4, 0));
    EXPECT_EQ(voice.rendered.size(), 6u);  // apple and pear in three voices
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0], WordsWithoutSound({longWord, ".."}));
    EXPECT_EQ(messages->Shown()[0],
              "单词 pneumonoxxxxxxxxxxxx…、“..” "
              "不能用作文件名（过长或为空），声音文件无法生成，这些单词将没有读音。");
    // Many such words: the first five are named, and how many there are.
    std::vector<std::string> many;
    for (int i = 1; i <= 7; ++i) many.push_back(std::string(300, static_cast<char>('a' + i)));
    EXPECT_NE(WordsWithoutSound(many).find("等 7 个单词"), std::string::npos);
    // The next load of a unit without them says nothing.
    messages->Clear();
    Book(2, 4);
    ASSERT_TRUE(Load(2, 4, 4, 0));
    EXPECT_TRUE(messages->Shown().empty());
}

// A read-only program folder (run as an ordinary user, since the superuser writes anywhere): the
// words are still loaded, nothing is rendered, and the learner is told once which folders take no
// files. A unit whose files are all there is loaded without a word.
TEST_F(WordLoadingTest, AReadOnlyProgramFolderShowsTheWordsAndTellsOnce) {
    Book(1, 20);
    voice.renderedSize = 3000;
    State().BookWordCount = 20;
    ASSERT_TRUE(Load(1, 20, 10, 0));  // unit 1 gets its files
    ASSERT_EQ(voice.rendered.size(), 30u);
    voice.rendered.clear();
    for (const char* folder : {"english/emale", "english/efemale", "english/cmale", "english", ""})
        ASSERT_EQ(::chmod(home.File(folder).c_str(), 0555), 0) << folder;

    const auto result = platform_testing::RunUnprivileged({home.Path()}, [&]() -> std::string {
        if (!Load(1, 20, 10, 1))
            return "the unit did not load";
        if (Words().size() != 10u || Words().front() != "w11")
            return "the words of the unit are not shown";
        if (!voice.rendered.empty())
            return "files were rendered into a read-only folder";
        const std::vector<std::string> told = {
            WavesNotMade({State().MaleWavFolder, State().FemaleWavFolder, State().ChineseWavFolder})};
        if (messages->Shown() != told)
            return "the learner was not told once: " + std::to_string(messages->Shown().size()) + " boxes";
        if (told[0].find(home.Path() + "english/emale/") == std::string::npos)
            return "the message does not name the folder";
        messages->Clear();
        if (!Load(1, 20, 10, 0) || !messages->Shown().empty() || !voice.rendered.empty())
            return "a unit with all its files was not loaded quietly";
        return {};
    });
    for (const char* folder : {"english/emale", "english/efemale", "english/cmale", "english", ""})
        ::chmod(home.File(folder).c_str(), 0755);
    if (!result)
        GTEST_SKIP() << "cannot drop to an ordinary user here";
    EXPECT_EQ(*result, "");
}

// A read-only program folder that never had its wave folders: they cannot be made, yet the words
// are loaded and the learner is told once, with the folders' paths.
TEST_F(WordLoadingTest, AReadOnlyProgramFolderWithoutWaveFoldersStillLoadsTheWords) {
    Book(1, 20);
    voice.renderedSize = 3000;
    ASSERT_EQ(::chmod(home.Path().c_str(), 0555), 0);
    const auto result = platform_testing::RunUnprivileged({home.Path()}, [&]() -> std::string {
        if (!Load(1, 20, 10, 1))
            return "the unit did not load";
        if (Words().size() != 10u || Words().front() != "w11")
            return "the words of the unit are not shown";
        const std::vector<std::string> told = {
            WavesNotMade({State().MaleWavFolder, State().FemaleWavFolder, State().ChineseWavFolder})};
        if (messages->Shown() != told || messages->Beeps() != 0)
            return "the learner was not told once: " + std::to_string(messages->Shown().size()) + " boxes";
        if (!voice.rendered.empty())
            return "files were rendered into a folder that is not there";
        return {};
    });
    ::chmod(home.Path().c_str(), 0755);
    if (!result)
        GTEST_SKIP() << "cannot drop to an ordinary user here";
    EXPECT_EQ(*result, "");
    EXPECT_FALSE(home.Exists("english"));
}
