/*
 * Reads a unit's words from a book and makes a spoken wave file for each word. A book holds two
 * lines per word, the word and then its meaning, both decoded with the book key, and ReadUnitWords
 * keeps the pairs between two positions. MakeWordWaveFiles first skips files already made and
 * takes what it can from the trainer folder, then calls speak for the rest while progress may stop
 * it.
 */
#include "game/world/director/battle_words.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cipher/word_line.h"
#include "platform/basic/vb.h"
#include "platform/files/folder_listing.h"
#include "platform/files/link_or_copy.h"
#include "platform/files/wave_name.h"

namespace world {

std::string WordBookPath(const std::string& programFolder, int bookNumber) {
    // The folder is joined as given, so it must end in a separator: "game/" with book 3 gives
    // "game/word/book3.txt".
    return programFolder + "word/book" + std::to_string(bookNumber) + ".txt";
}

UnitWords ReadUnitWords(text::LineReader& book, int first, int last, int bookWordCount) {
    UnitWords unit;
    std::string wordLine;
    std::string meaningLine;
    const cipher::WordLineCipher bookCipher(cipher::kWordBookKey);
    // Positions are 1-based and capped by both last and bookWordCount; first 11 and last 20 read
    // twenty pairs and keep at most the last ten.
    for (int p = 1; p <= last && p <= bookWordCount; ++p) {
        const text::LineRead wordRead = book.ReadLineUpTo(wordLine, cipher::kMostWordLineBytes);
        if (wordRead == text::LineRead::kEnd)
            break;
        const text::LineRead meaningRead = book.ReadLineUpTo(meaningLine, cipher::kMostWordLineBytes);
        if (meaningRead == text::LineRead::kEnd)
            meaningLine.clear();
        // Pairs before first are read only to move through the book, so their faults are not
        // counted in leftOut.
        if (p < first)
            continue;
        if (wordRead == text::LineRead::kTooLong || meaningRead == text::LineRead::kTooLong) {
            ++unit.leftOut;
            continue;
        }
        cipher::WordLineResult word = bookCipher.Decode(wordLine);
        cipher::WordLineResult meaning = bookCipher.Decode(meaningLine);
        // A pair is left out when either line fails to decode or the word decodes to nothing.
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
    // A word with no wave file name gives an empty path.
    return name.empty() ? std::string() : folder + name;
}

bool WaveNeedsMaking(const std::string& path) {
    std::error_code ec;
    // A missing path, or one that is not a regular file, needs making, and so does a size that
    // cannot be read.
    if (!std::filesystem::is_regular_file(path, ec))
        return true;
    const auto size = std::filesystem::file_size(path, ec);
    return WaveNeedsMaking(ec ? std::nullopt : std::optional<uint64_t>(size));
}

bool WaveNeedsMaking(std::optional<uint64_t> size) {
    // Files of 2048 bytes or fewer count as unmade, so a 2048-byte file is made again and a
    // 2049-byte file is kept.
    return !size || *size < 2049;
}

WaveMaking MakeWordWaveFiles(
    const BattleWordList& words, const std::string& folder, const std::string& trainerFolder,
    const std::function<void(const std::string& word, const std::string& file)>& speak,
    const std::function<bool(int done, int total)>& progress) {
    // Each folder is read once; every word is then answered from the readings.
    files::FolderListing made = files::FolderListing::Read(folder);
    const files::FolderListing trainer =
        trainerFolder.empty() ? files::FolderListing() : files::FolderListing::Read(trainerFolder);
    WaveMaking result;
    std::unordered_set<std::string> toSpeakNames;
    std::vector<std::pair<const BattleWord*, std::string>> toSpeak;
    for (const BattleWord& word : words) {
        const std::string name = files::WordWaveFileName(word.Word);
        // A word is skipped when it has no file name, its file is already made, or a word with the
        // same file name is already queued.
        if (name.empty() || !WaveNeedsMaking(made.Size(name)) || toSpeakNames.contains(name))
            continue;
        if (!trainerFolder.empty() && !WaveNeedsMaking(trainer.Size(name)) &&
            files::LinkOrCopyFile(trainerFolder + name, folder + name)) {
            // The listing is refreshed for the copied name so a later word with the same file name
            // finds it made.
            made.Refresh(folder, name);
            ++result.reused;
            continue;
        }
        toSpeakNames.insert(name);
        toSpeak.emplace_back(&word, name);
    }
    const int total = static_cast<int>(toSpeak.size());
    for (const auto& [word, name] : toSpeak) {
        // When given, progress is asked before each file with the number spoken so far and the
        // total, and returning false stops with the rest unspoken. speak is called for every
        // queued word, so it must be set.
        if (progress && !progress(result.spoken, total))
            break;
        speak(word->Word, folder + name);
        ++result.spoken;
    }
    return result;
}

}  // namespace world
