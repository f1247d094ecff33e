/*
 * Tests the word battle's word reading and wave making. ReadUnitWords runs on books that the
 * fixture enciphers, or that are built line by line with cipher::EncodeWordLine. WordWavePath's
 * file names, WaveNeedsMaking's size rule on files in a ScratchFolder, and MakeWordWaveFiles with
 * a recording speak callback are also checked. WordsOf reduces a result to its words so the lists
 * compare with ElementsAre.
 */
#include "game/world/director/battle_words.h"

#include "game/world/director/tests/director_fixture.h"

namespace world {
namespace {

std::vector<std::string> WordsOf(const BattleWordList& list) {
    std::vector<std::string> words;
    for (const BattleWord& e : list) words.push_back(e.Word);
    return words;
}

// Words 21 to 40 of a 100-word book give 20 entries. The first and last entries match the unit's
// ends, each carries its meaning, and every entry has Assigned and Target at 0.
TEST(ReadUnitWords, KeepsTheUnitsWordsInBookOrderWithMeaningsAndFreshMarks) {
    text::LineReader book(EncipheredBook(NumberedWords(100)));
    const UnitWords unit = ReadUnitWords(book, 21, 40, 100);
    ASSERT_EQ(unit.words.size(), 20u);
    EXPECT_EQ(unit.words.front().Word, "word21");
    EXPECT_EQ(unit.words.front().Meaning, "词21");
    EXPECT_EQ(unit.words.back().Word, "word40");
    for (const BattleWord& e : unit.words) {
        EXPECT_EQ(e.Assigned, 0);
        EXPECT_EQ(e.Target, 0);
    }
    EXPECT_EQ(unit.leftOut, 0);
}

// Three limits cut the unit. A book count of 28 cuts words 26 to 35 down to three. A book of only
// 12 word pairs, read with a count of 50, gives words 11 and 12. A unit that starts past a 12-word
// book is empty.
TEST(ReadUnitWords, StopsAtTheBooksLastWordOrAtTheEndOfItsLines) {
    text::LineReader past(EncipheredBook(NumberedWords(30)));
    EXPECT_THAT(WordsOf(ReadUnitWords(past, 26, 35, 28).words),
                ::testing::ElementsAre("word26", "word27", "word28"))
        << "the book's word count ends the unit";
    text::LineReader shortBook(EncipheredBook(NumberedWords(12)));
    EXPECT_EQ(ReadUnitWords(shortBook, 11, 20, 50).words.size(), 2u) << "a book shorter than its count";
    text::LineReader beyond(EncipheredBook(NumberedWords(12)));
    EXPECT_TRUE(ReadUnitWords(beyond, 21, 30, 12).words.empty());
}

// The second pair's word line cannot be deciphered, the third pair's meaning line cannot, and the
// fourth pair's word line is empty. These three are counted in leftOut. Each still takes its two
// lines, so epsilon is read as word 5 and kept.
TEST(ReadUnitWords, LeavesOutAWordThatCannotBeDecipheredOrIsEmpty) {
    std::string text = EncipheredBook({{"alpha", "甲"}});
    text += "12,abc,7\r\n" + cipher::EncodeWordLine("乙", cipher::kWordBookKey).text + "\r\n";
    text += cipher::EncodeWordLine("gamma", cipher::kWordBookKey).text + "\r\n" + "300\r\n";
    text += "\r\n" + cipher::EncodeWordLine("丁", cipher::kWordBookKey).text + "\r\n";
    text += EncipheredBook({{"epsilon", "戊"}});
    text::LineReader book(text);
    const UnitWords unit = ReadUnitWords(book, 1, 5, 5);
    EXPECT_THAT(WordsOf(unit.words), ::testing::ElementsAre("alpha", "epsilon"));
    EXPECT_EQ(unit.leftOut, 3);
}

// A word line or a meaning line longer than any word-book line (numbers that would decipher) is
// passed over unread, and its word left out, like one that cannot be deciphered; a line of
// exactly the bound is read.
TEST(ReadUnitWords, LeavesOutAWordWhoseLineIsLongerThanAWordBookLine) {
    // Adds "123," groups, then "1,12", to reach exactly kMostWordLineBytes, as the ASSERT
    // confirms. One more digit makes the over-long line. An over-long word line (the pair with 乙)
    // and an over-long meaning line (gamma) are both left out, while delta, with a meaning line at
    // the bound, is kept.
    std::string atBound;  // "123,123,...,1,12"
    while (atBound.size() < cipher::kMostWordLineBytes - 4) atBound += "123,";
    atBound += "1,12";
    ASSERT_EQ(atBound.size(), cipher::kMostWordLineBytes);
    const std::string overBound = atBound + "3";
    std::string text = EncipheredBook({{"alpha", "甲"}});
    text += overBound + "\r\n" + cipher::EncodeWordLine("乙", cipher::kWordBookKey).text + "\r\n";
    text += cipher::EncodeWordLine("gamma", cipher::kWordBookKey).text + "\r\n" + overBound + "\r\n";
    text += cipher::EncodeWordLine("delta", cipher::kWordBookKey).text + "\r\n" + atBound + "\r\n";
    text::LineReader book(text);
    const UnitWords unit = ReadUnitWords(book, 1, 4, 4);
    EXPECT_THAT(WordsOf(unit.words), ::testing::ElementsAre("alpha", "delta"));
    EXPECT_EQ(unit.leftOut, 2);
}

// The word is trimmed, and ".wav" is appended after the folder. Slashes and backslashes become
// underscores. Empty, blank, "." and ".." name no file, and a trailing dot stays, giving
// "e.g..wav".
TEST(WordWavePath, TheTrimmedWordNamesTheFileUnlessItCannot) {
    struct Case {
        const char* word;
        const char* path;
    } cases[] = {
        {"apple", "f/apple.wav"},
        {" ice cream ", "f/ice cream.wav"},
        {"o'clock", "f/o'clock.wav"},
        {"", ""},
        {"   ", ""},
        {".", ""},
        {"..", ""},
        {"and/or", "f/and_or.wav"},
        {"in/on time", "f/in_on time.wav"},
        {"a\\b", "f/a_b.wav"},
        {"e.g.", "f/e.g..wav"},
    };
    for (const Case& c : cases) EXPECT_EQ(WordWavePath("f/", c.word), c.path) << "[" << c.word << "]";
}

// 2048 bytes counts as too short, while 2049 is kept.
TEST(WaveNeedsMaking, AMissingFileOrOneOf2048BytesOrLessIsMadeAgain) {
    ScratchFolder folder;
    folder.Write("small.wav", std::string(2048, 'x'));
    folder.Write("full.wav", std::string(2049, 'x'));
    EXPECT_TRUE(WaveNeedsMaking(folder.path + "missing.wav"));
    EXPECT_TRUE(WaveNeedsMaking(folder.path + "small.wav"));
    EXPECT_FALSE(WaveNeedsMaking(folder.path + "full.wav"));
}

// A word named twice in the unit is made once, whether taken from the trainer or spoken; a word
// that names no file makes nothing.
TEST(MakeWordWaveFiles, AWordNamedTwiceIsMadeOnce) {
    // Only the trainer holds "taken", and " taken " trims to the same file, so one file is reused.
    // "said" is spoken once, and the callback writes a file of more than 2048 bytes in its place.
    // ".." names no file. No progress callback is given.
    ScratchFolder folder;
    folder.Write("emale/taken.wav", std::string(4000, 'm'));
    BattleWordList words(5);
    words[0].Word = "taken";
    words[1].Word = "said";
    words[2].Word = " taken ";
    words[3].Word = "said";
    words[4].Word = "..";
    std::vector<std::string> spoken;
    const WaveMaking made = MakeWordWaveFiles(
        words, folder.path, folder.path + "emale/",
        [&](const std::string& word, const std::string& file) {
            spoken.push_back(word + ">" + file);
            folder.Write("said.wav", std::string(3000, 's'));
        },
        nullptr);
    EXPECT_THAT(spoken, ::testing::ElementsAre("said>" + folder.path + "said.wav"));
    EXPECT_EQ(made.reused, 1);
    EXPECT_EQ(made.spoken, 1);
}

}  // namespace
}  // namespace world
