#include "trainer/words/word_loading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/words/tests/book_fixture.h"
#include "trainer/words/tests/fake_voice.h"
#include "trainer/words/tests/recording_messages.h"
#include "trainer/words/wave_cache.h"

using namespace trainer;
using trainer::testing::TempFolder;

namespace {

class WordLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        auto m = std::make_unique<RecordingMessages>();
        messages = m.get();
        SetMessageService(std::move(m));
        State().VoiceSet = &voice;
        State().MarkFolder = home.Path() + "Mark";
        voice.renderedSize = 0;  // no files: keeps the tests about words
    }
    void TearDown() override {
        SetMessageService(nullptr);
        ResetState();
    }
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
        return LoadUnitWords({book, perUnit, unit});
    }

    TempFolder home{TempFolder::AsProgramFolder::Yes};
    FakeVoice voice;
    RecordingMessages* messages = nullptr;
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
    EXPECT_TRUE(messages->shown.empty());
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
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].find("book7.txt"), std::string::npos);

    Book(5, 15);  // shorter than its count
    EXPECT_FALSE(Load(5, 30, 10, 1));
    EXPECT_EQ(State().ReadingWords.size(), 5u);
    EXPECT_EQ(messages->shown.size(), 2u);

    auto words = NumberedWords(6);
    std::string text = EncipheredBook(words);
    size_t line4 = 0;
    for (int i = 0; i < 3; ++i) line4 = text.find("\r\n", line4) + 2;
    text.insert(line4, "x,");  // the meaning of word 2 no longer deciphers
    home.Write("word/book6.txt", text);
    EXPECT_FALSE(Load(6, 6, 5, 0));
    EXPECT_EQ(Words(), std::vector<std::string>{"w1"});
    ASSERT_EQ(messages->shown.size(), 3u);
    EXPECT_NE(messages->shown[2].find("第 4 行"), std::string::npos) << messages->shown[2];
}

TEST_F(WordLoadingTest, AFileWhereTheEnglishFolderShouldBeStopsTheLoad) {
    Book(1, 20);
    ASSERT_TRUE(Load(1, 20, 10, 0));
    std::filesystem::remove_all(home.File("english"));
    home.Write("english", "not a folder");
    EXPECT_FALSE(Load(1, 20, 10, 1));
    EXPECT_EQ(State().ReadingWords.front().Word, "w1");  // the old list stays
    EXPECT_EQ(messages->beeps, 1);
    EXPECT_EQ(messages->shown.size(), 1u);
}

TEST_F(WordLoadingTest, MakesTheThreeVoicesFilesAndPointsAtThem) {
    Book(1, 3);
    voice.renderedSize = 3000;
    State().MaleVoiceIndex = 2;
    State().FemaleVoiceIndex = 3;
    State().ChineseVoiceIndex = -1;
    State().AgentCharacters = {{"Merlin", "", -1}};
    State().BookWordCount = 3;
    CmdOk_Click({1, 5, 0});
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

// Records what a load tells its progress and stops it when asked.
class RecordingProgress : public WaveProgress {
public:
    struct Log {
        std::vector<int> starts;
        std::vector<std::string> words;  // each file announced, by its word
        int finishes = 0;
        int stopAfter = -1;  // files to let through before stopping; -1 never
    };
    explicit RecordingProgress(Log& log) : log_(log) {}
    void Start(int total) override { log_.starts.push_back(total); }
    bool Next(int done, const std::string& word) override {
        if (log_.stopAfter >= 0 && done >= log_.stopAfter)
            return false;
        log_.words.push_back(word);
        return true;
    }
    void Finish() override { ++log_.finishes; }

private:
    Log& log_;
};

TEST_F(WordLoadingTest, AStoppedMakingKeepsItsFilesAndTheNextLoadMakesTheRest) {
    Book(1, 4);
    voice.renderedSize = 3000;
    State().MaleVoiceIndex = 2;
    State().FemaleVoiceIndex = 3;
    State().ChineseVoiceIndex = 4;
    RecordingProgress::Log log;
    WaveProgressHook() = [&log] { return std::make_unique<RecordingProgress>(log); };
    struct ResetHook {
        ~ResetHook() { WaveProgressHook() = nullptr; }
    } resetHook;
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
    class VoiceChanger : public WaveProgress {
    public:
        explicit VoiceChanger(FakeVoice& voice) : voice_(voice) {}
        void Start(int) override {}
        bool Next(int, const std::string&) override {
            voice_.SelectVoice(1);
            return true;
        }
        void Finish() override {}

    private:
        FakeVoice& voice_;
    };
    WaveProgressHook() = [this] { return std::make_unique<VoiceChanger>(voice); };
    struct ResetHook {
        ~ResetHook() { WaveProgressHook() = nullptr; }
    } resetHook;
    ASSERT_TRUE(Load(1, 3, 3, 0));
    ASSERT_EQ(voice.rendered.size(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(voice.rendered[i].voice, 2 + static_cast<int>(i / 3)) << i;
}
