// The word battle: its set-up, the words given to the enemy tanks, the typed word and the reports.
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cipher/word_line.h"
#include "game/world/director/battle_director.h"
#include "game/world/director/battle_reports.h"
#include "game/world/director/battle_words.h"
#include "game/world/entities/entity_store.h"
#include "platform/basic/vb.h"

namespace world {

// Places the learner's laser gun, base and heavy tank at 13..14, 23..24 and 33..34 on both axes
// (Int(2*Rnd+k)+3). It then loads the words, makes the wave folder and waves, sets the counts, and
// starts the clock and the timer. The units are made before loading, so they exist even when a
// failed load ends the program.
void BattleDirector::SetUpWordBattle() {
    BattleState& b = w_.Battle;
    b.WordsAnswered = 0;
    int x = static_cast<int>(vb::Int(2 * Rnd() + 10)) + 3;
    int y = static_cast<int>(vb::Int(2 * Rnd() + 10)) + 3;
    Create(kDefLaserGun, 1, x, y);
    x = static_cast<int>(vb::Int(2 * Rnd() + 20)) + 3;
    y = static_cast<int>(vb::Int(2 * Rnd() + 20)) + 3;
    Create(kDefBase, 1, x, y);
    x = static_cast<int>(vb::Int(2 * Rnd() + 30)) + 3;
    y = static_cast<int>(vb::Int(2 * Rnd() + 30)) + 3;
    Create(kDefHeavyTank, 1, x, y);

    // LoadWords has already beeped, shown its message and ended the program.
    if (!LoadWords())
        return;
    b.EnglishWavFolder = shell_.ProgramFolder() + "english/";
    std::error_code ec;
    std::filesystem::create_directories(b.EnglishWavFolder, ec);
    // create_directories reports failure only through ec. A file holding the folder's name leaves
    // no folder, so the result is checked with is_directory.
    if (!std::filesystem::is_directory(b.EnglishWavFolder, ec)) {
        shell_.Beep();
        w_.Services.messages->ShowMessage("建立" + b.EnglishWavFolder + "不成功!");
        EndProgram();
        return;
    }
    MakeWordWaves();
    // The counts are set once the waves are done, with one tank to destroy per word.
    b.WordCount = static_cast<int32_t>(b.BattleWords.size());
    b.TanksToDestroy = b.WordCount;
    b.BattleStartTime = shell_.SystemTimer();
    shell_.StartWordTimer();
}

// Words, serials and counts are cleared first, so a failed load leaves an empty battle.
bool BattleDirector::LoadWords() {
    BattleState& b = w_.Battle;
    b.BattleWords.clear();
    b.WordTargetSerials.clear();
    b.WordCount = b.TanksToDestroy = 0;
    const BattleChoice choice = shell_.Choice();
    const std::string path = WordBookPath(shell_.ProgramFolder(), choice.BookNumber);
    // The reader gets kMostWordBookBytes as its limit. An oversized book yields no reader and
    // falls through to the failure message.
    auto book = text::LineReader::FromFile(path, cipher::kMostWordBookBytes);
    if (book)
        b.BattleWords =
            ReadUnitWords(*book, choice.UnitFirstWord, choice.UnitLastWord, choice.BookWordCount).words;
    // A book whose reading failed part way is not fought with the words read before it failed.
    if (book && !book->ReadError().empty())
        b.BattleWords.clear();
    if (!b.BattleWords.empty())
        return true;
    // Without a word there is nothing to fight for: the battle would be won before it began.
    shell_.Beep();
    w_.Services.messages->ShowMessage("读取" + path + "不成功!");
    EndProgram();
    return false;
}

// The progress callback's result is handed back to MakeWordWaveFiles; once it reports Esc, no
// further word is spoken.
void BattleDirector::MakeWordWaves() {
    BattleState& b = w_.Battle;
    MakeWordWaveFiles(
        b.BattleWords, b.EnglishWavFolder, shell_.TrainerWavFolder(),
        [this](const std::string& word, const std::string& file) { shell_.SpeakToWave(word, file); },
        [this](int done, int total) { return shell_.ShowWaveProgress(done, total); });
}

void BattleDirector::RunWordBattle() {
    BattleState& b = w_.Battle;
    // The cell is drawn before the victory check, so every turn takes two random draws, even a
    // winning one.
    const int x = static_cast<int>(vb::Int(30 * Rnd() + 30)) + 1;
    const int y = static_cast<int>(vb::Int(40 * Rnd() + 50)) + 1;
    if (b.WordsAnswered >= b.WordCount) {
        ShowVictoryReport();
        return;
    }
    // A tank is placed only when fewer than two enemy units live and the cell is free. It takes
    // the first word with Assigned 0, in book order, or no word when all are out.
    if (CountSideUnits(2) < 2 && TileFree(x, y)) {
        const int s = Create(kDefHeavyTank, 2, x, y);
        // A refused tank takes no word, so no word is lost to slot 0.
        if (s > 0) {
            // Resized on every placement because the words may be set or reloaded without their
            // serials; serial i belongs to word i.
            b.WordTargetSerials.resize(b.BattleWords.size());
            for (size_t i = 0; i < b.BattleWords.size(); ++i) {
                BattleWord& word = b.BattleWords[i];
                if (word.Assigned != 0)
                    continue;
                Entity& tank = EntityAt(w_, s);
                tank.Meaning = word.Meaning;
                tank.Word = word.Word;
                word.Assigned = -1;
                word.Target = s;
                b.WordTargetSerials[i] = tank.Serial;
                break;
            }
        }
    }
    // The turn reports defeat only after more than 60 seconds without a learner unit; the end
    // check reports it sooner.
    if (!SideHasUnits(1) && std::abs(shell_.SystemTimer() - b.BattleStartTime) / 60 > 1)
        ShowDefeatReport();
}

// Acts only in the word battle. It answers the first entry whose word equals typed exactly and
// whose Target is a tank slot, not 0 (unassigned) or -1 (answered). It hands the shot that slot
// and the saved serial, then marks the entry answered.
void BattleDirector::SubmitTypedWord(const std::string& typed) {
    if (shell_.Choice().GameLevel != kWordBattleLevel)
        return;
    BattleState& b = w_.Battle;
    // Resized so that index i is valid even when the words were set without a turn sizing the
    // serials.
    b.WordTargetSerials.resize(b.BattleWords.size());
    for (size_t i = 0; i < b.BattleWords.size(); ++i) {
        BattleWord& word = b.BattleWords[i];
        if (word.Target == 0 || word.Target == -1 || word.Word != typed)
            continue;
        SetTargetHit(word.Target, b.WordTargetSerials[i]);
        word.Target = -1;
        ++b.WordsAnswered;
        return;
    }
}

// Target -1 means no target; otherwise the hit, its slot and its serial are recorded for the word
// shot.
void BattleDirector::SetTargetHit(int target, uint32_t serial) {
    if (target == -1)
        return;
    w_.Battle.WordHitFlag = true;
    w_.Battle.WordHitTarget = target;
    w_.Battle.WordHitSerial = serial;
}

// The report counts TanksToDestroy rather than WordsAnswered. The post is saved only when the
// report changes it.
void BattleDirector::ShowVictoryReport() {
    BattleState& b = w_.Battle;
    const int16_t post = shell_.Choice().RankLevel;
    const VictoryReport report =
        MakeVictoryReport(b.BattleStartTime, shell_.SystemTimer(), b.TanksToDestroy, post);
    if (report.post != post)
        shell_.SaveRankLevel(static_cast<int16_t>(report.post));
    EndWithReport(report.text);
}

// An answered word is one that was given out (Assigned nonzero) and whose Target was then set to
// -1.
void BattleDirector::ShowDefeatReport() {
    int answered = 0;
    for (const BattleWord& word : w_.Battle.BattleWords) {
        if (word.Assigned != 0 && word.Target == -1)
            ++answered;
    }
    EndWithReport(DefeatReportText(answered));
}

void BattleDirector::EndWithReport(const std::string& text) {
    shell_.ShowMessageScreen(ReportTitle(shell_.GameVersion()), text);
    EndProgram();
}

}  // namespace world
