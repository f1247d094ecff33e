/*
 * Tests the HUD text builders and the battle frame's drawing. It covers the text for each level
 * and step, the word battle's texts, fitting to narrow screens and the layout of the message
 * lines. Through a fixture with a second picture library it also covers the build buttons, the
 * radar box, redrawing the panel on request and the outline around the texts.
 */
#include <gtest/gtest.h>

#include "game/shell/game_loop/shell_renderer.h"
#include "game/shell/menus/testing/ui_fixture.h"
#include "game/shell/render/battle_frame.h"
#include "game/shell/render/hud.h"
#include "game/shell/render/testing/frame_fakes.h"

namespace shell {
namespace {

using shell_test::FakeBattleFrame;
using shell_test::FakePlayer;

TEST(Hud, FundsAlwaysThenTheLineOfTheLevelAndStep) {
    // Step 2 of level 0 has no fixed line, so it gets the numbered hint.
    const std::string hint2 = "提示2:寻找敌方的第二个总部,第一个突击坦克不能牺牲";
    const struct {
        HudValues v;
        std::vector<HudText> texts;
    } cases[] = {
        {{75, 0, 1}, {{"军费: 0075", 1, 1}, {"任务:摧毁敌人的总部,确保我方坦克生还", 100, 1}}},
        {{12345, 0, 2}, {{"军费: 12345", 1, 1}, {hint2, 100, 1}}},
        {{0, 0, 3}, {{"军费: 0000", 1, 1}, {"密电:寻找敌方的第二个总部,确保我方坦克生还!!!", 100, 1}}},
        {{0, 0, 5}, {{"军费: 0000", 1, 1}, {"密电:保证第一个突击坦克的安全!!!!", 100, 1}}},
        {{-5, 1, 1}, {{"军费: -0005", 1, 1}}},
        {{9999, 1, 2, 3}, {{"军费: 9999", 1, 1}, {"截获紧急情情报:疯狂的敌人正在准备第4波攻击", 100, 1}}},
        {{1, 3, 1}, {{"军费: 0001", 1, 1}}},
    };
    // Each case compares the whole vector, so an extra or missing text fails; level and step are
    // printed to tell the cases apart.
    for (const auto& c : cases) EXPECT_EQ(HudTexts(c.v), c.texts) << c.v.GameLevel << " " << c.v.MissionStep;
}

TEST(Hud, WordBattleShowsPromptTypedWordAndCounter) {
    HudValues v;
    v.Money = 100;
    v.GameLevel = 2;
    // A typed word of spaces alone is dropped, and with no prompt only the funds and the counter
    // remain.
    v.TypedWord = "   ";
    v.WordsAnswered = 3;
    v.WordCount = 12;
    EXPECT_EQ(HudTexts(v), (std::vector<HudText>{{"军费: 0100", 1, 1}, {"歼敌数量/总数:3/12", 450, 20}}));
    v.SelectedWordPrompt = "坦克-》-》-》tank";
    // The leading space of the typed word is kept, and the texts come out as prompt, typed word,
    // counter.
    v.TypedWord = " ta";
    EXPECT_EQ(HudTexts(v), (std::vector<HudText>{{"军费: 0100", 1, 1},
                                                 {"坦克-》-》-》tank", 200, 1},
                                                 {" ta", 100, 1},
                                                 {"歼敌数量/总数:3/12", 450, 20}}));
}

TEST(Hud, TextsStayOnScreenInEveryMode) {
    // At 8 pixels a cell, the 43 cells are wider than a 320-pixel screen, so this line must wrap
    // there.
    const std::string wave = "截获紧急情情报:疯狂的敌人正在准备第4波攻击";  // 43 cells, 344 pixels
    const std::vector<HudText> level1{{"军费: 9999", 1, 1}, {wave, 100, 1}};
    const std::vector<HudText> words{{"军费: 0100", 1, 1}, {"歼敌数量/总数:3/12", 450, 20}};
    const struct {
        std::vector<HudText> texts;
        int width;
        std::vector<HudText> fitted;
    } cases[] = {
        {level1, 800, level1},
        {level1, 640, level1},
        // Wider than the screen: wrapped under the funds.
        {level1,
         320,
         {{"军费: 9999", 1, 1}, {"截获紧急情情报:疯狂的敌人正在准备第4波", 1, 14}, {"攻击", 1, 27}}},
        {words, 800, words},
        {words, 640, words},
        // Past the edge but narrow enough: moved left to end at the edge, on its own line.
        {words, 320, {{"军费: 0100", 1, 1}, {"歼敌数量/总数:3/12", 175, 20}}},
        // Moved left on the funds' line, clear of them; or a line lower where it would cover them.
        {{{"军费: 0100", 1, 1}, {"坦克-》-》-》tank", 200, 1}},
         320,
         {{"军费: 0100", 1, 1}, {"坦克-》-》-》tank", 183, 1}}},
        {{{"军费: 0100", 1, 1}, {"坦克坦克坦克坦克", 200, 1}},
         200,
         {{"军费: 0100", 1, 1}, {"坦克坦克坦克坦克", 71, 14}}},
    };
    for (const auto& c : cases) {
        const std::vector<HudText> fitted = FitHudTexts(c.texts, c.width);
        EXPECT_EQ(fitted, c.fitted) << c.width << " " << c.texts.back().Text;
        // Every fitted text must end by width - 1, one pixel short of the right edge.
        for (const HudText& t : fitted) EXPECT_LE(t.X + textcells::Width(t.Text), c.width - 1) << t.Text;
    }
}

TEST(Hud, MessageLinesAndTheChatLineUnderTheLastOneDrawn) {
    MessageLines lines;
    EXPECT_TRUE(MessageTexts(lines, false, "x").empty());
    // Even with no line in use, chatting puts the chat line on the first row, y 17.
    EXPECT_EQ(MessageTexts(lines, true, "hi"), (std::vector<HudText>{{"say: hi", 12, 17}}));
    lines.LineUsed[1] = true;
    lines.LineTexts[1] = "one";
    lines.LineUsed[3] = true;
    lines.LineTexts[3] = "three";
    lines.LineUsed[5] = true;  // beyond MessageLineCount 4
    lines.LineTexts[4] = "left over";
    EXPECT_EQ(MessageTexts(lines, true, ""),
              (std::vector<HudText>{{"one", 12, 17}, {"three", 12, 41}, {"say: ", 12, 53}}));
    lines.LineUsed[3] = false;
    EXPECT_EQ(MessageTexts(lines, true, "a").back(), (HudText{"say: a", 12, 29}));
}

// The panel's pictures in a second library: build pictures 20 x 20 (one colour each), the
// ready mark (a 4 x 4 square in its corner, else transparent), the disabled mark (a diagonal)
// and the radar background 40 x 40.
class PanelFixture : public shell_test::UiFixture {
public:
    // The layout for a 320 x 200 screen fixes the slot, panel and radar rects the assertions use.
    PanelFixture() : UiFixture(320, 200) {
        ComputeScreenLayout(layout, 320, 200);
        display.LibrarySurfaces[2] = surface::Surface(200, 40);
        graphics.GraphicsLibraries[2].InUse = true;
        Picture(20, 0, 0, 30, 30, 0x0A0A);   // build picture of definition 1
        Picture(21, 30, 0, 30, 30, 0x0B0B);  // of definition 2
        Picture(22, 60, 0, 30, 30, 0);       // ready mark
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) display.LibrarySurfaces[2].SetPixel(60 + x, y, 0x0C0C);
        Picture(23, 90, 0, 30, 30, 0);  // disabled mark
        for (int i = 0; i < 30; ++i) display.LibrarySurfaces[2].SetPixel(90 + i, i, 0x0D0D);
        Picture(24, 120, 0, 40, 40, 0x0E0E);  // radar background
        picIds[kPicBuildReady] = 22;
        picIds[kPicBuildDisabled] = 23;
        picIds[kPicRadarBackground] = 24;
        // Definitions 1 and 2 get build pictures 20 and 21, matching the types of FakePlayer's
        // options.
        world.ObjectDefs[1].Attributes[world::attribute::kBuildPicture] = 20;
        world.ObjectDefs[2].Attributes[world::attribute::kBuildPicture] = 21;
        frame = std::make_unique<BattleFrame>(ui, world, layout, scroll, lines);
        renderer = std::make_unique<ShellRenderer>(ui, layout, scroll, card);
        // The renderer paints through the frame, so RenderFrame and DrawBuildButtons reach
        // BattleFrame.
        renderer->painter = frame.get();
    }
    // Defines picture n in library 2 at (x, y), w by h, and fills that whole area with colour. The
    // marks use colour 0, so ColorKeyed copies leave the button picture showing wherever the mark
    // was not drawn.
    void Picture(int n, int x, int y, int w, int h, uint16_t color) {
        PicDef& p = graphics.PicDefs[static_cast<size_t>(n)];
        p = PicDef{true,
                   2,
                   x,
                   y,
                   x + w,
                   y + h,
                   static_cast<int16_t>(w),
                   static_cast<int16_t>(h),
                   static_cast<int16_t>(w / 2),
                   static_cast<int16_t>(h / 2),
                   ""};
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) display.LibrarySurfaces[2].SetPixel(xx, yy, color);
    }
    uint16_t Panel(int x, int y) const { return display.PanelSurface.Pixel(x, y); }

    ScreenLayout layout;
    ScrollState scroll;
    MessageLines lines;
    CardState card;
    world::World world;
    std::unique_ptr<BattleFrame> frame;
    std::unique_ptr<ShellRenderer> renderer;
};

TEST(ControlPanel, BuildButtonsShowPictureReadyMarkOrDisabledMark) {
    PanelFixture f;
    FakePlayer player;
    f.frame->links.player = &player;
    f.display.PanelSurface.Fill(0x7777);
    f.renderer->DrawBuildButtons();
    // Slot 1 (panel x 5, y 5): available, no ready entry.
    EXPECT_EQ(f.Panel(5, 5), 0x0A0A);
    EXPECT_EQ(f.Panel(34, 34), 0x0A0A);
    // Slot 2 (x 35): not available but a ready entry of its type: the mark, and it becomes available.
    EXPECT_EQ(f.Panel(35, 5), 0x0C0C);
    EXPECT_EQ(f.Panel(40, 10), 0x0B0B);
    // Only option 2 is reported, from queue entry 1; entry 2 has type 1 but is not ready.
    EXPECT_EQ(player.madeAvailable, std::vector<int>{2});
    // Slot 3 (x 65): option not in use, the panel keeps what it held.
    EXPECT_EQ(f.Panel(70, 10), 0x7777);

    // With no ready entry of type 2, option 2 stays unavailable and gets the disabled mark
    // instead.
    player.queue[1].Ready = false;
    f.renderer->DrawBuildButtons();
    EXPECT_EQ(f.Panel(35, 5), 0x0D0D);  // disabled mark's diagonal
    EXPECT_EQ(f.Panel(36, 5), 0x0B0B);

    // With no options DrawBuildButtons returns at once, so the refilled panel stays untouched.
    player.optionCount = 0;
    f.display.PanelSurface.Fill(0x7777);
    f.renderer->DrawBuildButtons();
    EXPECT_EQ(f.Panel(5, 5), 0x7777);
}

TEST(Frame, OverlaysLieOverTheViewAndThePanelIsRedrawnOnRequest) {
    PanelFixture f;
    FakePlayer player;
    f.frame->links.player = &player;
    // Level 1 at step 0 has no mission line, so only the funds text is drawn on the HUD.
    FakeBattleFrame battle(1);
    f.frame->links.battle = &battle;
    f.display.PanelSurface.Fill(0x7777);
    f.layout.RadarBox.Visible = true;
    f.renderer->RenderFrame();
    // One RenderFrame presents exactly one frame.
    EXPECT_EQ(f.presenter.flips(), 1);
    EXPECT_EQ(f.display.BackBuffer.Pixel(280, 120), 0x0E0E);  // radar at (280, 120)
    EXPECT_EQ(f.display.BackBuffer.Pixel(10, 170), 0x7777);   // panel layer as it was
    int funds = 0;                                            // the funds text at the top-left corner
    // Counts the non-zero pixels in the top-left corner; more than 20 shows the funds text was
    // drawn.
    for (int y = 1; y < 14; ++y)
        for (int x = 1; x < 60; ++x) funds += f.display.BackBuffer.Pixel(x, y) != 0;
    EXPECT_GT(funds, 20);

    // A redraw request makes the next frame redraw the build buttons and clear the flag.
    f.display.PanelRedrawRequested = true;
    f.renderer->RenderFrame();
    EXPECT_FALSE(f.display.PanelRedrawRequested);
    EXPECT_EQ(f.display.PanelSurface.Pixel(5, 5), 0x0A0A);  // build buttons redrawn
    // The panel surface is copied to the screen 160 pixels lower, so panel (5, 5) shows at (5,
    // 165).
    EXPECT_EQ(f.display.BackBuffer.Pixel(5, 165), 0x0A0A);
}

// The HUD and the message lines lie over grass: every pixel beside a letter is the dark outline.
TEST(Frame, HudAndMessageTextsAreOutlined) {
    PanelFixture f;
    FakePlayer player;
    f.frame->links.player = &player;
    FakeBattleFrame battle(0);
    f.frame->links.battle = &battle;
    const uint16_t grass = surface::ToRgb565(60, 140, 50);
    // Grass makes a background that is neither the text colour nor the outline colour.
    f.display.TerrainSurface.Fill(grass);
    f.lines.MessageLineCount = 2;
    f.lines.LineUsed[1] = true;
    f.lines.LineTexts[1] = "Connection Accepted.";
    f.renderer->RenderFrame();
    const surface::Surface& b = f.display.BackBuffer;
    const uint16_t text = surface::ToRgb565(kDefaultTextColor);
    const uint16_t dark = surface::ToRgb565(surface::kTextOutlineColor);
    int letters = 0, outline = 0;
    // Scans the HUD and message area; every neighbour of a text-coloured pixel must be text or
    // outline.
    for (int y = 1; y < 30; ++y)
        for (int x = 1; x < 200; ++x) {
            const uint16_t p = b.Pixel(x, y);
            letters += p == text;
            outline += p == dark;
            if (p != text)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const uint16_t n = b.Pixel(x + dx, y + dy);
                    ASSERT_TRUE(n == text || n == dark) << x + dx << "," << y + dy;
                }
        }
    EXPECT_GT(letters, 50);
    // Outline pixels must number at least half the letter pixels, so the outline cannot be a few
    // stray dots.
    EXPECT_GT(outline, letters / 2);
}

}  // namespace
}  // namespace shell
