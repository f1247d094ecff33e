#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace trainer {

// One word of a word list (the trainer's unit, or the battle's own list).
struct WordEntry {
    std::string Word;     // the English word, deciphered
    std::string Meaning;  // its Chinese meaning, deciphered
    int16_t Assigned = 0; // battle: given to an enemy tank (-1 true, 0 false)
    int32_t Target = 0;   // battle: entity slot of that tank; 0 none, -1 once typed
    int16_t Marked = 0;   // the learner knows the word (-1 true, 0 false)
    std::string EnglishWav;
    std::string ChineseWav;
};

using WordList = std::vector<WordEntry>;

}  // namespace trainer
