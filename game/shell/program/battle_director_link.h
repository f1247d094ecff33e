#pragma once
// The battle director inside the battle program: its cards, beep, clock, word timer and end come
// from the battle's session and the parts it runs, the learner's choice, speech voice and saved
// post from the trainer's hand-over, and the game loop reaches it through the battle-world
// interface.
#include <chrono>

#include "game/shell/game_loop/game_links.h"
#include "game/shell/game_loop/world_battle.h"
#include "game/shell/launch/battle_handover.h"
#include "game/shell/program/battle_session.h"
#include "game/world/director/battle_director.h"

namespace shell {

class ProgramDirectorShell final : public world::DirectorShell {
public:
    ProgramDirectorShell(BattleSession& session, BattleHandover& handover)
        : session_(session), parts_(session.parts()), handover_(handover) {}

    void ShowStatusScreen(std::string_view code) override;
    void ShowMessageScreen(const std::string& title, const std::string& text) override;
    std::string GameVersion() const override;
    void Beep() override;
    void EndProgram() override;
    double SystemTimer() const override;
    void SeedRandom(double seed) override;
    void SetSoundOn(bool on) override;
    std::string ProgramFolder() const override;
    void SpeakToWave(const std::string& word, const std::string& file) override;
    std::string TrainerWavFolder() const override;
    // The level card stays up with a progress line under its text, redrawn at most once a frame,
    // the window's events delivered with it; Esc ends the game as it does in the game.
    bool ShowWaveProgress(int done, int total) override;
    world::BattleChoice Choice() const override;
    void SetGameLevel(int16_t level) override;
    void SaveRankLevel(int16_t post) override;
    void StartWordTimer() override;
    void ComputeScreenLayout() override;
    void ResetInput() override;
    void LoadMusic() override;

private:
    BattleSession& session_;
    const BattleSessionParts& parts_;
    BattleHandover& handover_;
    std::chrono::steady_clock::time_point lastProgressFrame_;
};

// What the game loop asks of the battle world: the world's own turn (entities, players,
// production, computer players, effects), and the director's set-up, mission turn and end check.
class ProgramBattleWorld final : public WorldBattle {
public:
    ProgramBattleWorld(world::World& w, const world::BattleChoice& choice, world::BattleDirector& director)
        : WorldBattle(w, choice), director_(director) {}

    // Every game starts here, a new one or a joined network game; only a game whose battle is
    // then set up has a mission and an end.
    void ClearPlayers() override {
        WorldBattle::ClearPlayers();
        director_.StandDown();
    }
    void StartBattle(double a, double b, double seed) override { director_.StartBattle(a, b, seed); }
    void ResetBattleCounters() override { director_.ResetBattleCounters(); }
    void DirectBattle() override { director_.DirectBattle(); }
    void CheckBattleEnd() override { director_.CheckBattleEnd(); }

private:
    world::BattleDirector& director_;
};

}  // namespace shell
