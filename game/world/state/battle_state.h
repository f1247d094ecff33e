#pragma once
// The battle director's tables: the mission counters of the three levels, the second level's spawn
// points, and the word battle's words and counters. They live in the world for the whole process;
// a new battle set-up resets what it needs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace world {

// One word of the word battle, read from the learner's unit of the word book.
struct BattleWord {
    std::string Word;      // the English word, deciphered
    std::string Meaning;   // its Chinese meaning, deciphered
    int16_t Assigned = 0;  // given to an enemy tank (-1 true, 0 false)
    int32_t Target = 0;    // entity slot of that tank; 0 none, -1 once typed
};

using BattleWordList = std::vector<BattleWord>;

// One of the second level's enemy spawn points: a Base and the Unit Builder beside it.
struct SpawnPoint {
    int BaseX = 0, BaseY = 0;
    int BuilderX = 0, BuilderY = 0;
    int BaseSlot = 0;
    int BuilderSlot = 0;
};

inline constexpr int kSpawnPointCount = 10;  // entries 1 to 10 are used

struct BattleState {
    // --- mission counters
    int MissionStep = 0;
    int EnemyTanksSent = 0;
    std::array<int, 3> TanksLost{};      // by side 0 to 2
    std::array<int, 3> BuildingsLost{};  // by side 0 to 2
    bool MissionWon = false;

    // --- the second level's waves (whole seconds of the system timer)
    int32_t WaveStartTime = 0;
    int32_t WaveClock = 0;
    int32_t WaveNumber = 0;
    int32_t LastWave = 0;
    std::array<SpawnPoint, kSpawnPointCount + 1> SpawnPoints{};

    // --- the word battle
    // The unit's words in book order. Target: 0 on no tank, a slot while a tank carries the word,
    // -1 once typed.
    BattleWordList BattleWords;
    // The serial of the tank each word was given to, by the word's index: with the slot in its
    // Target it names that tank, not whatever takes the slot later.
    std::vector<uint32_t> WordTargetSerials;
    int32_t WordsAnswered = 0;
    int32_t WordCount = 0;
    int32_t TanksToDestroy = 0;
    double BattleStartTime = 0;    // system timer seconds when the word battle started
    std::string EnglishWavFolder;  // program folder + "english/"

    // A word shot for the renderer to draw: set by a typed word, cleared by the shot drawing.
    bool WordHitFlag = false;
    int32_t WordHitTarget = 0;
    uint32_t WordHitSerial = 0;  // the serial of the tank the shot is for

    // Set once a report or end card has ended the battle; nothing more happens after it.
    bool BattleOver = false;
    // False while the world is built by a network game instead of a battle set-up: there is no
    // mission to run and no end to check.
    bool Directed = true;
};

}  // namespace world
