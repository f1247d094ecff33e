#pragma once
// The word battle's words: the chosen unit read from the enciphered word book, and the wave
// files that speak them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/state/battle_state.h"
#include "platform/text/line_reader.h"

namespace world {

// "word/book<N>.txt" in the program folder (which ends in "/").
std::string WordBookPath(const std::string& programFolder, int bookNumber);

struct UnitWords {
    BattleWordList words;  // in book order; Assigned False, Target 0
    int leftOut = 0;       // words of the unit that could not be deciphered or were empty
};

// Reads the book's line pairs (word line, then meaning line; word p = 1, 2, ...) up to word
// `last` or the book's last word `bookWordCount`, keeping words first..last. A word whose lines
// cannot be deciphered, or are longer than cipher::kMostWordLineBytes (passed over unread), or
// whose word is empty, is left out.
UnitWords ReadUnitWords(text::LineReader& book, int first, int last, int bookWordCount);

// The wave file of a word: folder + the file name the trainer's wave cache gives the word
// (files::WordWaveFileName); empty when the word cannot name a file.
std::string WordWavePath(const std::string& folder, std::string_view word);

// A wave file is made again when it is missing or no longer than 2048 bytes.
bool WaveNeedsMaking(const std::string& path);
// The same rule for a file of the given size (none: missing).
bool WaveNeedsMaking(std::optional<uint64_t> size);

// Makes the missing or too short wave files of the words in `folder`: a word whose wave the
// trainer already holds, sound, in `trainerFolder` ("" for none) gets that file (linked, or
// copied); the others are spoken by `speak`, each announced first to `progress` (done, total),
// which may stop the speaking. A word named twice is made once.
struct WaveMaking {
    int reused = 0;  // files taken from the trainer
    int spoken = 0;  // files spoken
};
WaveMaking MakeWordWaveFiles(
    const BattleWordList& words, const std::string& folder, const std::string& trainerFolder,
    const std::function<void(const std::string& word, const std::string& file)>& speak,
    const std::function<bool(int done, int total)>& progress);

}  // namespace world
