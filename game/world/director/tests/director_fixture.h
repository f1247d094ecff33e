#pragma once
// A world loaded with the carried definitions on an empty 140 x 140 map, the real entity store, a
// director over it, and the shell stand-in that records what the director asks of it.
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
#include "game/world/testing/fakes.h"
#include "game/world/testing/fixtures.h"
#include "game/world/testing/recording_links.h"
#include "game/world/testing/recording_shell.h"
#include "platform/basic/vb.h"
#include "platform/testing/temp_folder.h"

namespace world {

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
    testing::RecordingShell shell;
    testing::RecordingMessages messages;
    BattleChoice& choice = shell.choice;  // the learner's book, unit, stage and post
    BattleDirector director;
};

}  // namespace world
