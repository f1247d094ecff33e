#pragma once
// What the game loop asks of the parts around it: the battle world (entities, players,
// production, computer players, effects, the battle director), the frame renderer, the network
// client and the in-game input. Each starts as a stand-in that does nothing, so the loop runs
// with an empty world until those parts are in place.
#include <array>
#include <string>

#include "game/shell/game_loop/scrolling.h"

namespace shell {

class GameLoop;

class BattleWorld {
public:
    virtual ~BattleWorld() = default;
    // ClearEntity for every slot up to LastEntitySlot, then LastEntitySlot = 0.
    virtual void ClearEntities() {}
    virtual void ClearPlayers() {}
    // A new player slot (side, money, tech level); 0 when none is free.
    virtual int AddPlayer(int /*side*/, int /*money*/, int /*techLevel*/) { return 0; }
    virtual void SetPlayerSide(int /*player*/, int /*side*/) {}
    virtual void AddComputerPlayer(int /*option*/, int /*player*/) {}
    virtual void StartBattle(double /*a*/, double /*b*/, double /*seed*/) {}
    virtual void ResetBattleCounters() {}
    virtual void UpdateProduction() {}
    virtual void RunComputerPlayers() {}
    virtual void RunAutoEngage() {}
    virtual void UpdateVisualEffects() {}
    virtual void DirectBattle() {}
    virtual void CheckBattleEnd() {}
    virtual void UpdateEntities() {}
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
};

class NullRenderer final : public FrameRenderer {
public:
    void RenderFrame() override {}
    void RedrawControlPanel() override {}
    void RedrawTerrainView() override {}
    void ScrollTerrainView(int, int) override {}
};

class NetworkLink {
public:
    virtual ~NetworkLink() = default;
    virtual bool Connected() const { return false; }
    virtual void ProcessNetEvents() {}
    virtual void Disconnect() {}
};

// Mouse and keyboard of a running game (HandleMouse, then HandleKeyboard).
class GameInterface {
public:
    virtual ~GameInterface() = default;
    virtual void UpdateInterface(GameLoop& loop) = 0;
    // A new game's view reset: nothing of the last game stays selected, dragged or half-typed.
    virtual void ResetForNewGame() {}
};

// The network message lines shown over the game view: entries 1 to 10.
struct MessageLines {
    int MessageLineCount = 4;
    std::array<bool, 11> LineUsed{};
    std::array<std::string, 11> LineTexts{};
};

// One line leaves: lines 2 to MessageLineCount move up and the last one's flag is cleared (its
// text stays).
void ScrollMessageLines(MessageLines& lines);

}  // namespace shell
