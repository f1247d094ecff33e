#pragma once
// What the game loop asks of the parts around it: the battle world (entities, players,
// production, computer players, effects, the battle director), the frame renderer, the network
// client and the in-game input. Each has a Null class beside it that does nothing, which the loop
// uses until those parts are in place, so it runs with an empty world.
#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "game/shell/game_loop/scrolling.h"

namespace shell {

class GameLoop;

class BattleWorld {
public:
    virtual ~BattleWorld() = default;
    // ClearEntity for every slot up to LastEntitySlot, then LastEntitySlot = 0.
    virtual void ClearEntities() = 0;
    virtual void ClearPlayers() = 0;
    // A new player slot (side, money, tech level); 0 when none is free.
    virtual int AddPlayer(int side, int money, int techLevel) = 0;
    virtual void SetPlayerSide(int player, int side) = 0;
    // The player slot of the person at this machine.
    virtual void SetLocalPlayer(int player) = 0;
    virtual void AddComputerPlayer(int option, int player) = 0;
    virtual void StartBattle(double a, double b, double seed) = 0;
    virtual void ResetBattleCounters() = 0;
    virtual void UpdateProduction() = 0;
    virtual void RunComputerPlayers() = 0;
    virtual void RunAutoEngage() = 0;
    virtual void UpdateVisualEffects() = 0;
    virtual void DirectBattle() = 0;
    virtual void CheckBattleEnd() = 0;
    virtual void UpdateEntities() = 0;
};

// An empty world: no entities or players, and a turn does nothing.
class NullBattleWorld : public BattleWorld {
public:
    void ClearEntities() override {}
    void ClearPlayers() override {}
    int AddPlayer(int, int, int) override { return 0; }
    void SetPlayerSide(int, int) override {}
    void SetLocalPlayer(int) override {}
    void AddComputerPlayer(int, int) override {}
    void StartBattle(double, double, double) override {}
    void ResetBattleCounters() override {}
    void UpdateProduction() override {}
    void RunComputerPlayers() override {}
    void RunAutoEngage() override {}
    void UpdateVisualEffects() override {}
    void DirectBattle() override {}
    void CheckBattleEnd() override {}
    void UpdateEntities() override {}
};

// The terrain layer as the frame sees it: besides the redraw and the shift, the water animation
// that each frame without scrolling asks for.
class TerrainLayer : public TerrainView {
public:
    virtual void AnimateWaterTiles() = 0;
};

// The frame: RenderFrame composes one frame and flips; the terrain operations redraw or shift
// the terrain layer.
class FrameRenderer : public TerrainView {
public:
    virtual void RenderFrame() = 0;
    virtual void RedrawControlPanel() = 0;
    // Only the three build buttons of the panel layer (after a change of the build options or
    // the production queue).
    virtual void DrawBuildButtons() = 0;
};

class NullRenderer : public FrameRenderer {
public:
    void RenderFrame() override {}
    void RedrawControlPanel() override {}
    void DrawBuildButtons() override {}
    void RedrawTerrainView() override {}
    void ScrollTerrainView(int, int) override {}
};

class NetworkLink {
public:
    virtual ~NetworkLink() = default;
    virtual bool Connected() const = 0;
    virtual void ProcessNetEvents() = 0;
    virtual void Disconnect() = 0;
};

// Never connected.
class NullNetworkLink : public NetworkLink {
public:
    bool Connected() const override { return false; }
    void ProcessNetEvents() override {}
    void Disconnect() override {}
};

// Mouse and keyboard of a running game (HandleMouse, then HandleKeyboard).
class GameInterface {
public:
    virtual ~GameInterface() = default;
    virtual void UpdateInterface(GameLoop& loop) = 0;
    // A new game's view reset: nothing of the last game stays selected, dragged or half-typed.
    virtual void ResetForNewGame() = 0;
};

// The network message lines shown over the game view: entries 1 to 10.
struct MessageLines {
    using Clock = std::chrono::steady_clock;
    int MessageLineCount = 4;
    std::array<bool, 11> LineUsed{};
    std::array<std::string, 11> LineTexts{};
    // When each line came; the time moves with its line.
    std::array<Clock::time_point, 11> LineCameAt{};
    // The clock those times are read from (tests give their own).
    std::function<Clock::time_point()> now = Clock::now;
};

// One line leaves: lines 2 to MessageLineCount move up and the last one's flag is cleared (its
// text stays).
void ScrollMessageLines(MessageLines& lines);

// How long a game shows a message line at the least before the lines scroll it away by
// themselves: long enough to read it, however fast the turns go. A line pushed off by newer ones
// goes at once.
inline constexpr std::chrono::milliseconds kMessageLineReadingTime{3000};

// Whether a scroll may take the top line away: it is not in use, or has been up for the reading
// time.
bool TopMessageLineRead(const MessageLines& lines);

}  // namespace shell
