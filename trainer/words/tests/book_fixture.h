#pragma once
// Writes enciphered word books for tests, the way tools/wordbook lays them out.
#include <string>
#include <utility>
#include <vector>

#include "cipher/word_line.h"

inline std::string EncipheredBook(const std::vector<std::pair<std::string, std::string>>& words) {
    std::string out;
    for (const auto& [word, meaning] : words) {
        out += cipher::EncodeWordLine(word, cipher::kWordBookKey).text + "\r\n";
        out += cipher::EncodeWordLine(meaning, cipher::kWordBookKey).text + "\r\n";
    }
    return out;
}

// Words "w1".."wN" with meanings "义1".."义N".
inline std::vector<std::pair<std::string, std::string>> NumberedWords(int count) {
    std::vector<std::pair<std::string, std::string>> words;
    for (int i = 1; i <= count; ++i) words.emplace_back("w" + std::to_string(i), "义" + std::to_string(i));
    return words;
}
