#pragma once
// The players' production behind the build panel: the in-game input reads the local player's
// options and queue and orders through it, and production asks it to redraw the panel.
#include "game/shell/game_loop/game_links.h"
#include "game/shell/ingame/ingame_links.h"
#include "game/world/state/world.h"

namespace shell {

class WorldBuildPanel final : public BuildPanelPlayers, public world::ControlPanelLink {
public:
    // The world's control panel once its owner plugs it in; the renderer draws it.
    WorldBuildPanel(world::World& world, FrameRenderer& renderer);
    WorldBuildPanel(const WorldBuildPanel&) = delete;
    WorldBuildPanel& operator=(const WorldBuildPanel&) = delete;

    int OptionCount(int player) const override;
    int FirstShownOption(int player) const override;
    int OptionObjectType(int player, int option) const override;
    int QueueCount(int player) const override;
    QueueEntryInfo QueueEntry(int player, int index) const override;
    int AddToBuildQueue(int player, int option) override;
    void CancelQueuedBuild(int player, int option) override;
    int PlaceQueuedBuilding(int tileX, int tileY, int player, int placingType) override;

    void RedrawControlPanel(world::World&) override;
    // The build slots are part of the panel: the whole panel is drawn again.
    void DrawBuildButtons(world::World&) override;

private:
    world::World& world_;
    FrameRenderer& renderer_;
};

}  // namespace shell
