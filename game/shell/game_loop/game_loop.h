#pragma once
// The battle's frame loop and what surrounds it: a new single-player game, joining a network
// game, the screen layout and the scroll state. One turn per displayed frame until GameOver.
#include <functional>

#include "game/shell/game_loop/game_links.h"
#include "game/shell/game_loop/screen_layout.h"
#include "game/shell/game_loop/scrolling.h"
#include "game/shell/menus/ui_context.h"
#include "game/world/state/world.h"

namespace shell {

// The map arguments of a new game (width and height in tiles first).
inline constexpr std::array<int, 20> kNewGameMapValues = {140, 140, 1, 5,  5, 10, 70, 3, 3, 5,
                                                          5,   3,   4, 30, 4, 3,  4,  6, 3, 10};

// Turns between two scrolls of the message lines.
inline constexpr int kTurnsPerMessageScroll = 21;

struct GameLoopLinks {
    BattleWorld* battle = nullptr;
    FrameRenderer* renderer = nullptr;
    NetworkLink* network = nullptr;
    GameInterface* input = nullptr;  // the in-game input; a stand-in when null
};

class GameLoop : public world::ViewLink {
public:
    // soundOn is the battle's sound switch, turned off while a battle is built. The world's view
    // once its owner plugs it in.
    GameLoop(const UiContext& ui, world::World& world, bool& soundOn);

    void SetLinks(const GameLoopLinks& links);

    // --- layout and scrolling
    void ComputeScreenLayout();
    void SetScrollLimits(const world::MapSizeRecord& mapSize) override;
    void AccelerateScroll(int direction) { shell::AccelerateScroll(scroll, direction); }
    void UpdateScrollMomentum() { shell::UpdateScrollMomentum(scroll, *links_.renderer); }
    void ScrollView(int direction) { shell::ScrollView(scroll, *links_.renderer, direction); }

    // --- games
    void StartNewGame(double a, double b, int c);
    void ClearGameObjects();
    void ResetGameView();
    void ClearGameOver() { GameOver = false; }
    void SetupNewMap(double a, double b, float seed);
    void JoinNetworkGame(int unused = 0);
    int RunGame();
    void EndGame(int result) {
        GameOver = true;
        GameResult = result;
    }
    void UpdateInterface();

    ScreenLayout layout;
    ScrollState scroll;
    MessageLines lines;
    bool GameOver = false;
    int GameResult = 0;
    int LocalPlayer = 0;
    // The first two arguments of the last StartNewGame (kept, not read).
    double NewGameA = 0;
    double NewGameB = 0;
    // Turns since the message lines last scrolled; it stays at 21 while the top line waits to be
    // read.
    int TurnCounter = 0;
    // Called after each turn's steps (tests and tools watch the loop here).
    std::function<void(int turn)> afterTurn;

    const UiContext& ui() const { return ui_; }
    world::World& world() { return world_; }

private:
    const UiContext& ui_;
    world::World& world_;
    bool& soundOn_;
    GameLoopLinks links_;
    std::unique_ptr<GameInterface> standInInput_;
};

// Until the in-game input is in place: arrow keys and the screen's edge pixels scroll, Esc ends
// the game.
class ScrollAndEscInput final : public GameInterface {
public:
    void UpdateInterface(GameLoop& loop) override;
    // Keeps nothing from one game to the next.
    void ResetForNewGame() override {}
};

}  // namespace shell
