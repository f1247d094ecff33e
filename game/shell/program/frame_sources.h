/*
 * Three adapters hold references to state owned elsewhere and read it on each call, so the frame,
 * HUD and panel always see the live values. They copy nothing when built, and each must not
 * outlive the objects it refers to. The only writes are `ClearWordHit` and `SetOptionAvailable`.
 * Indexed look-ups are 1-based, and an index out of range yields 0 or an empty view instead of
 * failing.
 */
#pragma once
// The in-game input's state as the battle frame draws it: the selection, the building waiting to
// be placed, the drag box and the chat line.
#include "game/shell/ingame/ingame_state.h"
#include "game/shell/input/input_state.h"
#include "game/shell/launch/battle_handover.h"
#include "game/shell/render/frame_links.h"
#include "game/world/players/players.h"
#include "game/world/state/world.h"

namespace shell {

class InGamePointer final : public PointerSource {
public:
    InGamePointer(const InGameState& state, const InputState& input) : state_(state), input_(input) {}
    int SelectionCount() const override { return state_.selection.SelectionCount; }
    int Selection(int s) const override {
        // Slots run from 1 to kMaxSelection, so element 0 is never read; 0 or any index past
        // kMaxSelection returns 0.
        return s >= 1 && s <= kMaxSelection ? state_.selection.Selection[static_cast<size_t>(s)] : 0;
    }
    bool PlacingBuilding() const override { return state_.PlacingBuilding; }
    int PlacingType() const override { return state_.PlacingType; }
    bool Dragging() const override { return state_.Dragging; }
    // The drag box mixes two sources: its start comes from the input state, its end from the
    // in-game state.
    world::Vector3 DragStart() const override { return {input_.DragStart.X, input_.DragStart.Y, 0}; }
    world::Vector3 DragEnd() const override { return {state_.DragEnd.X, state_.DragEnd.Y, 0}; }
    bool ChatMode() const override { return state_.ChatMode; }
    std::string ChatText() const override { return state_.ChatText; }

private:
    const InGameState& state_;
    const InputState& input_;
};

// The battle's stage and counters, the typed word that hit and the laser's waves, as the HUD and
// the word laser read them.
class WorldBattleSource final : public BattleFrameSource {
public:
    WorldBattleSource(world::World& w, const BattleHandover& handover) : world_(w), handover_(handover) {}
    // The stage comes from the hand-over's choice rather than from the world.
    int GameLevel() const override { return handover_.choice.GameLevel; }
    int MissionStep() const override { return world_.Battle.MissionStep; }
    int LastWave() const override { return world_.Battle.LastWave; }
    long WordsAnswered() const override { return world_.Battle.WordsAnswered; }
    long WordCount() const override { return world_.Battle.WordCount; }
    bool WordHitFlag() const override { return world_.Battle.WordHitFlag; }
    int WordHitTarget() const override { return world_.Battle.WordHitTarget; }
    uint32_t WordHitSerial() const override { return world_.Battle.WordHitSerial; }
    // Only the flag is lowered; WordHitTarget and WordHitSerial keep their last values.
    void ClearWordHit() override { world_.Battle.WordHitFlag = false; }
    std::string ShotWavPath() const override { return handover_.shotWavPath; }
    std::string BlastWavPath() const override { return handover_.blastWavPath; }

private:
    world::World& world_;
    const BattleHandover& handover_;
};

// The local player's money, build options and queue as the control panel and HUD show them.
class WorldPlayerPanel final : public LocalPlayerPanel {
public:
    explicit WorldPlayerPanel(world::World& w) : world_(w) {}
    long Money() const override { return Local().Money; }
    int OptionCount() const override { return Local().OptionCount; }
    int FirstShownOption() const override { return Local().FirstShownOption; }
    BuildOptionView Option(int k) const override {
        const auto& p = Local();
        // Both the player's OptionCount and the vector's size bound k. For example, with
        // OptionCount 5 and Options of size 4, k=4 returns an empty view because 4 >= 4.
        if (k < 1 || k > p.OptionCount || static_cast<size_t>(k) >= p.Options.size())
            return {};
        const auto& o = p.Options[static_cast<size_t>(k)];
        return {o.InUse, o.Available, o.ObjectType};
    }
    void SetOptionAvailable(int k) override {
        // The record is looked up again here because Local() hands back a const reference that
        // cannot be written through.
        auto& p = world::PlayerAt(world_, world_.Players.LocalPlayer);
        if (k >= 1 && k <= p.OptionCount && static_cast<size_t>(k) < p.Options.size())
            p.Options[static_cast<size_t>(k)].Available = true;
    }
    int QueueCount() const override { return Local().QueueCount; }
    BuildQueueView QueueEntry(int j) const override {
        const auto& p = Local();
        if (j < 1 || j > p.QueueCount || static_cast<size_t>(j) >= p.Queue.size())
            return {};
        const auto& q = p.Queue[static_cast<size_t>(j)];
        return {q.Ready, q.ObjectType};
    }

private:
    // LocalPlayer is re-read on every call, so a change of local player shows at once in every
    // getter.
    const world::PlayerRecord& Local() const { return world::PlayerAt(world_, world_.Players.LocalPlayer); }
    world::World& world_;
};

}  // namespace shell
