/*
 * Tests the launch module's two jobs: storing a display mode with its derived half sizes and
 * divisions, and starting the battle. StartGameProgram is checked twice, first with no battle
 * program registered and then with a recording one that must receive the hand-over unchanged and
 * run once. With WORDTANK_HOME set, AppPath is expected to be that folder plus "/".
 */
#include "game/shell/launch/launch.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The derived fields come from integer division, so fractions drop: 640 x 400 gives 320, 200, 640
// / 8 = 80 and 400 / 12 = 33, and 320 x 200 gives 200 / 12 = 16.
TEST(Launch, DisplayResolutionStoresTheDerivedValues) {
    struct {
        int w, h;
        int16_t hw, hh, w8, h12;
    } cases[] = {{320, 200, 160, 100, 40, 16},
                 {640, 400, 320, 200, 80, 33},
                 {640, 480, 320, 240, 80, 40},
                 {800, 600, 400, 300, 100, 50}};
    for (auto c : cases) {
        launch::SetDisplayResolution(c.w, c.h, 16);
        const auto& m = launch::CurrentDisplayMode();
        EXPECT_EQ(m.ScreenWidth, c.w);
        EXPECT_EQ(m.ScreenHeight, c.h);
        EXPECT_EQ(m.HalfScreenWidth, c.hw);
        EXPECT_EQ(m.HalfScreenHeight, c.hh);
        EXPECT_EQ(m.WidthDiv8, c.w8);
        EXPECT_EQ(m.HeightDiv12, c.h12);
        EXPECT_EQ(m.ColorDepth, 16);
    }
}

TEST(Launch, StartGameProgramSetsAppPathAndRunsTheBattle) {
    setenv("WORDTANK_HOME", "/tmp/wt-home", 1);
    // An empty hand-over is enough here, because StartGameProgram sets AppPath even when it
    // returns false for lack of a battle program.
    EXPECT_FALSE(launch::StartGameProgram({}));
    EXPECT_EQ(launch::AppPath(), "/tmp/wt-home/");
    int runs = 0;
    shell::BattleHandover received;
    launch::RegisterBattleProgram([&](shell::BattleHandover handover) {
        ++runs;
        received = std::move(handover);
    });
    shell::BattleHandover handover;
    handover.choice.GameLevel = 2;
    handover.choice.UnitFirstWord = 41;
    handover.shotWavPath = "/tmp/wt-home/wavfire/MTW_004.wav";
    EXPECT_TRUE(launch::StartGameProgram(handover));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(received.choice.GameLevel, 2);
    EXPECT_EQ(received.choice.UnitFirstWord, 41);
    EXPECT_EQ(received.shotWavPath, handover.shotWavPath);
    // Registers nullptr and removes the variable so later tests in the same process don't inherit
    // this test's program or folder.
    launch::RegisterBattleProgram(nullptr);
    unsetenv("WORDTANK_HOME");
}
