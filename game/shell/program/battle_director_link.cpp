#include "game/shell/program/battle_director_link.h"

#include <QApplication>

#include "game/shell/game_loop/game_loop.h"
#include "game/shell/menus/menu_toolkit.h"
#include "game/shell/program/battle_program.h"
#include "game/world/entities/entity_store.h"
#include "trainer/core/trainer_state.h"
#include "trainer/core/voice_face.h"
#include "trainer/settings/settings.h"

namespace shell {

world::BattleChoice BattleChoiceOf(const trainer::TrainerState& trainer) {
    world::BattleChoice choice;
    choice.BookNumber = trainer.BookNumber;
    choice.BookWordCount = trainer.BookWordCount;
    choice.UnitFirstWord = trainer.UnitFirstWord;
    choice.UnitLastWord = trainer.UnitLastWord;
    choice.GameLevel = trainer.GameLevel;
    choice.RankLevel = trainer.RankLevel;
    return choice;
}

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
    // Without the trainer's speech window there is no voice to speak with; the word timer then
    // finds no wave for the word and plays nothing.
    if (trainer::VoiceFace* voice = trainer::State().VoiceSet)
        voice->FileSaveToWave(word, file);
}

world::BattleChoice ProgramDirectorShell::Choice() const {
    return BattleChoiceOf(trainer::State());
}

void ProgramDirectorShell::SetGameLevel(int16_t level) {
    trainer::State().GameLevel = level;
}

void ProgramDirectorShell::SaveRankLevel(int16_t post) {
    trainer::State().RankLevel = post;
    trainer::SaveRankLevel();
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
