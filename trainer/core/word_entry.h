#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace trainer {

// One word of the trainer's unit.
struct WordEntry {
    std::string Word;     // the English word, deciphered
    std::string Meaning;  // its Chinese meaning, deciphered
    int16_t Marked = 0;   // the learner knows the word (-1 true, 0 false)
    std::string EnglishWav;
    std::string ChineseWav;
};

using WordList = std::vector<WordEntry>;

}  // namespace trainer
