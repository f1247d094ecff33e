#include "game/world/director/battle_words.h"

#include <filesystem>
#include <system_error>

#include "cipher/word_line.h"
#include "platform/basic/vb.h"
#include "platform/files/wave_name.h"

namespace world {

std::string WordBookPath(const std::string& programFolder, int bookNumber) {
    return programFolder + "word/book" + std::to_string(bookNumber) + ".txt";
}

UnitWords ReadUnitWords(text::LineReader& book, int first, int last, int bookWordCount) {
    UnitWords unit;
    std::string wordLine;
    std::string meaningLine;
    const cipher::WordLineCipher bookCipher(cipher::kWordBookKey);
    for (int p = 1; p <= last && p <= bookWordCount; ++p) {
        if (!book.ReadLine(wordLine))
            break;
        if (!book.ReadLine(meaningLine))
            meaningLine.clear();
        if (p < first)
            continue;
        cipher::WordLineResult word = bookCipher.Decode(wordLine);
        cipher::WordLineResult meaning = bookCipher.Decode(meaningLine);
        if (!word || !meaning || word.text.empty()) {
            ++unit.leftOut;
            continue;
        }
        BattleWord entry;
        entry.Word = std::move(word.text);
        entry.Meaning = std::move(meaning.text);
        unit.words.push_back(std::move(entry));
    }
    return unit;
}

std::string WordWavePath(const std::string& folder, std::string_view word) {
    const std::string name = files::WordWaveFileName(word);
    return name.empty() ? std::string() : folder + name;
}

bool WaveNeedsMaking(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return true;
    const auto size = std::filesystem::file_size(path, ec);
    return ec || size < 2049;
}

}  // namespace world
