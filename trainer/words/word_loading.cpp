#include "trainer/words/word_loading.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cipher/word_line.h"
#include "platform/files/program_folder.h"
#include "platform/files/read_file.h"
#include "platform/ini/profile.h"
#include "platform/text/line_reader.h"
#include "trainer/core/file_bounds.h"
#include "trainer/core/voice_face.h"
#include "trainer/words/wave_cache.h"

namespace trainer {
namespace {

// The note on a word-book line refused for its length: "行太长，超过 256 KB".
std::string LineTooLongNote(size_t bound) {
    return "行太长，超过 " + std::to_string(bound / 1024) + " KB";
}

// Reads pairs 1 .. min(UnitLastWord + 1, BookWordCount) and keeps those of the unit. On a failure
// the words read so far are kept and the reason is returned. A line longer than a word-book line
// can be is passed over without being held; one of the unit cannot be read.
std::string ReadUnitPairs(const TrainerState& s, const std::string& bookPath, WordList& words) {
    auto reader = text::LineReader::FromFile(bookPath, cipher::kMostWordBookBytes);
    if (reader.TooLarge())
        return "无法读取词书文件 " + bookPath + "（" + TooLargeNote(cipher::kMostWordBookBytes) + "）";
    if (!reader)
        return "找不到词书文件 " + bookPath;
    const cipher::WordLineCipher bookCipher(cipher::kWordBookKey);
    const int64_t unitWords = int64_t{std::min(s.UnitLastWord, s.BookWordCount)} - s.UnitFirstWord + 1;
    if (unitWords > 0)
        words.reserve(static_cast<size_t>(unitWords));
    std::string wordLine, meaningLine;
    for (int32_t i = 1;; ++i) {
        const text::LineRead wordRead = reader->ReadLineUpTo(wordLine, cipher::kMostWordLineBytes);
        const text::LineRead meaningRead =
            wordRead == text::LineRead::kEnd ? text::LineRead::kEnd
                                             : reader->ReadLineUpTo(meaningLine, cipher::kMostWordLineBytes);
        if (meaningRead == text::LineRead::kEnd) {
            if (!reader->ReadError().empty())
                return "无法读取词书文件 " + bookPath + "（" + reader->ReadError() + "）";
            return "词书 " + bookPath + " 只有 " + std::to_string(i - 1) + " 个单词，少于书目中的 " +
                   std::to_string(s.BookWordCount) + " 个";
        }
        if (i >= s.UnitFirstWord && i <= s.UnitLastWord) {
            if (wordRead == text::LineRead::kTooLong || meaningRead == text::LineRead::kTooLong) {
                const size_t line =
                    wordRead == text::LineRead::kTooLong ? reader->LineNumber() - 1 : reader->LineNumber();
                return "词书 " + bookPath + " 第 " + std::to_string(line) + " 行无法读取（" +
                       LineTooLongNote(cipher::kMostWordLineBytes) + "）";
            }
            auto word = bookCipher.Decode(wordLine);
            auto meaning = bookCipher.Decode(meaningLine);
            if (!word.ok || !meaning.ok) {
                size_t line = word.ok ? reader->LineNumber() : reader->LineNumber() - 1;
                return "词书 " + bookPath + " 第 " + std::to_string(line) + " 行无法解密";
            }
            words.push_back(WordEntry{std::move(word.text), std::move(meaning.text)});
        }
        if (i > s.UnitLastWord || i >= s.BookWordCount)
            return {};
    }
}

// The marks file is read and parsed once for the whole unit; each word's key is then looked up in
// memory. A value reads as the profile reader's ReadInt reads it: its leading whole number, and
// -1 (not marked) when the key is absent. A marks file too large to read leaves every word
// unmarked, and what the learner is told is returned.
std::string ApplyMarks(const TrainerState& state, int32_t bookNumber, WordList& words) {
    const std::string path = MarksFilePath(state, bookNumber);
    const files::FileBytes bytes = files::ReadFileBytes(path, kMostMarksBytes);
    if (bytes.TooLarge())
        return MarksNotRead(path);
    if (!bytes)
        return {};
    const ini::ProfileDocument marks(*bytes);
    const int32_t first = state.UnitFirstWord;
    for (size_t k = 0; k < words.size(); ++k) {
        const std::optional<std::string> raw =
            marks.GetRaw("mark", std::to_string(first + static_cast<int32_t>(k)));
        const int32_t v = raw ? ini::LeadingInt(*raw) : -1;
        words[k].Marked = (v != -1 && v != 0) ? -1 : 0;
    }
    return {};
}

// The three passes over the unit's words, with a progress when there is something to make.
// Returns the folders that could not take new files.
std::vector<std::string> MakeUnitWavs(TrainerState& s, messages::MessageService& messages, VoiceFace* voices,
                                      const WaveProgressMaker& makeProgress) {
    // Each folder is read once; the count and the passes look the words' files up in the readings.
    files::FolderListing male = files::FolderListing::Read(s.MaleWavFolder);
    files::FolderListing female = files::FolderListing::Read(s.FemaleWavFolder);
    files::FolderListing chinese = files::FolderListing::Read(s.ChineseWavFolder);
    WaveRun run;
    std::unique_ptr<WaveProgress> progress;
    if (makeProgress) {
        const int total =
            CountWordWavsToMake(s, male) + CountWordWavsToMake(s, female) + CountWordWavsToMake(s, chinese);
        if (total > 0)
            progress = makeProgress();
        if (progress) {
            progress->Start(total);
            run.progress = progress.get();
        }
    }
    std::vector<std::string> unwritable;
    if (!MakeWordWavs(s, messages, voices, s.MaleVoiceIndex, s.MaleWavFolder, false, &run, &male))
        unwritable.push_back(s.MaleWavFolder);
    if (!MakeWordWavs(s, messages, voices, s.FemaleVoiceIndex, s.FemaleWavFolder, false, &run, &female))
        unwritable.push_back(s.FemaleWavFolder);
    if (!MakeWordWavs(s, messages, voices, s.ChineseVoiceIndex, s.ChineseWavFolder, true, &run, &chinese))
        unwritable.push_back(s.ChineseWavFolder);
    if (progress)
        progress->Finish();
    return unwritable;
}

}  // namespace

void SetWordWavFolders(TrainerState& s) {
    const std::string english = files::ProgramFolder() + "english/";
    s.MaleWavFolder = english + "emale/";
    s.FemaleWavFolder = english + "efemale/";
    s.ChineseWavFolder = english + "cmale/";
}

std::string WordBookPath(int32_t bookNumber) {
    return files::ProgramFolder() + "word/book" + std::to_string(bookNumber) + ".txt";
}

std::string MarksFilePath(const TrainerState& state, int32_t bookNumber) {
    return state.MarkFolder + "/" + std::to_string(bookNumber) + ".bak";
}

std::string MarksNotRead(const std::string& path) {
    return "无法读取标记文件 " + path + "（" + TooLargeNote(kMostMarksBytes) + "），单词的标记没有调入";
}

bool LoadUnitWords(TrainerState& s, messages::MessageService& messages, const UnitChoice& choice,
                   VoiceFace* voices, const WaveProgressMaker& progress) {
    s.BookNumber = choice.BookNumber;
    s.WordsPerUnit = choice.WordsPerUnit;
    s.UnitIndex = choice.UnitIndex;
    s.UnitFirstWord = choice.WordsPerUnit * choice.UnitIndex + 1;
    s.UnitLastWord = choice.WordsPerUnit * (choice.UnitIndex + 1);

    SetWordWavFolders(s);
    const std::string english = files::ProgramFolder() + "english/";
    const std::pair<std::string, std::string> folders[] = {{english, files::ProgramFolder()},
                                                           {s.MaleWavFolder, english},
                                                           {s.FemaleWavFolder, english},
                                                           {s.ChineseWavFolder, english}};
    for (const auto& [folder, parent] : folders) {
        // A read-only program folder cannot hold the wave folders: the words are still loaded
        // and the learner is told once, below, that they have no sound.
        std::error_code ec;
        if (!std::filesystem::exists(folder, ec) && !TakesNewFiles(parent))
            continue;
        if (!EnsureFolder(folder, messages))
            return false;
    }

    if (voices) {
        const int count = voices->VoiceCount();
        voices->SelectVoice(count >= 4 ? 3 : count - 1);
    }

    WordList words;
    const std::string failure = ReadUnitPairs(s, WordBookPath(choice.BookNumber), words);
    const std::string marksFailure = ApplyMarks(s, choice.BookNumber, words);
    s.ReadingWords = std::move(words);
    if (!failure.empty())
        messages.ShowInfo(failure);
    if (!marksFailure.empty())
        messages.ShowInfo(marksFailure);

    // The words are shown even when their sounds cannot be made; the learner is told once.
    const std::vector<std::string> unwritable = MakeUnitWavs(s, messages, voices, progress);
    if (!unwritable.empty())
        messages.ShowPlain(WavesNotMade(unwritable));
    if (const std::vector<std::string> silent = WordsWithoutWave(s); !silent.empty())
        messages.ShowPlain(WordsWithoutSound(silent));
    return failure.empty();
}

void CmdOk_Click(TrainerState& state, messages::MessageService& messages, const UnitChoice& choice,
                 VoiceFace* voices, const WaveProgressMaker& progress) {
    LoadUnitWords(state, messages, choice, voices, progress);
    SetWordWavPaths(state);
}

}  // namespace trainer
