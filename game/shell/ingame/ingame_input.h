#pragma once
// The mouse and keyboard of a running game, once per turn of the game loop: selecting units with
// a click or a drag box, ordering them to a map point or telling a unit to deploy (as game
// events), the build slots and the radar button of the control panel, scrolling at the screen's
// edge pixels and with the arrow keys, the chat line, and Esc back to the main menu. Also the
// Alt+Tab check that runs inside the game window's key event and hands the display back to the
// desktop while the window is minimised.
#include <chrono>
#include <optional>

#include "game/shell/game_loop/game_loop.h"
#include "game/shell/ingame/ingame_links.h"
#include "game/shell/ingame/ingame_state.h"
#include "game/shell/ingame/view_coords.h"
#include "game/world/maths/vector3.h"
#include "game/world/state/world.h"

namespace shell {

// T starts a chat line.
inline constexpr int kChatKey = 84;

// Removes destroyed entities from the selection (the entity store's side of it).
class SelectionKeeper final : public world::SelectionLink {
public:
    explicit SelectionKeeper(SelectionList& list) : list_(list) {}
    void RemoveFromSelection(int slot) override;

private:
    SelectionList& list_;
};

class InGameInput final : public GameInterface {
public:
    // The loop's layout and scroll state are read live; the loop must outlive the input.
    InGameInput(const UiContext& ui, world::World& world, GameLoop& loop, const InGameLinks& links = {});

    void SetLinks(const InGameLinks& links);

    // HandleMouse, then HandleKeyboard.
    void UpdateInterface(GameLoop& loop) override;
    // Empties the selection and ends any drag, chat line or placing left from the last game.
    void ResetForNewGame() override { state_ = InGameState{}; }

    void HandleMouse();
    void HandleKeyboard();
    void HandleMapMouse();
    void HandleBuildPanel();
    void EdgeScrollAndDrag();
    void UpdateDragState();

    // a and b: corners in map pixels, put in order in place (a the top-left).
    void SelectUnitsInBox(world::Vector3& a, world::Vector3& b);
    // p in screen pixels.
    void SelectUnitAtPoint(const world::Vector3& p);
    // True when view point p lies strictly inside the picture of the entity's current frame.
    bool HitTestObject(int slot, const world::Vector3& p) const;
    // p in map pixels.
    void OrderSelectedUnits(const world::Vector3& p);
    // 1 with Ctrl alone, 2 with Alt alone, nothing with neither or both.
    std::optional<int> GetOrderModifier() const;

    // Runs in the input box's key-down event after the key is recorded.
    void CheckTaskSwitch();
    // Alt+Tab: minimise and wait; afterwards the keys are cleared, except those pressed during
    // the wait (an Esc that brought the learner back still acts). Not re-entered while waiting.
    void CheckAltTab();
    // The game window has lost the keyboard to another window, as a window manager's Alt+Tab
    // does without the keys ever reaching the window: the same as Alt+Tab. Nothing while waiting.
    void WindowDeactivated();
    // Gives the display back and waits until the learner is back at the window: until it is on
    // the screen and active again after it has left (minimised or lost the keyboard), or has not
    // left within minimiseGrace (no window manager took it), or the window gets a key, a click or
    // a close request.
    void MinimizeAndWait();
    std::chrono::milliseconds minimiseGrace{250};

    ViewCoords coords() const { return {loop_.scroll, loop_.layout}; }
    InGameState& state() { return state_; }
    const InGameState& state() const { return state_; }
    SelectionList& selection() { return state_.selection; }
    // What the entity store calls when a selected entity is destroyed.
    world::SelectionLink& selectionLink() { return keeper_; }

private:
    InputState& input() const { return ui_.input(); }
    int LocalPlayer() const;
    BuildPanelPlayers& players() const { return *links_.players; }
    // Minimises and waits, then clears the keys but those pressed during the wait.
    void WaitWhileAway();
    void PlaceBuildingAtMouse();
    void ClickBuildSlot(int slot);

    const UiContext& ui_;
    world::World& world_;
    GameLoop& loop_;
    InGameState state_;
    SelectionKeeper keeper_{state_.selection};
    InGameLinks links_;
    bool waiting_ = false;
};

}  // namespace shell
