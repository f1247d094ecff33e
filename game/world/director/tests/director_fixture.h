#pragma once
// A world loaded with the carried definitions on an empty 140 x 140 map, the real entity store, a
// director over it, and a shell stand-in that records what the director asks of it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cipher/word_line.h"
#include "game/world/director/battle_director.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/map_generation.h"
#include "game/world/testing/fixtures.h"
#include "game/world/testing/recording_links.h"
#include "platform/basic/vb.h"
#include "platform/testing/temp_folder.h"

namespace world {

class RecordingShell : public NullDirectorShell {
public:
    std::vector<std::string> cards;  // status codes, and "MSG:" + title + "|" + text for messages
    int beeps = 0;
    int ends = 0;
    int rankSaves = 0;
    int timerStarts = 0;
    std::vector<std::pair<std::string, std::string>> spoken;
    std::vector<double> seeds;
    std::vector<bool> soundSwitches;
    double now = 1000;
    std::string folder;
    std::string version = " v1";
    vb::Random* rng = nullptr;
    BattleChoice choice;

    void ShowStatusScreen(std::string_view code) override { cards.emplace_back(code); }
    void ShowMessageScreen(const std::string& title, const std::string& text) override {
        cards.push_back("MSG:" + title + "|" + text);
    }
    std::string GameVersion() const override { return version; }
    void Beep() override { ++beeps; }
    void EndProgram() override { ++ends; }
    double SystemTimer() const override { return now; }
    void SeedRandom(double seed) override {
        seeds.push_back(seed);
        if (rng)
            rng->Seed(static_cast<uint32_t>(seed * 1000) + 7);
    }
    void SetSoundOn(bool on) override { soundSwitches.push_back(on); }
    std::string ProgramFolder() const override { return folder; }
    void SpeakToWave(const std::string& word, const std::string& file) override {
        spoken.emplace_back(word, file);
    }
    BattleChoice Choice() const override { return choice; }
    void SetGameLevel(int16_t level) override { choice.GameLevel = level; }
    void SaveRankLevel(int16_t post) override {
        choice.RankLevel = post;
        ++rankSaves;
    }
    void StartWordTimer() override { ++timerStarts; }
};

class RecordingMessages : public MessageSink {
public:
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// A scratch folder removed again with the fixture; its path ends in "/".
struct ScratchFolder : platform_testing::TempFolder {
    const std::string path = Path();
};

// A word book of the given words and meanings, enciphered as the shipped books are.
inline std::string EncipheredBook(const std::vector<std::pair<std::string, std::string>>& words) {
    std::string text;
    for (const auto& [word, meaning] : words) {
        text += cipher::EncodeWordLine(word, cipher::kWordBookKey).text + "\r\n";
        text += cipher::EncodeWordLine(meaning, cipher::kWordBookKey).text + "\r\n";
    }
    return text;
}

// word<N> meaning<N> for N = 1..count.
inline std::vector<std::pair<std::string, std::string>> NumberedWords(int count) {
    std::vector<std::pair<std::string, std::string>> words;
    for (int n = 1; n <= count; ++n) words.emplace_back("word" + std::to_string(n), "词" + std::to_string(n));
    return words;
}

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest() : assets(testing::CarriedAssets()), links(w), store(w), director(w, shell) {
        w.Services.assets = &assets;
        w.Services.random = &rng;
        w.Services.messages = &messages;
        w.Services.entities = &store;
        w.Services.counters = &director;
        testing::LoadCarriedData(w);
        SetMapSize(w, 140, 140);
        shell.folder = scratch.path;
        shell.rng = &rng;
    }

    Entity& E(int slot) { return w.Entities.EntityList[static_cast<size_t>(slot)]; }
    int Make(int def, int side, int x, int y) { return CreateEntity(w, def, side, x, y, 0, 90, 0); }
    BattleState& b() { return w.Battle; }

    // The word battle's words without a book: given words, nothing on a tank yet.
    void SetWords(const std::vector<std::string>& words) {
        b().BattleWords.clear();
        for (const std::string& word : words) {
            BattleWord e;
            e.Word = word;
            e.Meaning = "意思" + word;
            b().BattleWords.push_back(e);
        }
        b().WordCount = b().TanksToDestroy = static_cast<int32_t>(words.size());
        b().WordsAnswered = 0;
    }

    ScratchFolder scratch;
    World w;
    vb::Random rng{4242};
    testing::FakeAssets assets;
    testing::RecordingLinks links;
    EntityStoreLink store;
    RecordingShell shell;
    RecordingMessages messages;
    BattleChoice& choice = shell.choice;  // the learner's book, unit, stage and post
    BattleDirector director;
};

}  // namespace world
