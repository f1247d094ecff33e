#include "trainer/words/word_loading.h"

#include <filesystem>

#include "cipher/word_line.h"
#include "platform/basic/vb.h"
#include "platform/files/program_folder.h"
#include "platform/text/line_reader.h"
#include "trainer/core/messages.h"
#include "trainer/core/rwini.h"
#include "trainer/core/trainer_state.h"
#include "trainer/core/voice_face.h"
#include "trainer/words/wave_cache.h"

namespace trainer {
namespace {

// Reads pairs 1 .. min(UnitLastWord + 1, BookWordCount) and keeps those of the unit. On a failure
// the words read so far are kept and the reason is returned.
std::string ReadUnitPairs(const std::string& bookPath, WordList& words) {
    const TrainerState& s = State();
    auto reader = text::LineReader::FromFile(bookPath);
    if (!reader)
        return "找不到词书文件 " + bookPath;
    std::string wordLine, meaningLine;
    for (int32_t i = 1;; ++i) {
        if (!reader->ReadLine(wordLine) || !reader->ReadLine(meaningLine)) {
            return "词书 " + bookPath + " 只有 " + std::to_string(i - 1) + " 个单词，少于书目中的 " +
                   std::to_string(s.BookWordCount) + " 个";
        }
        if (i >= s.UnitFirstWord && i <= s.UnitLastWord) {
            auto word = cipher::DecodeWordLine(wordLine, cipher::kWordBookKey);
            auto meaning = cipher::DecodeWordLine(meaningLine, cipher::kWordBookKey);
            if (!word.ok || !meaning.ok) {
                size_t line = word.ok ? reader->LineNumber() : reader->LineNumber() - 1;
                return "词书 " + bookPath + " 第 " + std::to_string(line) + " 行无法解密";
            }
            words.push_back(WordEntry{word.text, meaning.text});
        }
        if (i > s.UnitLastWord || i >= s.BookWordCount)
            return {};
    }
}

void ApplyMarks(int32_t bookNumber, WordList& words) {
    const std::string path = MarksFilePath(bookNumber);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    rwini ini;
    ini.SpecifyIni(path);
    const int32_t first = State().UnitFirstWord;
    for (size_t k = 0; k < words.size(); ++k) {
        double v = ini.ReadInt("mark", std::to_string(first + static_cast<int32_t>(k)));
        words[k].Marked = (v != -1 && vb::Round(v) != 0) ? -1 : 0;
    }
}

// The three passes over the unit's words, with a progress when there is something to make.
void MakeUnitWavs() {
    TrainerState& s = State();
    WaveRun run;
    std::unique_ptr<WaveProgress> progress;
    if (WaveProgressHook()) {
        const int total = CountWordWavsToMake(s.MaleWavFolder) + CountWordWavsToMake(s.FemaleWavFolder) +
                          CountWordWavsToMake(s.ChineseWavFolder);
        if (total > 0)
            progress = WaveProgressHook()();
        if (progress) {
            progress->Start(total);
            run.progress = progress.get();
        }
    }
    MakeWordWavs(s.MaleVoiceIndex, s.MaleWavFolder, false, &run);
    MakeWordWavs(s.FemaleVoiceIndex, s.FemaleWavFolder, false, &run);
    MakeWordWavs(s.ChineseVoiceIndex, s.ChineseWavFolder, true, &run);
    if (progress)
        progress->Finish();
}

}  // namespace

std::string WordBookPath(int32_t bookNumber) {
    return files::ProgramFolder() + "word/book" + std::to_string(bookNumber) + ".txt";
}

std::string MarksFilePath(int32_t bookNumber) {
    return State().MarkFolder + "/" + std::to_string(bookNumber) + ".bak";
}

bool LoadUnitWords(const UnitChoice& choice) {
    TrainerState& s = State();
    s.BookNumber = choice.BookNumber;
    s.WordsPerUnit = choice.WordsPerUnit;
    s.UnitIndex = choice.UnitIndex;
    s.UnitFirstWord = choice.WordsPerUnit * choice.UnitIndex + 1;
    s.UnitLastWord = choice.WordsPerUnit * (choice.UnitIndex + 1);

    const std::string english = files::ProgramFolder() + "english/";
    s.MaleWavFolder = english + "emale/";
    s.FemaleWavFolder = english + "efemale/";
    s.ChineseWavFolder = english + "cmale/";
    for (const std::string& folder : {english, s.MaleWavFolder, s.FemaleWavFolder, s.ChineseWavFolder}) {
        if (!EnsureFolder(folder))
            return false;
    }

    if (s.VoiceSet) {
        const int count = s.VoiceSet->VoiceCount();
        s.VoiceSet->SelectVoice(count >= 4 ? 3 : count - 1);
    }

    WordList words;
    const std::string failure = ReadUnitPairs(WordBookPath(choice.BookNumber), words);
    ApplyMarks(choice.BookNumber, words);
    s.ReadingWords = std::move(words);
    if (!failure.empty())
        ShowInfo(failure);

    MakeUnitWavs();
    return failure.empty();
}

void CmdOk_Click(const UnitChoice& choice) {
    LoadUnitWords(choice);
    SetWordWavPaths();
}

}  // namespace trainer
