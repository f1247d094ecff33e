#pragma once
// The in-game input's state as the battle frame draws it: the selection, the building waiting to
// be placed, the drag box and the chat line.
#include "game/shell/ingame/ingame_state.h"
#include "game/shell/input/input_state.h"
#include "game/shell/render/frame_links.h"

namespace shell {

class InGamePointer final : public PointerSource {
public:
    InGamePointer(const InGameState& state, const InputState& input) : state_(state), input_(input) {}
    int SelectionCount() const override { return state_.selection.SelectionCount; }
    int Selection(int s) const override {
        return s >= 1 && s <= kMaxSelection ? state_.selection.Selection[static_cast<size_t>(s)] : 0;
    }
    bool PlacingBuilding() const override { return state_.PlacingBuilding; }
    int PlacingType() const override { return state_.PlacingType; }
    bool Dragging() const override { return state_.Dragging; }
    world::Vector3 DragStart() const override { return {input_.DragStart.X, input_.DragStart.Y, 0}; }
    world::Vector3 DragEnd() const override { return {state_.DragEnd.X, state_.DragEnd.Y, 0}; }
    bool ChatMode() const override { return state_.ChatMode; }
    std::string ChatText() const override { return state_.ChatText; }

private:
    const InGameState& state_;
    const InputState& input_;
};

}  // namespace shell
