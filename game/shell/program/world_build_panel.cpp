/*
 * Gives the in-game input a view of the world's per-player production records, and turns the
 * world's control-panel redraw calls into renderer calls. Every read looks the player up with
 * world::PlayerAt. The three orders forward their arguments unchanged to the world functions of
 * the same name and pass back their results. Both redraw hooks ignore the world argument and
 * redraw the whole control panel.
 */
#include "game/shell/program/world_build_panel.h"

#include "game/world/players/players.h"

namespace shell {

// Only references are kept, so the world and the renderer must outlive the panel.
WorldBuildPanel::WorldBuildPanel(world::World& world, FrameRenderer& renderer)
    : world_(world), renderer_(renderer) {}

int WorldBuildPanel::OptionCount(int player) const {
    return world::PlayerAt(world_, player).OptionCount;
}

int WorldBuildPanel::FirstShownOption(int player) const {
    return world::PlayerAt(world_, player).FirstShownOption;
}

int WorldBuildPanel::OptionObjectType(int player, int option) const {
    const world::PlayerRecord& p = world::PlayerAt(world_, player);
    // Options are 1-based: an index outside 1..kMaxBuildOptions, including 0, answers 0 (no type)
    // and never touches the array.
    if (option < 1 || option > world::kMaxBuildOptions)
        return 0;
    return p.Options[static_cast<size_t>(option)].ObjectType;
}

int WorldBuildPanel::QueueCount(int player) const {
    return world::PlayerAt(world_, player).QueueCount;
}

BuildPanelPlayers::QueueEntryInfo WorldBuildPanel::QueueEntry(int player, int index) const {
    const world::PlayerRecord& p = world::PlayerAt(world_, player);
    // Queue entries are also 1-based; an index outside 1..kMaxBuildOrders gives a default
    // QueueEntryInfo.
    if (index < 1 || index > world::kMaxBuildOrders)
        return {};
    const world::BuildQueueEntry& q = p.Queue[static_cast<size_t>(index)];
    return {q.ObjectType, q.Ready};
}

int WorldBuildPanel::AddToBuildQueue(int player, int option) {
    return world::AddToBuildQueue(world_, player, option);
}

void WorldBuildPanel::CancelQueuedBuild(int player, int option) {
    world::CancelQueuedBuild(world_, player, option);
}

int WorldBuildPanel::PlaceQueuedBuilding(int tileX, int tileY, int player, int placingType) {
    return world::PlaceQueuedBuilding(world_, tileX, tileY, player, placingType);
}

// The world argument is unused; redrawing always goes through the renderer given at construction.
void WorldBuildPanel::RedrawControlPanel(world::World&) {
    renderer_.RedrawControlPanel();
}

void WorldBuildPanel::DrawBuildButtons(world::World&) {
    renderer_.RedrawControlPanel();
}

}  // namespace shell
