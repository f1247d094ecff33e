/*
 * Tests WorldBattle as the battle link of a GameLoop. The fixture builds a world, a choice and a
 * battle, then links the battle into the loop. One test checks that each new game seats the local
 * player and one computer player, and does not add to the last game's players. The other checks
 * that production waits for the choice's level to leave its default.
 */
#include <gtest/gtest.h>

#include "game/shell/game_loop/game_loop.h"
#include "game/shell/game_loop/world_battle.h"
#include "game/shell/menus/testing/ui_fixture.h"

namespace shell {
namespace {

using shell_test::UiFixture;

class WorldBattleTest : public ::testing::Test {
protected:
    WorldBattleTest() {
        // Every member already exists when the constructor body runs, because members are built in
        // declaration order. The loop is therefore ready to be the world's view before its layout
        // is computed.
        w.Services.view = &loop;
        loop.ComputeScreenLayout();
        // Only the battle link is given; the other three links are null.
        loop.SetLinks(GameLoopLinks{&battle, nullptr, nullptr, nullptr});
        // Each pump step presses Escape, so code in the loop that waits on input sees a key at its
        // first step.
        f.pump.step = [this](int) { f.input().KeyStates[vk::kEscape] = true; };
    }

    UiFixture f;
    world::World w;
    bool soundOn = true;
    world::BattleChoice choice;
    // Declared after w and choice, which it keeps by reference, so both are built first. Its
    // constructor installs its players link in w's services.
    WorldBattle battle{w, choice};
    GameLoop loop{f.ui, w, soundOn};
};

TEST_F(WorldBattleTest, ANewGameHasTheLearnerAndOneComputerPlayerEachTime) {
    // Starting twice checks that a second game replaces the players and computer players rather
    // than adding to them.
    for (int game = 0; game < 2; ++game) {
        loop.StartNewGame(1, 1, 1);
        EXPECT_EQ(w.Players.LocalPlayer, 1);
        EXPECT_EQ(w.Players.PlayerCount, 2);
        EXPECT_TRUE(w.Players.PlayerSlots[1].Active);
        EXPECT_TRUE(w.Players.PlayerSlots[2].Active);
        EXPECT_EQ(w.Players.PlayerSlots[1].Side, 1);
        EXPECT_EQ(w.Players.PlayerSlots[2].Money, 9999);
        EXPECT_EQ(w.ComputerPlayers.Count, 1) << "game " << game;
        EXPECT_EQ(w.ComputerPlayers.Records[1].PlayerNumber, 2);
    }
    // The players service installed by the battle answers the local-player question from the
    // world's own state.
    EXPECT_EQ(w.Services.players->LocalPlayer(w), 1) << "the entity store asks the players";
}

TEST_F(WorldBattleTest, ProductionFollowsTheLearnersStage) {
    const int slot = battle.AddPlayer(1, 100, 1);
    world::PlayerRecord& p = world::PlayerAt(w, slot);
    w.ObjectDefs[1].Behaviour = world::kBehaviourTank;
    world::ResetClassRates(w, slot);
    p.QueueCount = 1;
    p.Queue[1] = {true, false, 50, 0, 1, true};
    battle.UpdateProduction();
    EXPECT_EQ(p.Queue[1].Progress, 0) << "the first level builds nothing";
    // The same call that did nothing at the default level now advances progress by one and takes
    // one unit of money, 100 to 99.
    choice.GameLevel = 1;
    battle.UpdateProduction();
    EXPECT_EQ(p.Queue[1].Progress, 1);
    EXPECT_EQ(p.Money, 99);
}

}  // namespace
}  // namespace shell
