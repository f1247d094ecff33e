/*
 * Drives the word battle through the director fixture. StartBattle loads a unit of words from an
 * enciphered book in the scratch folder, makes or takes their sound waves and starts the word
 * timer. RunWordBattle turns then place enemy tanks that carry the words, SubmitTypedWord answers
 * them, and the reports end the game. Each test either runs the full set-up with a written book,
 * or skips it with SetWords and a learner unit. It then reads the results back from BattleState,
 * the entity list, and what the recording shell and messages collected.
 */
#include "cipher/word_line.h"
#include "game/world/director/battle_reports.h"
#include "game/world/director/battle_words.h"
#include "game/world/director/tests/director_fixture.h"

namespace world {
namespace {

using ::testing::ElementsAre;

class WordBattleTest : public DirectorTest {
protected:
    // Every test here is a word battle unless it changes the level itself, as the level check test
    // does.
    WordBattleTest() { choice.GameLevel = kWordBattleLevel; }

    // A learner's unit so the battle is not lost at once.
    void LearnerUnit() { Make(kDefLaserGun, 1, 12, 12); }

    // Enemy tanks made one turn at a time until `count` carry words.
    void TurnsUntilTanks(int count) {
        // The 200-turn cap keeps a map with no free cell from looping forever, and the assertion
        // reports the shortfall. A tank appears only on a free cell while fewer than two enemies
        // live, so several turns may pass per word.
        for (int turn = 0; turn < 200 && AssignedCount() < count; ++turn) director.RunWordBattle();
        ASSERT_EQ(AssignedCount(), count);
    }
    // An entry counts once it has been given to a tank (Assigned -1), whether or not it was
    // answered since.
    int AssignedCount() const {
        int n = 0;
        for (const auto& e : w.Battle.BattleWords) n += e.Assigned != 0 ? 1 : 0;
        return n;
    }
};

// Unit 21..40 of a 100-word book gives 20 words, word21 first. The 2048-byte word21.wav counts as
// too short and is spoken again, while the 2049-byte word22.wav is kept. So 19 of the 20 are
// spoken: word21, then word23.
TEST_F(WordBattleTest, SetUpLoadsTheUnitMakesMissingWavesAndStartsTheWordTimer) {
    choice.BookNumber = 3;
    choice.BookWordCount = 100;
    choice.UnitFirstWord = 21;
    choice.UnitLastWord = 40;
    scratch.Write("word/book3.txt", EncipheredBook(NumberedWords(100)));
    scratch.Write("english/word21.wav", std::string(2048, 'x'));
    scratch.Write("english/word22.wav", std::string(2049, 'x'));
    shell.now = 5000;
    director.StartBattle(1, 1, 1);

    EXPECT_THAT(shell.cards, ElementsAre("GATE3"));
    // The set-up creates the laser gun, base and heavy tank in that order on a fresh store, so
    // they land in slots 1, 2 and 3.
    EXPECT_EQ(E(1).Def, kDefLaserGun) << "the word shot starts from slot 1";
    EXPECT_EQ(E(2).Def, kDefBase);
    EXPECT_EQ(E(3).Def, kDefHeavyTank);
    ASSERT_EQ(b().BattleWords.size(), 20u);
    EXPECT_EQ(b().BattleWords[0].Word, "word21");
    EXPECT_EQ(b().WordCount, 20);
    EXPECT_EQ(b().TanksToDestroy, 20);
    EXPECT_EQ(b().WordsAnswered, 0);
    EXPECT_EQ(b().EnglishWavFolder, scratch.path + "english/");
    ASSERT_EQ(shell.spoken.size(), 19u) << "every wave but the full one";
    EXPECT_EQ(shell.spoken[0], std::make_pair(std::string("word21"), scratch.path + "english/word21.wav"));
    EXPECT_EQ(shell.spoken[1].first, "word23");
    // The start time is read from the shell clock during set-up, after the waves are made.
    EXPECT_EQ(b().BattleStartTime, 5000);
    EXPECT_EQ(shell.timerStarts, 1);
    EXPECT_EQ(shell.ends, 0);
}

// The trainer's own sound waves of the unit's words are taken over; only what it lacks, or holds
// too short, is spoken, with the progress shown before each word.
TEST_F(WordBattleTest, TheTrainersSoundWavesAreTakenAndOnlyTheRestIsSpokenWithProgress) {
    // Six words cover each case. word1's own wave is kept. word2, word3 and word6 are copied from
    // the trainer's folder. word4 (trainer's copy too short) and word5 (no wave anywhere) are
    // spoken, so the progress counts to 2.
    choice.BookNumber = 1;
    choice.BookWordCount = 6;
    choice.UnitFirstWord = 1;
    choice.UnitLastWord = 6;
    scratch.Write("word/book1.txt", EncipheredBook(NumberedWords(6)));
    shell.trainerFolder = scratch.path + "english/emale/";
    const std::string good(3000, 'm');
    scratch.Write("english/word1.wav", std::string(2049, 'e'));  // the battle's own, sound: kept
    scratch.Write("english/word2.wav", std::string(2048, 'e'));  // too short: the trainer's instead
    for (const char* name : {"word1.wav", "word2.wav", "word3.wav", "word6.wav"})
        scratch.Write(std::string("english/emale/") + name, good);
    scratch.Write("english/emale/word4.wav", std::string(2048, 'm'));  // too short to take: spoken
    director.StartBattle(1, 1, 1);

    EXPECT_THAT(shell.steps, ElementsAre("progress 0/2", "speak word4", "progress 1/2", "speak word5"));
    EXPECT_EQ(shell.spoken[0].second, scratch.path + "english/word4.wav");
    EXPECT_EQ(scratch.Read("english/word1.wav"), std::string(2049, 'e'));
    // The trainer's wave is copied, not moved, so both folders end up holding the same 3000 bytes.
    for (const char* name : {"word2.wav", "word3.wav", "word6.wav"}) {
        EXPECT_EQ(scratch.Read(std::string("english/") + name), good) << name;
        EXPECT_EQ(scratch.Read(std::string("english/emale/") + name), good) << name << " stays the trainer's";
    }
    EXPECT_FALSE(scratch.Exists("english/word4.wav")) << "the stand-in voice makes no file";
    EXPECT_EQ(b().WordCount, 6);
    EXPECT_EQ(shell.timerStarts, 1);
}

// Esc while the words are spoken: no further word is spoken, and the set-up goes on.
TEST_F(WordBattleTest, EscWhileWordsAreSpokenStopsTheSpeaking) {
    choice.BookNumber = 1;
    choice.BookWordCount = 4;
    choice.UnitFirstWord = 1;
    choice.UnitLastWord = 4;
    scratch.Write("word/book1.txt", EncipheredBook(NumberedWords(4)));
    // The shell reports Esc once two words are done. The progress 2/4 is still shown and the third
    // word is never spoken, yet the battle keeps all four words and its timer starts.
    shell.escapeAt = 2;
    director.StartBattle(1, 1, 1);
    EXPECT_THAT(shell.steps,
                ElementsAre("progress 0/4", "speak word1", "progress 1/4", "speak word2", "progress 2/4"));
    EXPECT_EQ(b().WordCount, 4);
    EXPECT_EQ(shell.timerStarts, 1);
}

// Book 9 was never written, so reading fails. The message names the full path, the program ends
// and no timer starts, and the later direct and end-check calls add no report card.
TEST_F(WordBattleTest, ABookThatGivesNoWordEndsTheBattleWithAMessageInsteadOfAVictory) {
    choice.BookNumber = 9;
    choice.BookWordCount = 10;
    choice.UnitFirstWord = 1;
    choice.UnitLastWord = 10;
    director.StartBattle(1, 1, 1);
    EXPECT_THAT(messages.shown, ElementsAre("读取" + scratch.path + "word/book9.txt不成功!"));
    EXPECT_EQ(shell.ends, 1);
    EXPECT_EQ(shell.timerStarts, 0);
    director.DirectBattle();
    director.CheckBattleEnd();
    EXPECT_THAT(shell.cards, ElementsAre("GATE3")) << "no report after the end";
}

// A word book saved by an editor as "Unicode" (UTF-16 little-endian with its byte-order mark), or
// in UTF-16 of either byte order with or without the mark, or as UTF-8 with its mark, gives the battle the
// words of the ANSI book it was made from, its first word included.
class WordBattleBookEncodingTest : public WordBattleTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The book of NumberedWords(count) in the encoding named.
    static std::string BookIn(const std::string& encoding, int count) {
        // Every other encoding is built from these ANSI bytes.
        const std::string ansi = EncipheredBook(NumberedWords(count));
        if (encoding == "ANSI")
            return ansi;
        if (encoding == "UTF-8 with its mark")
            return "\xEF\xBB\xBF" + ansi;
        // Each ANSI byte becomes one 16-bit unit: byte c gives c then 0 in little-endian, and 0
        // then c in big-endian.
        const bool bigEndian = encoding.find("BE") != std::string::npos;
        std::string out;
        // A name containing "mark" puts the byte-order mark, FF FE for LE or FE FF for BE, ahead
        // of the text.
        if (encoding.find("mark") != std::string::npos)
            out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : ansi) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    }
};

TEST_P(WordBattleBookEncodingTest, TheBattleHasEveryWordOfTheUnit) {
    choice.BookNumber = 4;
    choice.BookWordCount = 6;
    choice.UnitFirstWord = 1;
    choice.UnitLastWord = 6;
    scratch.Write("word/book4.txt", BookIn(GetParam(), 6));
    director.StartBattle(1, 1, 1);
    std::vector<std::string> words;
    for (const BattleWord& e : b().BattleWords) words.push_back(e.Word);
    EXPECT_THAT(words, ElementsAre("word1", "word2", "word3", "word4", "word5", "word6"));
    // The first entry is checked on its own because it is the one read right after any mark.
    ASSERT_FALSE(b().BattleWords.empty());
    EXPECT_EQ(b().BattleWords.front().Meaning, "词1");
    EXPECT_EQ(b().WordCount, 6);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(shell.ends, 0);
}

INSTANTIATE_TEST_SUITE_P(Encodings, WordBattleBookEncodingTest,
                         ::testing::Values("ANSI", "UTF-16 LE with its mark", "UTF-16 BE with its mark",
                                           "UTF-16 LE", "UTF-16 BE", "UTF-8 with its mark"));

// A word book far larger than any book is refused before it is read, as a book that cannot be
// read: the battle says so and ends.
TEST_F(WordBattleTest, AWordBookLargerThanAnyBookIsRefusedAsUnreadable) {
    choice.BookNumber = 2;
    choice.BookWordCount = 6;
    choice.UnitFirstWord = 1;
    choice.UnitLastWord = 6;
    scratch.Write("word/book2.txt", EncipheredBook(NumberedWords(6)));
    // The file is grown to one byte past kMostWordBookBytes, the limit LoadWords hands the line
    // reader. The book is refused before any word is read, and the unreadable-book message
    // follows.
    std::filesystem::resize_file(scratch.path + "word/book2.txt", cipher::kMostWordBookBytes + 1);
    director.StartBattle(1, 1, 1);
    EXPECT_TRUE(b().BattleWords.empty());
    EXPECT_THAT(messages.shown, ElementsAre("读取" + scratch.path + "word/book2.txt不成功!"));
    EXPECT_EQ(shell.ends, 1);
    EXPECT_EQ(shell.timerStarts, 0);
}

TEST_F(WordBattleTest, AWaveFolderThatCannotBeMadeEndsTheProgram) {
    choice.BookNumber = 1;
    choice.BookWordCount = 3;
    choice.UnitFirstWord = 1;
    choice.UnitLastWord = 3;
    scratch.Write("word/book1.txt", EncipheredBook(NumberedWords(3)));
    // A plain file named english sits where the wave folder goes, so no folder can be made. The
    // set-up beeps once, shows the folder message and ends before any word is spoken.
    scratch.Write("english", "a file where the folder should be");
    director.StartBattle(1, 1, 1);
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_THAT(messages.shown, ElementsAre("建立" + scratch.path + "english/不成功!"));
    EXPECT_EQ(shell.ends, 1);
    EXPECT_TRUE(shell.spoken.empty());
}

// Tank cells come from x = Int(30*Rnd+30)+1 and y = Int(40*Rnd+50)+1, giving 31..60 and 51..90.
// Words go to new tanks in book order only while fewer than two enemies live, so 50 more turns
// still leave two tanks and two words out.
TEST_F(WordBattleTest, WordsGoToNewEnemyTanksInBookOrderWithAtMostTwoEnemiesAlive) {
    LearnerUnit();
    SetWords({"one", "two", "three"});
    TurnsUntilTanks(2);
    for (int turn = 0; turn < 50; ++turn) director.RunWordBattle();
    EXPECT_EQ(director.CountSideUnits(2), 2);
    EXPECT_EQ(AssignedCount(), 2);
    const BattleWord& first = b().BattleWords[0];
    const BattleWord& second = b().BattleWords[1];
    EXPECT_EQ(first.Assigned, -1);
    ASSERT_GT(first.Target, 0);
    EXPECT_EQ(E(first.Target).Side, 2);
    EXPECT_EQ(E(first.Target).Def, kDefHeavyTank);
    EXPECT_EQ(E(first.Target).Word, "one");
    EXPECT_EQ(E(first.Target).Meaning, "意思one");
    EXPECT_GE(E(first.Target).CellX, 31);
    EXPECT_LE(E(first.Target).CellX, 60);
    EXPECT_GE(E(first.Target).CellY, 51);
    EXPECT_LE(E(first.Target).CellY, 90);
    EXPECT_EQ(E(second.Target).Word, "two");
    EXPECT_EQ(b().BattleWords[2].Target, 0);

    E(first.Target).Alive = false;  // taken out of play by the word shot
    // With one tank gone the enemy count falls below two, so the next tank takes "three", the
    // first word not yet given out.
    TurnsUntilTanks(3);
    EXPECT_EQ(E(b().BattleWords[2].Target).Word, "three");
    E(b().BattleWords[2].Target).Alive = false;
    for (int turn = 0; turn < 50; ++turn) director.RunWordBattle();
    EXPECT_EQ(director.CountSideUnits(2), 2) << "tanks keep coming without words";
}

TEST_F(WordBattleTest, ARefusedTankTakesNoWord) {
    LearnerUnit();
    SetWords({"one"});
    // Shells fill the entity store until CreateEntity refuses with 0. Every tank the turns then
    // try is refused, so the word stays unassigned instead of being bound to slot 0.
    while (Make(kDefHeavyShell, 0, 5, 5) != 0) {
    }
    for (int turn = 0; turn < 20; ++turn) director.RunWordBattle();
    EXPECT_EQ(b().BattleWords[0].Assigned, 0);
    EXPECT_EQ(b().BattleWords[0].Target, 0);
}

// Matching is exact and case-sensitive, with no trimming, and only on words whose Target is a tank
// slot. Target 0 (plum, not yet on a tank) and -1 (fig, answered) never match. A match sets Target
// to -1, so a second Apple finds nothing.
TEST_F(WordBattleTest, TypedWordMatching) {
    LearnerUnit();
    SetWords({"Apple", "pear", "plum", "fig"});
    TurnsUntilTanks(2);  // Apple and pear ride on tanks
    b().BattleWords[3].Assigned = -1;
    b().BattleWords[3].Target = -1;  // fig was typed already
    const int appleTank = b().BattleWords[0].Target;
    struct Case {
        const char* typed;
        int answered;  // index hit, -1 none
    } cases[] = {
        {"apple", -1},  {"APPLE", -1}, {" Apple", -1},
        {"Apple ", -1}, {"", -1},      {"plum", -1},  // not on a tank yet
        {"fig", -1},                                  // typed before
        {"Apple", 0},   {"Apple", -1},                // once only
        {"pear", 1},
    };
    int answered = 0;
    for (const Case& c : cases) {
        // The copy is taken before the call because a match overwrites the Target that
        // WordHitTarget must equal.
        const auto before = b().BattleWords;
        b().WordHitFlag = false;
        director.SubmitTypedWord(c.typed);
        if (c.answered < 0) {
            EXPECT_FALSE(b().WordHitFlag) << "[" << c.typed << "]";
            EXPECT_EQ(b().WordsAnswered, answered) << "[" << c.typed << "]";
            continue;
        }
        ++answered;
        EXPECT_TRUE(b().WordHitFlag) << c.typed;
        EXPECT_EQ(b().WordHitTarget, before[static_cast<size_t>(c.answered)].Target) << c.typed;
        EXPECT_EQ(b().BattleWords[static_cast<size_t>(c.answered)].Target, -1) << c.typed;
        EXPECT_EQ(b().WordsAnswered, answered) << c.typed;
    }
    EXPECT_TRUE(E(appleTank).Alive) << "the shot, not the match, takes the tank out";
}

TEST_F(WordBattleTest, AWordStaysTypableWhenItsTankLeftPlayButReturnsWhenFireDestroyedIt) {
    LearnerUnit();
    SetWords({"one", "two"});
    TurnsUntilTanks(2);
    const int first = b().BattleWords[0].Target;
    // Setting Alive false leaves the word's Target in place, so "one" still answers. DestroyEntity
    // is expected to reset the word's Assigned and Target to 0, returning it to the pool for a
    // later tank.
    E(first).Alive = false;  // out of play without a kill
    director.SubmitTypedWord("one");
    EXPECT_EQ(b().WordsAnswered, 1);
    EXPECT_EQ(b().WordHitTarget, first);

    const int second = b().BattleWords[1].Target;
    DestroyEntity(w, second);
    EXPECT_EQ(b().BattleWords[1].Assigned, 0);
    EXPECT_EQ(b().BattleWords[1].Target, 0);
    director.SubmitTypedWord("two");
    EXPECT_EQ(b().WordsAnswered, 1) << "no tank carries it until it is given out again";
    TurnsUntilTanks(2);
    EXPECT_EQ(E(b().BattleWords[1].Target).Word, "two");
    director.SubmitTypedWord("two");
    EXPECT_EQ(b().WordsAnswered, 2);
}

TEST_F(WordBattleTest, TheShotIsBoundToTheTankTheWordWasGivenToNotToItsSlot) {
    LearnerUnit();
    SetWords({"one", "two"});
    TurnsUntilTanks(2);
    const int first = b().BattleWords[0].Target;
    // The serial saved when the word was given travels with the shot. A newcomer reusing the slot
    // has a new serial and is not taken for the word's tank.
    const uint32_t serial = E(first).Serial;
    EXPECT_NE(serial, 0u);
    EXPECT_NE(E(b().BattleWords[1].Target).Serial, serial) << "every tank has its own serial";
    director.SubmitTypedWord("one");
    EXPECT_EQ(b().WordHitTarget, first);
    EXPECT_EQ(b().WordHitSerial, serial);

    // The tank of "two" goes without a kill and a new tank takes its slot.
    const int second = b().BattleWords[1].Target;
    E(second).Alive = false;
    ASSERT_EQ(Make(kDefHeavyTank, 2, 70, 70), second);
    director.SubmitTypedWord("two");
    EXPECT_EQ(b().WordHitTarget, second);
    EXPECT_NE(b().WordHitSerial, E(second).Serial) << "the newcomer is not the word's tank";
}

// SubmitTypedWord stops at the first matching entry, so the lower index is answered and the other
// tank keeps its word.
TEST_F(WordBattleTest, TwoTanksWithTheSameWordAnswerTheLowerEntryFirst) {
    LearnerUnit();
    SetWords({"same", "same"});
    TurnsUntilTanks(2);
    const int lower = b().BattleWords[0].Target;
    director.SubmitTypedWord("same");
    EXPECT_EQ(b().WordHitTarget, lower);
    EXPECT_EQ(b().BattleWords[0].Target, -1);
    EXPECT_GT(b().BattleWords[1].Target, 0);
}

TEST_F(WordBattleTest, TypedWordsCountOnlyInTheWordBattle) {
    LearnerUnit();
    SetWords({"one"});
    TurnsUntilTanks(1);
    // Levels 0 and 1 are not kWordBattleLevel, so typing returns at once. SetTargetHit treats
    // target -1 as no target and leaves the flag down.
    for (int level : {0, 1}) {
        choice.GameLevel = static_cast<int16_t>(level);
        director.SubmitTypedWord("one");
        EXPECT_EQ(b().WordsAnswered, 0);
    }
    director.SetTargetHit(-1, 0);
    EXPECT_FALSE(b().WordHitFlag);
}

// WordsAnswered equal to WordCount wins on the next turn, before any tank is placed. From post 0,
// with 7 tanks over 1000 to 1100, the report raises the post to 2, so the new post is saved once.
// The card title comes from the game version.
TEST_F(WordBattleTest, AllWordsTypedBringsTheVictoryReportRaisesThePostAndSavesIt) {
    LearnerUnit();
    SetWords({"a", "b", "c", "d", "e", "f", "g"});
    choice.RankLevel = 0;
    b().BattleStartTime = 1000;
    shell.now = 1100;
    b().WordsAnswered = 7;
    director.RunWordBattle();
    ASSERT_EQ(shell.cards.size(), 1u);
    EXPECT_EQ(shell.cards[0], "MSG:钢翼先锋 v1|" + MakeVictoryReport(1000, 1100, 7, 0).text);
    EXPECT_EQ(choice.RankLevel, 2);
    EXPECT_EQ(shell.rankSaves, 1);
    EXPECT_EQ(shell.ends, 1);
    EXPECT_EQ(director.CountSideUnits(2), 0) << "no tank after the victory";
}

// Five words with start time 0 leave the post at 0. The report is still shown and the program
// ends, but nothing is saved.
TEST_F(WordBattleTest, AVictoryThatRaisesNothingSavesNothing) {
    LearnerUnit();
    SetWords({"a", "b", "c", "d", "e"});
    b().WordsAnswered = 5;
    director.RunWordBattle();
    EXPECT_EQ(choice.RankLevel, 0);
    EXPECT_EQ(shell.rankSaves, 0);
    EXPECT_EQ(shell.ends, 1);
}

// No learner unit exists. The turn reports only after more than 60 seconds, while CheckBattleEnd
// reports at once. One word with Assigned and Target both -1 counts as answered for the defeat
// text.
TEST_F(WordBattleTest, LosingEveryUnitBringsTheDefeatReportAtTheEndCheckEvenInTheFirstMinute) {
    SetWords({"a", "b"});
    b().BattleWords[0].Assigned = -1;
    b().BattleWords[0].Target = -1;
    b().BattleStartTime = shell.now;
    director.RunWordBattle();
    EXPECT_TRUE(shell.cards.empty()) << "the turn itself waits a minute";
    director.CheckBattleEnd();
    EXPECT_THAT(shell.cards, ElementsAre("MSG:钢翼先锋 v1|继续努力"));
    EXPECT_EQ(shell.ends, 1);
    EXPECT_EQ(choice.RankLevel, 0);
}

TEST_F(WordBattleTest, AfterAMinuteTheTurnItselfBringsTheDefeatReport) {
    SetWords({"a"});
    b().BattleStartTime = 1000;
    shell.now = 1061;
    // 61 seconds after the start is past the minute, so the turn reports the defeat by itself.
    // With no word answered, the text differs from the one-answered case above.
    director.RunWordBattle();
    ASSERT_EQ(shell.cards.size(), 1u);
    EXPECT_EQ(shell.cards[0].rfind("MSG:钢翼先锋 v1|你还不会使用激光炮", 0), 0u);
}

TEST_F(WordBattleTest, AGameWithoutABattleSetUpHasNoMissionAndNoEnd) {
    // After StandDown the director ignores direct and end-check calls. There is no victory though
    // no word exists, no defeat though no unit exists, and no tanks. StartBattle at level 3 makes
    // the battle directed again.
    director.StandDown();  // a joined network game: the world comes from the relay
    director.DirectBattle();
    director.CheckBattleEnd();
    EXPECT_TRUE(shell.cards.empty()) << "neither a victory for no words nor a defeat for no units";
    EXPECT_EQ(shell.ends, 0);
    EXPECT_EQ(director.CountSideUnits(2), 0);

    choice.GameLevel = 3;
    director.StartBattle(1, 1, 1);
    EXPECT_TRUE(b().Directed);
}

}  // namespace
}  // namespace world
