/*
 * Tests the battle shell's screen layout, scrolling, message lines, game loop and frame renderer.
 * Layout and scrolling are checked with worked numbers for each screen mode. LoopTest runs the
 * loop on fakes that write into one shared log, so the order of the battle's steps, the renderer's
 * calls and the input pump's turns can be compared as a single list. The renderer tests use a
 * fixture display and compare pixels on the back buffer and on the presented frame.
 */
#include <gtest/gtest.h>

#include <random>

#include "game/shell/game_loop/game_loop.h"
#include "game/shell/game_loop/shell_renderer.h"
#include "game/shell/game_loop/testing/game_loop_fakes.h"
#include "game/shell/game_loop/testing/scribbling_painter.h"
#include "game/shell/menus/testing/ui_fixture.h"

namespace shell {
namespace {

using shell_test::CountingTerrain;
using shell_test::FakeNetwork;
using shell_test::RecordingBattle;
using shell_test::RecordingRenderer;
using shell_test::RecordingTerrain;
using shell_test::UiFixture;

// Per mode, the panel is the bottom 40 rows, and the build slots are 30 pixels square at x 5, 35
// and 65, five rows below the panel top. The radar box sits 40 in from the right and 40 above the
// panel. The radar button sits 50 in from the right and 15 rows into the panel, and is 10 high. At
// 320x200 that is a panel at 160 and a button at (270, 175).
TEST(ScreenLayout, FourModes) {
    const struct {
        int w, h;
        int panelTop, slotTop, radarLeft, radarTop, buttonLeft, buttonTop;
    } modes[] = {
        {320, 200, 160, 165, 280, 120, 270, 175},
        {640, 400, 360, 365, 600, 320, 590, 375},
        {640, 480, 440, 445, 600, 400, 590, 455},
        {800, 600, 560, 565, 760, 520, 750, 575},
    };
    for (const auto& m : modes) {
        ScreenLayout l;
        ComputeScreenLayout(l, m.w, m.h);
        EXPECT_EQ(l.PanelRect.Top, m.panelTop) << m.h;
        EXPECT_EQ(l.PanelRect.Bottom, m.h);
        EXPECT_EQ(l.PanelRect.Width, m.w);
        EXPECT_EQ(l.PanelRect.Height, 40);
        EXPECT_EQ(l.ViewRect.Bottom, m.panelTop);
        EXPECT_EQ(l.ViewRect.Height, m.h - 40);
        EXPECT_EQ(l.ViewRect.Width, m.w);
        for (int i = 1; i <= 3; ++i) {
            const LayoutRect& s = l.BuildSlotRects[static_cast<size_t>(i)];
            EXPECT_EQ(s.Left, 30 * (i - 1) + 5);
            EXPECT_EQ(s.Top, m.slotTop);
            EXPECT_EQ(s.Right, s.Left + 30);
            EXPECT_EQ(s.Bottom, m.slotTop + 30);
        }
        EXPECT_EQ(l.RadarBox.Left, m.radarLeft);
        EXPECT_EQ(l.RadarBox.Top, m.radarTop);
        EXPECT_EQ(l.RadarBox.Bottom, m.panelTop);
        EXPECT_FALSE(l.RadarBox.Visible);
        EXPECT_EQ(l.RadarButtonRect.Left, m.buttonLeft);
        EXPECT_EQ(l.RadarButtonRect.Top, m.buttonTop);
        EXPECT_EQ(l.RadarButtonRect.Bottom, m.buttonTop + 10);
    }
}

TEST(Scrolling, LimitsBySpeedMarginAndMapSize) {
    const struct {
        int w, h, speed, margin, maxX, maxY;
    } modes[] = {
        {320, 200, 10, 1, 2240 - 320 + 16, 2240 - 160 + 16},
        {640, 400, 20, 2, 2240 - 640 + 16, 2240 - 360 + 16},
        {640, 480, 20, 3, 2240 - 640 + 16, 2240 - 440 + 16},
        {800, 600, 20, 4, 2240 - 800 + 16, 2240 - 560 + 16},
    };
    // Each mode uses a 140-tile map, which is 2240 pixels, so each limit is 2240 minus the view
    // size plus one tile.
    for (const auto& m : modes) {
        ScreenLayout l;
        ComputeScreenLayout(l, m.w, m.h);
        ScrollState s;
        SetScrollLimits(s, l, m.h, 140, 140);
        EXPECT_EQ(s.MaxScrollSpeed, m.speed);
        EXPECT_EQ(s.ScrollMargin, m.margin);
        EXPECT_EQ(s.MaxScrollX, m.maxX);
        EXPECT_EQ(s.MaxScrollY, m.maxY);
        EXPECT_EQ(s.ViewWidth, m.w);
        EXPECT_EQ(s.ViewHeight, m.h - 40);
    }
    ScreenLayout l;
    ComputeScreenLayout(l, 800, 500);
    ScrollState s;
    s.MaxScrollSpeed = 7;
    SetScrollLimits(s, l, 500, 10, 40);  // an odd height keeps speed and margin
    EXPECT_EQ(s.MaxScrollSpeed, 7);
    EXPECT_EQ(s.MaxScrollX, 0);  // a map no wider than the view cannot scroll
    // A 40-tile map is 640 pixels against a 460-row view: 640 - 460 + 16 = 196.
    EXPECT_EQ(s.MaxScrollY, 640 - 460 + 16);
}

TEST(Scrolling, MomentumMovesAndDecays) {
    ScrollState s;
    s.MaxScrollX = s.MaxScrollY = 100;
    // Velocity 2 moves 2, decays to 1, moves 1 and then stops. The view ends at 3 after two shifts
    // towards direction 2.
    s.ScrollVelocityX = 2;
    RecordingTerrain t;
    UpdateScrollMomentum(s, t);
    EXPECT_EQ(s.ScrollX, 2);
    UpdateScrollMomentum(s, t);
    EXPECT_EQ(s.ScrollX, 3);
    UpdateScrollMomentum(s, t);
    EXPECT_EQ(s.ScrollX, 3);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"scroll 2 2", "scroll 2 1"}));
    // Upwards it works the same way: 10 - 2 - 1 = 7, with shifts towards direction 1.
    s.ScrollVelocityY = -2;
    s.ScrollY = 10;
    t.calls.clear();
    UpdateScrollMomentum(s, t);
    UpdateScrollMomentum(s, t);
    EXPECT_EQ(s.ScrollY, 7);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"scroll 1 2", "scroll 1 1"}));
}

TEST(Scrolling, ClampsAtTheLimitsWithAWholeRedraw) {
    RecordingTerrain t;
    ScrollState s;
    s.ScrollX = 5;
    s.MaxScrollX = 8;
    // 5 + 6 overshoots 8, so the view clamps and the terrain is redrawn rather than shifted.
    s.ScrollVelocityX = 6;
    ScrollView(s, t, kScrollRight);
    EXPECT_EQ(s.ScrollX, 8);
    ScrollView(s, t, kScrollRight);  // at the limit: nothing
    EXPECT_EQ(t.calls, std::vector<std::string>{"redraw"});
    s.ScrollY = 3;
    s.ScrollVelocityY = -5;
    ScrollView(s, t, kScrollUp);
    EXPECT_EQ(s.ScrollY, 0);
    ScrollView(s, t, kScrollUp);
    // 8 - 8 lands on 0 exactly, which is not below it, so this is a plain shift of 8 to the left.
    s.ScrollVelocityX = -8;
    ScrollView(s, t, kScrollLeft);
    EXPECT_EQ(s.ScrollX, 0);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"redraw", "redraw", "scroll 4 8"}));
}

TEST(Scrolling, AccelerationStopsAtTheSpeedLimitWithOneToSpare) {
    ScrollState s;
    s.MaxScrollSpeed = 10;
    // 9 is below 10, so 2 are added and the speed ends at 11; the next call sees 11 and adds
    // nothing.
    s.ScrollVelocityX = 9;
    AccelerateScroll(s, kScrollRight);
    EXPECT_EQ(s.ScrollVelocityX, 11);
    AccelerateScroll(s, kScrollRight);
    EXPECT_EQ(s.ScrollVelocityX, 11);
    s.ScrollVelocityY = -10;
    AccelerateScroll(s, kScrollUp);
    EXPECT_EQ(s.ScrollVelocityY, -10);
    // Down against an upward speed at the limit is not capped, so the speed slows to -8.
    AccelerateScroll(s, kScrollDown);
    EXPECT_EQ(s.ScrollVelocityY, -8);
    s.ScrollVelocityX = 0;
    AccelerateScroll(s, kScrollLeft);
    EXPECT_EQ(s.ScrollVelocityX, -2);
}

TEST(MessageLines, OneLineLeavesAtATime) {
    MessageLines m;
    for (int i = 1; i <= 6; ++i) {
        m.LineUsed[static_cast<size_t>(i)] = true;
        m.LineTexts[static_cast<size_t>(i)] = "l" + std::to_string(i);
        m.LineCameAt[static_cast<size_t>(i)] = MessageLines::Clock::time_point(std::chrono::seconds(i));
    }
    ScrollMessageLines(m);
    EXPECT_EQ(m.LineTexts[1], "l2");
    EXPECT_EQ(m.LineCameAt[1], MessageLines::Clock::time_point(std::chrono::seconds(2)))
        << "a line keeps its time";
    EXPECT_EQ(m.LineTexts[3], "l4");
    EXPECT_FALSE(m.LineUsed[4]);
    EXPECT_EQ(m.LineTexts[4], "l4");
    EXPECT_TRUE(m.LineUsed[5]);
    EXPECT_EQ(m.LineTexts[6], "l6");
}

class LoopTest : public ::testing::Test {
protected:
    // The renderer logs into the battle's log, so frame calls and battle steps share one order.
    // Each turn begins with a "pump n" entry, written before the test's script runs. The mouse is
    // placed mid-screen so that it does not edge-scroll.
    LoopTest() : battle(soundOn), renderer(battle.log) {
        w.Services.view = &loop;
        loop.ComputeScreenLayout();
        f.input().MousePos = {400, 300};
        loop.SetLinks(GameLoopLinks{&battle, &renderer, nullptr, nullptr});
        f.pump.step = [this](int turn) {
            battle.log.push_back("pump " + std::to_string(turn));
            if (script)
                script(turn);
        };
    }
    UiFixture f;
    world::World w;
    bool soundOn = true;
    RecordingBattle battle;
    RecordingRenderer renderer;
    GameLoop loop{f.ui, w, soundOn};
    std::function<void(int)> script;
};

TEST_F(LoopTest, EachTurnRunsItsStepsInOrderUntilEsc) {
    script = [&](int turn) {
        // Right and Esc are pressed on turn 2. That turn stops after CheckBattleEnd, with no
        // UpdateEntities or RenderFrame, and RunGame returns 1.
        if (turn == 2) {
            f.input().KeyStates[vk::kRight] = true;
            f.input().KeyStates[vk::kEscape] = true;
        }
    };
    loop.scroll.MaxScrollX = 100;
    loop.scroll.MaxScrollSpeed = 20;
    EXPECT_EQ(loop.RunGame(), 1);
    const std::vector<std::string> expected = {"ResetBattleCounters",
                                               "RedrawControlPanel",
                                               "RedrawTerrainView",
                                               "pump 1",
                                               "UpdateProduction",
                                               "RunComputerPlayers",
                                               "RunAutoEngage",
                                               "UpdateVisualEffects",
                                               "DirectBattle",
                                               "CheckBattleEnd",
                                               "UpdateEntities",
                                               "RenderFrame",
                                               "pump 2",
                                               "UpdateProduction",
                                               "RunComputerPlayers",
                                               "RunAutoEngage",
                                               "UpdateVisualEffects",
                                               "DirectBattle",
                                               "CheckBattleEnd"};
    EXPECT_EQ(battle.log, expected);
    EXPECT_EQ(loop.scroll.ScrollVelocityX, 2);  // the arrow was read before Esc ended the game
    EXPECT_EQ(f.sound.stops, 2);
    EXPECT_EQ(f.sound.turns, 2) << "each turn lets the event sounds play once more";
    EXPECT_EQ(f.sound.looked, std::vector<std::string>{"music"});
}

TEST_F(LoopTest, MessageLinesScrollEveryTwentyOneTurns) {
    for (int i = 1; i <= 4; ++i) loop.lines.LineUsed[static_cast<size_t>(i)] = true;
    loop.lines.MessageLineCount = 7;  // a game shows four
    std::vector<int> scrolledAt;
    int used = 4;
    // Counts the used lines among 1 to 4 after each turn; a change in the count marks the turn
    // where a line left.
    loop.afterTurn = [&](int turn) {
        int now = 0;
        for (int i = 1; i <= 4; ++i) now += loop.lines.LineUsed[static_cast<size_t>(i)];
        if (now != used)
            scrolledAt.push_back(turn);
        used = now;
        if (turn == 64)
            loop.EndGame(1);
    };
    loop.RunGame();
    EXPECT_EQ(loop.lines.MessageLineCount, 4);
    // One line leaves every 21 turns; the game ends at turn 64, before the fourth line goes.
    EXPECT_EQ(scrolledAt, (std::vector<int>{21, 42, 63}));
}

// Turns of a 60 Hz display: a line that came stays up for its reading time, the lines after it
// leave 21 turns apart, and a line that comes later waits its own time.
TEST_F(LoopTest, AMessageLineStaysUpForItsReadingTimeThenTheLinesScrollAway) {
    const MessageLines::Clock::time_point start{std::chrono::hours(1)};
    int turns = 0;
    // The loop's clock advances 16667 microseconds per turn, about 60 Hz.
    loop.lines.now = [&] { return start + turns * std::chrono::microseconds(16667); };
    for (int i = 1; i <= 2; ++i) {
        loop.lines.LineUsed[static_cast<size_t>(i)] = true;
        loop.lines.LineTexts[static_cast<size_t>(i)] = "line " + std::to_string(i);
        loop.lines.LineCameAt[static_cast<size_t>(i)] = start;
    }
    std::vector<int> leftAt;
    std::vector<std::string> shown{"line 1", "line 2"};
    script = [&](int turn) {
        // Turn 1 reads the start time that the lines came at.
        turns = turn - 1;
        // A third line comes into slot 1 at turn 300, timed at start plus 299 turns.
        if (turn == 300) {
            loop.lines.LineUsed[1] = true;
            loop.lines.LineTexts[1] = "line 3";
            loop.lines.LineCameAt[1] = loop.lines.now();
            shown = {"line 3"};
        }
    };
    loop.afterTurn = [&](int turn) {
        std::vector<std::string> now;
        for (int i = 1; i <= 4; ++i)
            if (loop.lines.LineUsed[static_cast<size_t>(i)])
                now.push_back(loop.lines.LineTexts[static_cast<size_t>(i)]);
        if (now.size() < shown.size())
            leftAt.push_back(turn);
        shown = now;
        if (turn == 600)
            loop.EndGame(1);
    };
    loop.RunGame();
    // 3 s are 180 turns: turn 181 for the first two lines, turn 480 for the one of turn 300.
    EXPECT_EQ(leftAt, (std::vector<int>{181, 202, 480}));
}

TEST_F(LoopTest, NewGameBuildsTheBattleWithSoundOffAndAMapOf140Tiles) {
    // Esc is pressed again on the first turn, after the view reset, so the battle ends on that
    // turn.
    script = [&](int) { f.input().KeyStates[vk::kEscape] = true; };
    f.view.KeyboardInputBox().SetText("chat");
    f.input().KeyStates[vk::kEscape] = true;  // cleared by the view reset before the game
    loop.GameOver = true;
    loop.StartNewGame(1, 1, 1);
    // Two players on side 1 with 9999 money and tech 1. The first is given its side and the second
    // is made a computer player with option 1. The battle starts with sound off, and soundOn is
    // true again afterwards.
    const std::vector<std::string> head = {
        "ClearEntities",      "ClearPlayers", "AddPlayer 1 9999 1",    "Side 1 1",
        "AddPlayer 1 9999 1", "Computer 1 2", "StartBattle sound off", "ResetBattleCounters"};
    ASSERT_GE(battle.log.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(battle.log.begin(), battle.log.begin() + 8), head);
    EXPECT_TRUE(soundOn);
    EXPECT_EQ(loop.LocalPlayer, 1);
    EXPECT_EQ(f.view.KeyboardInputBox().Text(), "");
    EXPECT_EQ(w.MapSize.Width, 140);
    // 140 tiles are 2240 pixels, and the fixture's 800x600 view is 800 by 560.
    EXPECT_EQ(loop.scroll.MaxScrollX, 2240 - 800 + 16);
    EXPECT_EQ(loop.scroll.MaxScrollY, 2240 - 560 + 16);
    EXPECT_EQ(loop.GameResult, 1);
}

TEST_F(LoopTest, JoiningRunsTheLoopWithoutAMapAndDisconnects) {
    FakeNetwork net;
    loop.SetLinks(GameLoopLinks{&battle, &renderer, &net, nullptr});
    script = [&](int turn) {
        if (turn == 3)
            f.input().KeyStates[vk::kEscape] = true;
    };
    // Esc on turn 3 ends the game after three turns, each polling the network once, followed by
    // one disconnect. No map is made, and the battle's first call clears players, not entities.
    loop.JoinNetworkGame(0);
    EXPECT_EQ(net.polls, 3);
    EXPECT_EQ(net.disconnects, 1);
    EXPECT_EQ(w.MapSize.Width, 0);
    EXPECT_EQ(battle.log.front(), "ClearPlayers");
}

TEST_F(LoopTest, EdgePixelsScroll) {
    loop.scroll.MaxScrollSpeed = 20;
    // The bottom-left pixel of the 800x600 screen adds 2 leftwards and 2 downwards.
    f.input().MousePos = {0, 599};
    loop.UpdateInterface();
    EXPECT_EQ(loop.scroll.ScrollVelocityX, -2);
    EXPECT_EQ(loop.scroll.ScrollVelocityY, 2);
    // One pixel in from the left edge adds nothing more to the leftward speed.
    f.input().MousePos = {1, 598};
    loop.UpdateInterface();
    EXPECT_EQ(loop.scroll.ScrollVelocityX, -2);
}

TEST(ShellRenderer, ComposesPanelAndViewAndFlips) {
    UiFixture f(320, 200);
    ScreenLayout layout;
    ComputeScreenLayout(layout, 320, 200);
    ScrollState scroll;
    CardState card;
    ShellRenderer r(f.ui, layout, scroll, card);
    r.RedrawTerrainView();  // no terrain layer yet: nothing happens
    CountingTerrain terrain(f.display.TerrainSurface);
    r.terrain = &terrain;
    // The panel layer gets a known value so that its copy to the back buffer shows.
    f.display.PanelSurface.Fill(0x7777);
    r.RedrawTerrainView();
    r.ScrollTerrainView(2, 4);
    r.RenderFrame();
    EXPECT_EQ(terrain.redraws, 1);
    EXPECT_EQ(terrain.scrolls, 1);
    EXPECT_EQ(f.presenter.flips(), 1);
    // (10, 10) is in the view and shows the terrain layer's redraw value; (10, 170) is in the
    // panel, which starts at row 160.
    EXPECT_EQ(f.display.BackBuffer.Pixel(10, 10), 0x0F0F);
    EXPECT_EQ(f.display.BackBuffer.Pixel(10, 170), 0x7777);
    // With a card showing, the message window is drawn over the frame. The pixel 120 left of and
    // 60 above the screen centre takes 0x3333.
    card.ShowingMessage = true;
    r.RenderFrame();
    EXPECT_EQ(f.display.BackBuffer.Pixel(160 - 120, 100 - 60), 0x3333);
}

TEST(ShellRenderer, WaterAnimatesOnlyWhileTheViewStandsStill) {
    UiFixture f(320, 200);
    ScreenLayout layout;
    ComputeScreenLayout(layout, 320, 200);
    ScrollState scroll;
    CardState card;
    ShellRenderer r(f.ui, layout, scroll, card);
    CountingTerrain terrain(f.display.TerrainSurface);
    r.terrain = &terrain;
    // Four frames: still, moving right, moving up, and still again. Only the first and last
    // animate the water.
    r.RenderFrame();
    scroll.ScrollVelocityX = 1;
    r.RenderFrame();
    scroll.ScrollVelocityX = 0;
    scroll.ScrollVelocityY = -1;
    r.RenderFrame();
    scroll.ScrollVelocityY = 0;
    r.RenderFrame();
    EXPECT_EQ(terrain.animations, 2);
}

TEST(ShellRenderer, EveryFrameShowsTheLayersAsWholeCopiesWould) {
    // The layers are copied only where they may differ: whatever is written to them between
    // frames, by any way, and by more than one renderer, each frame must come out as if the
    // terrain layer were copied whole to the world layer and the world layer whole to the back
    // buffer, and the presented frame must be the back buffer.
    UiFixture f(320, 200);
    ScreenLayout layout;
    ComputeScreenLayout(layout, 320, 200);
    ScrollState scroll;
    CardState card;
    std::mt19937 rng(7);
    testing::ScribblingPainter painter(f.display, rng);
    // Two renderers share one display, and every tenth frame uses the second, so each renderer's
    // damage record must cover what the other wrote.
    ShellRenderer first(f.ui, layout, scroll, card), second(f.ui, layout, scroll, card);
    first.painter = second.painter = &painter;
    DisplayState& d = f.display;
    for (int frame = 0; frame < 200; ++frame) {
        // Before each frame, one of the three layers, or none, is written at random, outside any
        // renderer.
        switch (rng() % 4) {
            case 0:
                painter.Scribble(d.TerrainSurface);
                break;
            case 1:
                painter.Scribble(d.BackBuffer);
                break;
            case 2:
                painter.Scribble(d.WorldSurface);
                break;
            default:
                break;
        }
        // Taken before the frame, this copy checks that rendering leaves the terrain layer
        // unchanged.
        const surface::Surface terrain = d.TerrainSurface;
        (frame % 10 == 9 ? second : first).RenderFrame();
        ASSERT_TRUE(painter.worldWasTerrain) << "frame " << frame;
        ASSERT_TRUE(testing::ScribblingPainter::Same(d.TerrainSurface, terrain, d.LayerRect))
            << "frame " << frame;
        ASSERT_TRUE(painter.backWasWorld) << "frame " << frame;
        // The presented image, read as 16-bit pixels per row, must match the back buffer pixel for
        // pixel.
        const QImage& shown = f.presenter.lastFrame();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(reinterpret_cast<const uint16_t*>(shown.constScanLine(y))[x],
                          d.BackBuffer.Pixel(x, y))
                    << "frame " << frame << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace shell
