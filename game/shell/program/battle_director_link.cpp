/*
 * Answers the battle director's requests through the session, the session's parts and the
 * trainer's hand-over. Cards, layout, input and music go to the parts the session shares, the
 * clock and the end go to the session, and the learner's choice, speech voice and wave folder come
 * from the hand-over. SetGameLevel and SaveRankLevel write the hand-over's choice before calling
 * the trainer, so Choice returns the new values afterwards. ShowWaveProgress keeps the time of its
 * last redraw between calls.
 */
#include "game/shell/program/battle_director_link.h"

#include <QApplication>

#include "game/shell/game_loop/game_loop.h"
#include "game/shell/menus/menu_toolkit.h"
#include "game/world/entities/entity_store.h"

namespace shell {

void ProgramDirectorShell::ShowStatusScreen(std::string_view code) {
    shell::ShowStatusScreen(parts_.ui, parts_.card, "", "", code);
}

void ProgramDirectorShell::ShowMessageScreen(const std::string& title, const std::string& text) {
    shell::ShowMessageScreen(parts_.ui, parts_.card, title, text);
}

std::string ProgramDirectorShell::GameVersion() const {
    return parts_.gameVersion;
}

void ProgramDirectorShell::Beep() {
    QApplication::beep();
}

void ProgramDirectorShell::EndProgram() {
    // False means razevezo.Ini is not written; EndBattle then ends the process through the
    // options' end routine or std::exit.
    session_.EndBattle(false);
}

double ProgramDirectorShell::SystemTimer() const {
    return session_.SystemTimer();
}

void ProgramDirectorShell::SeedRandom(double seed) {
    parts_.random.Randomize(seed);
}

void ProgramDirectorShell::SetSoundOn(bool on) {
    parts_.settings.SoundOn = on;
}

std::string ProgramDirectorShell::ProgramFolder() const {
    return parts_.programFolder;
}

void ProgramDirectorShell::SpeakToWave(const std::string& word, const std::string& file) {
    // Without the trainer's speech voice no file is made; the word timer then finds no wave for
    // the word and plays nothing.
    if (handover_.speakToWave)
        handover_.speakToWave(word, file);
}

std::string ProgramDirectorShell::TrainerWavFolder() const {
    return handover_.trainerWavFolder;
}

bool ProgramDirectorShell::ShowWaveProgress(int done, int total) {
    // A word is spoken in about a millisecond: the card is redrawn once a frame, not once a word.
    constexpr std::chrono::milliseconds kFrame(16);
    const auto now = std::chrono::steady_clock::now();
    // A call with done 0 always draws, so the line shows at once. Later calls within 16 ms of the
    // last drawn one return true without drawing: after a draw, calls at 5 ms and 12 ms are
    // skipped and one at 17 ms draws.
    if (done > 0 && now - lastProgressFrame_ < kFrame)
        return true;
    lastProgressFrame_ = now;
    ShowStatusProgress(parts_.ui, parts_.card, WaveProgressLine(done, total));
    // Events are delivered before the key check, so an Esc pressed while the waves are made can
    // reach KeyStates.
    parts_.ui.DoEvents();
    if (!parts_.input.KeyStates[vk::kEscape])
        return true;
    // Returning false after ending the game tells the caller to stop making waves.
    parts_.loop.EndGame(1);
    return false;
}

world::BattleChoice ProgramDirectorShell::Choice() const {
    return handover_.choice;
}

void ProgramDirectorShell::SetGameLevel(int16_t level) {
    // The choice is updated before the callback, so Choice reports the level even when the trainer
    // gives no setStage.
    handover_.choice.GameLevel = level;
    if (handover_.setStage)
        handover_.setStage(level);
}

void ProgramDirectorShell::SaveRankLevel(int16_t post) {
    handover_.choice.RankLevel = post;
    if (handover_.saveRank)
        handover_.saveRank(post);
}

void ProgramDirectorShell::StartWordTimer() {
    parts_.view.SetTimerWordEnabled(true);
    // One tick runs right after enabling, so the first word's wave plays without waiting a timer
    // period.
    session_.TimerWord_Timer();
}

void ProgramDirectorShell::ComputeScreenLayout() {
    parts_.loop.ComputeScreenLayout();
}

void ProgramDirectorShell::ResetInput() {
    ClearKeys(parts_.input);
    FocusInputBox(parts_.view);
}

void ProgramDirectorShell::LoadMusic() {
    shell::LoadMusic(parts_.sound, parts_.messages);
}

}  // namespace shell
