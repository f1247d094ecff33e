#include "game/shell/program/battle_director_link.h"

#include <QApplication>

#include "game/shell/game_loop/game_loop.h"
#include "game/shell/menus/menu_toolkit.h"
#include "game/shell/program/battle_program.h"
#include "game/world/entities/entity_store.h"

namespace shell {

void ProgramDirectorShell::ShowStatusScreen(std::string_view code) {
    shell::ShowStatusScreen(program_.ui(), program_.card, "", "", code);
}

void ProgramDirectorShell::ShowMessageScreen(const std::string& title, const std::string& text) {
    shell::ShowMessageScreen(program_.ui(), program_.card, title, text);
}

std::string ProgramDirectorShell::GameVersion() const {
    return program_.GameVersion;
}

void ProgramDirectorShell::Beep() {
    QApplication::beep();
}

void ProgramDirectorShell::EndProgram() {
    program_.EndBattle(false);
}

double ProgramDirectorShell::SystemTimer() const {
    return program_.SystemTimer();
}

void ProgramDirectorShell::SeedRandom(double seed) {
    shell::SeedRandom(seed);
}

void ProgramDirectorShell::SetSoundOn(bool on) {
    program_.settings.SoundOn = on;
}

std::string ProgramDirectorShell::ProgramFolder() const {
    return program_.AppPath;
}

void ProgramDirectorShell::SpeakToWave(const std::string& word, const std::string& file) {
    // Without the trainer's speech voice no file is made; the word timer then finds no wave for
    // the word and plays nothing.
    if (program_.handover.speakToWave)
        program_.handover.speakToWave(word, file);
}

std::string ProgramDirectorShell::TrainerWavFolder() const {
    return program_.handover.trainerWavFolder;
}

bool ProgramDirectorShell::ShowWaveProgress(int done, int total) {
    // A word is spoken in about a millisecond: the card is redrawn once a frame, not once a word.
    constexpr std::chrono::milliseconds kFrame(16);
    const auto now = std::chrono::steady_clock::now();
    if (done > 0 && now - lastProgressFrame_ < kFrame)
        return true;
    lastProgressFrame_ = now;
    ShowStatusProgress(program_.ui(), program_.card, WaveProgressLine(done, total));
    program_.ui().DoEvents();
    if (!program_.input.KeyStates[vk::kEscape])
        return true;
    program_.loop().EndGame(1);
    return false;
}

world::BattleChoice ProgramDirectorShell::Choice() const {
    return program_.handover.choice;
}

void ProgramDirectorShell::SetGameLevel(int16_t level) {
    program_.handover.choice.GameLevel = level;
    if (program_.handover.setStage)
        program_.handover.setStage(level);
}

void ProgramDirectorShell::SaveRankLevel(int16_t post) {
    program_.handover.choice.RankLevel = post;
    if (program_.handover.saveRank)
        program_.handover.saveRank(post);
}

void ProgramDirectorShell::StartWordTimer() {
    program_.view.SetTimerWordEnabled(true);
    program_.TimerWord_Timer();
}

void ProgramDirectorShell::ComputeScreenLayout() {
    program_.loop().ComputeScreenLayout();
}

void ProgramDirectorShell::ResetInput() {
    ClearKeys(program_.input);
    FocusInputBox(program_.view);
}

void ProgramDirectorShell::LoadMusic() {
    shell::LoadMusic(program_.sound);
}

}  // namespace shell
