/*
 * Checks WorldBuildPanel against a live world: the fixture plugs the panel in as the world's
 * control panel beside a players link and adds a local player. A base made for player 1 then gives
 * that player build options. The test queues a builder, runs production until the entry is ready,
 * and places it through the panel.
 */
#include <gtest/gtest.h>

#include "game/shell/game_loop/testing/game_loop_fakes.h"
#include "game/shell/program/world_build_panel.h"
#include "game/world/players/players.h"
#include "game/world/testing/entity_fixture.h"

namespace shell {
namespace {

class WorldBuildPanelTest : public ::testing::Test, public world::EntityWorld {
protected:
    // Members are initialised in declaration order, so renderer exists before panel binds to it,
    // and the world from EntityWorld exists before either.
    WorldBuildPanelTest() : panel(w, renderer) {
        w.Services.panel = &panel;
        w.Services.players = &playersLink;
        // Player 1 becomes the local player; every panel query in the test uses player 1.
        w.Players.LocalPlayer = world::AddPlayer(w, 1, 9999, 1);
    }
    shell_test::RecordingRenderer renderer;
    world::PlayersStoreLink playersLink;
    WorldBuildPanel panel;
};

TEST_F(WorldBuildPanelTest, ThePanelSeesTheLocalPlayersOptionsAndQueueAndPlacesTheReadyBuilding) {
    Make(world::kDefBase, 1, 40, 40);
    EXPECT_GT(renderer.panels, 0) << "new options redraw the panel";
    ASSERT_EQ(panel.OptionCount(1), 2);
    EXPECT_EQ(panel.FirstShownOption(1), 1);
    EXPECT_EQ(panel.OptionObjectType(1, 1), world::kDefUnitBuilder);
    // Option 0 lies outside 1..kMaxBuildOptions, so the panel answers 0 without reading the
    // options array.
    EXPECT_EQ(panel.OptionObjectType(1, 0), 0);

    const int before = renderer.panels;
    EXPECT_EQ(panel.AddToBuildQueue(1, 1), 1);
    EXPECT_EQ(renderer.panels, before + 1) << "the build buttons are drawn again";
    // AddToBuildQueue returns 0 for option 2 here, and the queue count stays at one entry.
    EXPECT_EQ(panel.AddToBuildQueue(1, 2), 0);
    // 300 production ticks are enough for the queued builder to become ready.
    for (int t = 0; t < 300; ++t) world::UpdateProduction(w, 1);
    ASSERT_EQ(panel.QueueCount(1), 1);
    EXPECT_EQ(panel.QueueEntry(1, 1).ObjectType, world::kDefUnitBuilder);
    EXPECT_TRUE(panel.QueueEntry(1, 1).Ready);

    EXPECT_EQ(panel.PlaceQueuedBuilding(70, 70, 1, world::kDefUnitBuilder), 1);
    EXPECT_EQ(panel.QueueCount(1), 0);
    EXPECT_EQ(E(w.Entities.LastEntitySlot).Def, world::kDefUnitBuilder);
    // The first placement emptied the queue, so a second placement of the same type returns 0.
    EXPECT_EQ(panel.PlaceQueuedBuilding(90, 90, 1, world::kDefUnitBuilder), 0);
}

}  // namespace
}  // namespace shell
