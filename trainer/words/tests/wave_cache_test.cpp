#include "trainer/words/wave_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/basic/vb.h"
#include "platform/messages/testing/fake_messages.h"
#include "platform/testing/temp_folder.h"
#include "trainer/core/testing/fake_voice.h"
#include "trainer/core/trainer_state.h"

namespace fs = std::filesystem;
using namespace trainer;
using trainer::testing::FakeVoice;

namespace {

class WaveCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }
    void TearDown() override { ResetState(); }
    std::string Folder() const { return dir.string() + "/"; }
    void WriteFile(const std::string& name, size_t bytes) {
        std::ofstream(Folder() + name, std::ios::binary) << std::string(bytes, 'x');
    }

    platform_testing::TempFolder scratch;
    const fs::path dir = fs::path(scratch.Path()).parent_path();  // without the closing "/"
    FakeVoice voice;
    messages::testing::ScopedFakeMessages fakeMessages;
    messages::testing::FakeMessages* messages = &*fakeMessages;
};

}  // namespace

TEST_F(WaveCacheTest, RendersOnlyMissingOrShortFiles) {
    State().ReadingWords = {{"apple", "n. 苹果"}, {"bread", "n. 面包"}, {"cake", "n. 蛋糕"}};
    WriteFile("apple.wav", 2048);  // too short: made again
    WriteFile("bread.wav", 2049);  // good: left alone
    int32_t index = 2;
    MakeWordWavs(State(), *messages, &voice, index, Folder(), false);
    ASSERT_EQ(voice.rendered.size(), 2u);
    EXPECT_EQ(voice.rendered[0].file, Folder() + "apple.wav");
    EXPECT_EQ(voice.rendered[1].file, Folder() + "cake.wav");
    EXPECT_EQ(voice.rendered[0].voice, 2);
    EXPECT_TRUE(messages->Shown().empty());

    voice.rendered.clear();
    MakeWordWavs(State(), *messages, &voice, index, Folder(),
                 false);  // everything good now: nothing rendered
    EXPECT_TRUE(voice.rendered.empty());
}

// One reading of the folder answers every word: the count and the pass agree on what is missing
// or too short (a link to a good file is good, a folder in a file's place is not), a word named
// twice is made once, and the reading given is kept up to date with the files made.
TEST_F(WaveCacheTest, OneReadingOfTheFolderAnswersEveryWord) {
    State().ReadingWords = {{"apple", "1"}, {"bread", "2"}, {"cake", "3"}, {"apple", "4"},
                            {"dough", "5"}, {"egg", "6"},   {"fig", "7"}};
    WriteFile("bread.wav", 2049);
    WriteFile("cake.wav", 2048);
    WriteFile("good.wav", 4000);
    fs::create_symlink(dir / "good.wav", dir / "dough.wav");
    fs::create_directory(dir / "egg.wav");
    files::FolderListing listing = files::FolderListing::Read(Folder());
    EXPECT_EQ(CountWordWavsToMake(State(), listing), 5);  // apple twice, cake, egg, fig
    EXPECT_EQ(CountWordWavsToMake(State(), Folder()), 5);

    // The stand-in voice writes a good file.
    FakeVoice writing;
    writing.renderedSize = 3000;
    int32_t index = 0;
    MakeWordWavs(State(), *messages, &writing, index, Folder(), false, nullptr, &listing);
    std::vector<std::string> made;
    for (const auto& r : writing.rendered) made.push_back(r.file.substr(Folder().size()));
    EXPECT_EQ(made, (std::vector<std::string>{"apple.wav", "cake.wav", "egg.wav", "fig.wav"}));
    EXPECT_EQ(CountWordWavsToMake(State(), listing), 1) << "only the folder named egg.wav is left";
    EXPECT_EQ(listing.Size("fig.wav"), 3000u);
}

TEST_F(WaveCacheTest, ShortFileStillMissingAfterRenderingIsReported) {
    // A voice whose rendering leaves no file behind.
    FakeVoice failing;
    failing.leavesNoFile = true;
    State().ReadingWords = {{"apple", "n. 苹果"}, {"bread", "n. 面包"}};
    WriteFile("apple.wav", 10);
    WriteFile("bread.wav", 10);
    int32_t index = 0;
    MakeWordWavs(State(), *messages, &failing, index, Folder(), false);
    ASSERT_EQ(messages->Shown().size(), 2u);  // the pass goes on after the first failure
    EXPECT_EQ(messages->Shown()[0], Folder() + "apple.waverr");
    EXPECT_EQ(messages->Shown()[1], Folder() + "bread.waverr");
}

TEST_F(WaveCacheTest, SpokenTextAndMeaningAndVoiceFallback) {
    State().ReadingWords = {{"Mr. (Smith)", "先生"}};
    int32_t index = -1;
    MakeWordWavs(State(), *messages, &voice, index, Folder(), true);
    EXPECT_EQ(index, 0);  // -1 becomes 0 in the caller's variable
    ASSERT_EQ(voice.rendered.size(), 1u);
    EXPECT_EQ(voice.rendered[0].text, "先生");
    EXPECT_EQ(voice.rendered[0].file, Folder() + "Mr. (Smith).wav");
    EXPECT_EQ(SpokenWord("Mr. (Smith)"), "Mr  Smith");

    voice.rendered.clear();
    int32_t outside = 7;  // not in a list of five voices: nothing is made
    MakeWordWavs(State(), *messages, &voice, outside, dir.string() + "/other/", false);
    EXPECT_TRUE(voice.rendered.empty());
}

// What is spoken into one word's file is bounded: an edited meaning of 7,000 characters is cut to
// its first 200. A word too long to name a file gets none (the system refuses it), and is neither
// rendered, counted nor given a path; the rest of the unit is made as ever.
TEST_F(WaveCacheTest, WhatIsSpokenForAWordIsBoundedAndAWordTooLongForAFileGetsNone) {
    std::string longMeaning;
    for (int i = 0; i < 7000; ++i) longMeaning += "长";
    const std::string longWord(300, 'a');
    const std::string longestWord(251, 'b');  // with ".wav", the longest name a file may have
    State().ReadingWords = {{"apple", longMeaning}, {longWord, "义"}, {longestWord, "义"}, {"pear", "梨"}};
    EXPECT_EQ(CountWordWavsToMake(State(), Folder()), 3);
    int32_t index = 0;
    MakeWordWavs(State(), *messages, &voice, index, Folder(), true);
    ASSERT_EQ(voice.rendered.size(), 3u);
    EXPECT_EQ(voice.rendered[0].text, vb::Left(longMeaning, kMostSpokenChars));
    EXPECT_EQ(voice.rendered[1].file, Folder() + longestWord + ".wav");
    EXPECT_EQ(voice.rendered[2].text, "梨");
    EXPECT_TRUE(messages->Shown().empty());
    EXPECT_EQ(WordsWithoutWave(State()), std::vector<std::string>{longWord});
    State().FemaleWavFolder = Folder();
    SetWordWavPaths(State());
    EXPECT_EQ(State().ReadingWords[1].EnglishWav, "");
    EXPECT_EQ(State().ReadingWords[2].EnglishWav, Folder() + longestWord + ".wav");
    EXPECT_EQ(SpokenText("short"), "short");
}

TEST_F(WaveCacheTest, FileNamesAreMadeSafeFromTheTrimmedWord) {
    struct {
        const char* word;
        const char* name;
    } cases[] = {{" apple ", "apple.wav"},
                 {"and/or", "and_or.wav"},
                 {"a\\b", "a_b.wav"},
                 {"tab\there", "tab_here.wav"},
                 {"..", ""},
                 {".", ""},
                 {"   ", ""},
                 {"o'clock", "o'clock.wav"}};
    for (auto c : cases) EXPECT_EQ(WaveFileName(c.word), c.name) << c.word;
}

TEST_F(WaveCacheTest, WavePathsFollowTheCharacterAndKeepTheChinesePath) {
    State().MaleWavFolder = "/m/";
    State().FemaleWavFolder = "/f/";
    State().ChineseWavFolder = "/c/";
    State().AgentCharacters = {{"Merlin", "/a/MERLIN.acs", -1}, {"Girl", "/a/XM.acs", 0}};
    State().ReadingWords = {{" apple", "苹果"}};
    State().AgentIndex = 0;
    SetWordWavPaths(State());
    EXPECT_EQ(State().ReadingWords[0].EnglishWav, "/m/apple.wav");
    EXPECT_EQ(State().ReadingWords[0].ChineseWav, "/c/apple.wav");
    State().AgentIndex = 1;
    State().ChineseWavFolder = "/other/";
    SetWordWavPaths(State());
    EXPECT_EQ(State().ReadingWords[0].EnglishWav, "/f/apple.wav");
    EXPECT_EQ(State().ReadingWords[0].ChineseWav, "/c/apple.wav");
}

TEST_F(WaveCacheTest, EnsureFolderMakesOrReportsOnce) {
    EXPECT_TRUE(EnsureFolder(Folder() + "english", *messages));
    EXPECT_TRUE(fs::is_directory(Folder() + "english"));
    EXPECT_TRUE(EnsureFolder(Folder() + "english", *messages));
    EXPECT_TRUE(messages->Shown().empty());

    WriteFile("blocked", 5);  // a file where the folder should be
    EXPECT_FALSE(EnsureFolder(Folder() + "blocked", *messages));
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0], "建立" + Folder() + "blocked不成功!");
    EXPECT_EQ(messages->Beeps(), 1);
}

TEST_F(WaveCacheTest, SizesAndNames) {
    WriteFile("a.wav", 2049);
    EXPECT_EQ(GetFileSizeBytes(Folder() + "a.wav"), 2049);
    EXPECT_EQ(GetFileSizeBytes(Folder() + "*.wav"), 0);  // exact paths only
    EXPECT_EQ(GetFileSizeBytes(Folder() + "missing.wav"), 0);
    EXPECT_EQ(NormalizeName("  read "), "READ");
    EXPECT_TRUE(IsInList("read", {"SHOW", "READ"}));
    EXPECT_FALSE(IsInList(" read", {"SHOW", "READ"}));
}
