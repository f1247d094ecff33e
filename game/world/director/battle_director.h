#pragma once
// The battle director: sets up the three levels, runs each level's mission once per game-loop
// turn, gives the unit's words to the enemy tanks of the word battle, matches the typed word,
// counts the destroyed tanks and buildings, decides the end of a level and shows the end cards
// and reports. Levels by GameLevel: 0 "出生入死", 1 "防守反击", 2 the word battle.
#include <string>

#include "game/world/defs/carried_defs.h"
#include "game/world/director/director_shell.h"
#include "game/world/state/world.h"

namespace world {

inline constexpr int kWordBattleLevel = 2;

class BattleDirector final : public BattleCountersLink {
public:
    // The shell gives the learner's choice (book, unit, stage) and post.
    BattleDirector(World& w, DirectorShell& shell);

    // --- set-up
    void ResetBattleCounters();
    // a and b are not read; seed re-seeds the random generator in level 1.
    void StartBattle(double a, double b, double seed);
    // A game without a battle set-up (a joined network game) follows: no mission, no end check,
    // until the next StartBattle.
    void StandDown() { w_.Battle.Directed = false; }

    // --- every turn
    void DirectBattle();
    void CheckBattleEnd();
    void RunWordBattle();
    void SpawnWave(int wave);

    // --- the word battle
    // On Enter: the first word on a tank, not yet typed, that equals `typed` exactly is answered
    // and its tank becomes the word shot's target. Only in the word battle.
    void SubmitTypedWord(const std::string& typed);
    // The word shot is for the tank in slot `target` made with `serial`; target -1 is no shot.
    void SetTargetHit(int target, uint32_t serial);
    void ShowVictoryReport();
    void ShowDefeatReport();

    // --- counting
    void CountKill(World& w, int slot) override;
    bool SideHasUnits(int side) const;
    int CountSideUnits(int side) const;

    // --- cards
    void ShowWin() { shell_.ShowStatusScreen("WIN"); }
    void ShowLost() { shell_.ShowStatusScreen("LOST"); }
    void ShowLost2() { shell_.ShowStatusScreen("LOST2"); }
    void ShowGate();

    BattleState& state() { return w_.Battle; }

private:
    void SetUpFirstLevel();
    void SetUpSecondLevel(double seed);
    void SetUpWordBattle();
    bool LoadWords();
    void MakeWordWaves();
    void RunFirstMission();
    void RunSecondMission();
    void DecideFirstMission(bool won);
    void EndProgram();
    void EndWithReport(const std::string& text);

    float Rnd();
    bool TileFree(int x, int y) const;
    int Create(int def, int side, int x, int y, float z = 0);
    void SetZFromTile(int slot);

    World& w_;
    DirectorShell& shell_;
};

}  // namespace world
