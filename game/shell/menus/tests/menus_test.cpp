/*
 * Tests the menu geometry (placement, centring, hit slack, click toggling), the main menu's layout
 * and its results, and RunMenu driven turn by turn through the UiFixture's scripted pump. The pump
 * calls each test's step with the turn number, counting from 1, and the script chooses the turn
 * for a click, a keystroke or Esc (key 27). The last two RunMenu tests compare shown frames with a
 * menu drawn from scratch to show that redrawing only on change never leaves a stale picture on
 * the screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/shell/menus/main_menu.h"
#include "game/shell/menus/menu_toolkit.h"
#include "game/shell/menus/testing/ui_fixture.h"

namespace shell {
namespace {

using shell_test::Pixels;
using shell_test::ShownFrame;
using shell_test::UiFixture;

TEST(MenuGeometry, MakeControlPlacesEachKind) {
    struct Case {
        int kind;
        double x, y, w, h;
        MenuControl expected;
    };
    auto rect = [](int16_t kind, int l, int t, int r, int b) {
        MenuControl c;
        c.Kind = kind;
        c.Left = l;
        c.Top = t;
        c.Right = r;
        c.Bottom = b;
        return c;
    };
    const Case cases[] = {
        // An odd-width picture ends one pixel narrower: the half width is rounded down on both sides.
        {kPictureControl, 160, 24, 57, 31, rect(kPictureControl, 132, 9, 188, 39)},
        {kButtonControl, 90, 40, 140, 11, rect(kButtonControl, 90, 40, 230, 51)},
        {kLabelControl, 90, 40, 140, 11, rect(kLabelControl, 90, 40, 230, 51)},
        // Text boxes are measured in characters of 8 pixels and lines of 12.
        {kTextBoxControl, 160, 100, 15, 1, rect(kTextBoxControl, 100, 94, 220, 106)},
        {7, 1, 2, 3, 4, MenuControl{}},
    };
    for (const Case& c : cases) {
        MenuControl made =
            MakeControl(c.kind, c.x, c.y, c.w, c.h, c.kind == 1 ? MenuValue(9) : MenuValue("t"));
        EXPECT_EQ(made.Kind, c.expected.Kind) << c.kind;
        EXPECT_EQ(made.Left, c.expected.Left) << c.kind;
        EXPECT_EQ(made.Top, c.expected.Top) << c.kind;
        EXPECT_EQ(made.Right, c.expected.Right) << c.kind;
        EXPECT_EQ(made.Bottom, c.expected.Bottom) << c.kind;
        EXPECT_FALSE(made.Pressed);
    }
    EXPECT_EQ(MakeControl(kPictureControl, 0, 0, 2, 2, 9).Picture, 9);
    EXPECT_EQ(MakeControl(kButtonControl, 0, 0, 2, 2, std::string("开始")).Text, "开始");
}

// A 10 x 10 button made at design point (160, 100) must start exactly at the screen's centre in
// every mode; 320 x 200 is the identity, since 160 - 160 + 160 = 160.
TEST(MenuGeometry, CanvasCentredOnEachMode) {
    const int modes[][2] = {{320, 200}, {640, 400}, {640, 480}, {800, 600}};
    for (const auto& m : modes) {
        DisplayState d;
        d.HalfScreenWidth = static_cast<int16_t>(m[0] / 2);
        d.HalfScreenHeight = static_cast<int16_t>(m[1] / 2);
        MenuControl c = CentreRect(MakeControl(kButtonControl, 160, 100, 10, 10, std::string()), d);
        EXPECT_EQ(c.Left, m[0] / 2);
        EXPECT_EQ(c.Top, m[1] / 2);
        EXPECT_EQ(c.Right, m[0] / 2 + 10);
        EXPECT_EQ(c.Bottom, m[1] / 2 + 10);
    }
}

TEST(MenuGeometry, HitsReachFivePixelsBeyondTheEdges) {
    // The button spans 100 to 140 and 50 to 60, so the slack reaches 95 to 145 and 45 to 65; each
    // check sits on that edge or one pixel past it.
    MenuControl r = MakeControl(kButtonControl, 100, 50, 40, 10, std::string());
    EXPECT_TRUE(PointNearRect(95, 45, r));
    EXPECT_TRUE(PointNearRect(145, 65, r));
    EXPECT_FALSE(PointNearRect(94, 50, r));
    EXPECT_FALSE(PointNearRect(146, 50, r));
    EXPECT_FALSE(PointNearRect(120, 44, r));
    EXPECT_FALSE(PointNearRect(120, 66, r));
}

TEST(MenuGeometry, ControlClickedConsumesTheLeftButtonAndToggles) {
    InputState input;
    MenuControl c = MakeControl(kLabelControl, 0, 0, 10, 10, std::string());
    input.MousePos = {5, 5};
    EXPECT_FALSE(ControlClicked(input, c));  // no button down
    input.MouseButtons[1] = true;
    EXPECT_FALSE(ControlClicked(input, c));  // only the left button counts
    input.MouseButtons[0] = true;
    EXPECT_TRUE(ControlClicked(input, c));
    EXPECT_TRUE(c.Pressed);
    EXPECT_FALSE(input.MouseButtons[0]);
    // A second press flips Pressed back, so it is a toggle and not a latch.
    input.MouseButtons[0] = true;
    EXPECT_TRUE(ControlClicked(input, c));
    EXPECT_FALSE(c.Pressed);
}

TEST(MainMenu, LayoutUnderTheLogo) {
    UiFixture f;
    MenuWindow w = BuildMainMenu(f.graphics, f.picIds);
    EXPECT_EQ(w.SoundName, "MainMenu");
    EXPECT_EQ(w.Count, 13);
    // Logo 56 x 30: rows start at 40 and lie 15 apart; row 4 is the gap between the groups.
    EXPECT_EQ(w.Controls[1].Left, 132);
    // The 56 x 30 logo centred at (160, 24) starts at 160 - 28 = 132 and 24 - 15 = 9.
    EXPECT_EQ(w.Controls[1].Top, 9);
    const struct {
        int index;
        int16_t kind;
        int top;
        const char* text;
    } rows[] = {{2, kLabelControl, 40, "单人游戏"},     {3, kButtonControl, 55, "开始新游戏"},
                {4, kButtonControl, 70, "保存进度"},    {5, kButtonControl, 85, "调入进度"},
                {6, kLabelControl, 115, "联网对战"},    {7, kButtonControl, 130, "连接服务器"},
                {8, kButtonControl, 145, "设为服务器"}, {9, kButtonControl, 160, "关于本游戏"},
                {10, kButtonControl, 175, "退出游戏"}};
    for (const auto& r : rows) {
        const MenuControl& c = w.Controls[static_cast<size_t>(r.index)];
        EXPECT_EQ(c.Kind, r.kind) << r.index;
        EXPECT_EQ(c.Left, 90) << r.index;
        EXPECT_EQ(c.Right, 230) << r.index;
        EXPECT_EQ(c.Top, r.top) << r.index;
        EXPECT_EQ(c.Bottom, r.top + 11) << r.index;
        EXPECT_EQ(c.Text, r.text) << r.index;
    }
    // Slots 11 to 13 count towards Count but stay empty.
    for (int i = 11; i <= 13; ++i) EXPECT_EQ(w.Controls[static_cast<size_t>(i)].Kind, kNoControl);
}

TEST(MainMenu, WithoutPicturesTheRowsStartAtTen) {
    UiFixture f(800, 600, false);
    MenuWindow w = BuildMainMenu(f.graphics, f.picIds);
    // With no logo picture its height is 0, so row 0 sits at 0 + 10; the picture id is the
    // fixture's -1 placeholder.
    EXPECT_EQ(w.Controls[2].Top, 10);
    EXPECT_EQ(w.Controls[1].Picture, -1);
}

// Screen point of a main-menu row's button on an 800 x 600 screen (logo 30 high).
MousePoint ButtonPoint(int row) {
    // X is 20 pixels into the button from its canvas left of 90; Y is 5 pixels into the 11-high
    // row, moved by -100 + 300. Row 1 gives 40 + 15 - 100 + 300 + 5 = 260.
    return MousePoint{90 - 160 + 400 + 20, static_cast<float>(40 + 15 * row - 100 + 300 + 5)};
}

TEST(MainMenu, EachButtonGivesItsNumber) {
    const struct {
        int row;
        int result;
    } cases[] = {{1, 3}, {2, 4}, {3, 5}, {6, 7}, {7, 8}, {8, 9}, {9, 10}};
    for (const auto& c : cases) {
        UiFixture f;
        f.pump.step = [&](int turn) {
            // The click comes on turn 3, so turns 1 and 2 are flipped and turn 3 ends before its
            // flip: 3 turns, 2 flips.
            if (turn == 3) {
                f.input().MousePos = ButtonPoint(c.row);
                f.input().MouseButtons[0] = true;
            }
        };
        EXPECT_EQ(ShowMainMenu(f.ui), c.result) << c.row;
        EXPECT_EQ(f.pump.turns, 3);
        EXPECT_EQ(f.presenter.flips(), 2);  // no frame after the click
        EXPECT_EQ(f.sound.looked, std::vector<std::string>{"MainMenu"});
        // RecordingSound records index * 1000 + volume, so 7100 is sound 7 at volume 100.
        EXPECT_EQ(f.sound.music, std::vector<int>{7100});
        EXPECT_EQ(f.sound.stops, 1);
    }
}

TEST(MainMenu, ClickOnLabelThenEscGivesNone) {
    UiFixture f;
    MenuControlList last;
    f.pump.step = [&](int turn) {
        if (turn == 2) {
            // Clicking a label flips its Pressed flag but does not end the loop; only the Esc of
            // turn 4 does.
            f.input().MousePos = ButtonPoint(0);  // the "单人游戏" label
            f.input().MouseButtons[0] = true;
        }
        if (turn == 4)
            f.input().KeyStates[27] = true;
    };
    last = RunMenu(f.ui, BuildMainMenu(f.graphics, f.picIds));
    EXPECT_TRUE(last.Controls[2].Pressed);
    // PressedButton skips labels, so the pressed label still gives 0.
    EXPECT_EQ(PressedButton(last), 0);
    EXPECT_EQ(f.pump.turns, 4);
}

TEST(MenuToolkit, EmptyMenuLeavesOnlyWithEscAndShowsTitle) {
    UiFixture f;
    MenuWindow w;
    f.pump.step = [&](int turn) {
        // With Count 0, ControlAt finds nothing at the centre, so four clicks change nothing and
        // only Esc on turn 5 ends the run.
        if (turn < 5)
            f.ClickAt(400, 300);
        else
            f.input().KeyStates[27] = true;
    };
    MenuControlList r = RunMenu(f.ui, w);
    EXPECT_EQ(r.Count, 0);
    EXPECT_EQ(f.pump.turns, 5);
    // The interface background lies centred; the program background tiles the rest.
    EXPECT_EQ(f.display.BackBuffer.Pixel(400, 300), 0x2222);
    // (5, 5) is outside the centred 200 x 150 interface background, inside the first 20 x 20 tile.
    EXPECT_EQ(f.display.BackBuffer.Pixel(5, 5), 0x1111);
}

TEST(MenuToolkit, OnePressReachesOnlyTheLowerOfTwoOverlappingControls) {
    UiFixture f;
    MenuWindow w;
    w.Count = 2;
    w.Controls[1] = MakeControl(kLabelControl, 100, 100, 40, 10, std::string("a"));
    w.Controls[2] = MakeControl(kButtonControl, 100, 100, 40, 10, std::string("b"));
    f.pump.step = [&](int turn) {
        if (turn == 1)
            f.ClickAt(400 - 160 + 110, 300 - 100 + 105);
        if (turn == 2)
            f.input().KeyStates[27] = true;
    };
    MenuControlList r = RunMenu(f.ui, w);
    EXPECT_TRUE(r.Controls[1].Pressed);
    EXPECT_FALSE(r.Controls[2].Pressed);
    EXPECT_EQ(PressedButton(r), 0);
}

TEST(MenuToolkit, TextBoxTakesTypingUntilEnter) {
    UiFixture f;
    MenuWindow w;
    w.Count = 2;
    // A 6-character box at the canvas centre spans 48 pixels and one line, so the click at screen
    // (400, 300) lands inside it.
    w.Controls[1] = MakeControl(kTextBoxControl, 160, 100, 6, 1, std::string("ab"));
    w.Controls[2] = MakeControl(kButtonControl, 100, 150, 140, 11, std::string("OK"));
    // A copy to prove that RunMenu leaves the caller's window untouched.
    const MenuWindow before = w;
    size_t maxDuringTyping = 0, cellsDuringTyping = 0;
    f.pump.step = [&](int turn) {
        switch (turn) {
            case 1:
                f.ClickAt(400, 300);
                break;
            case 2:
                maxDuringTyping = f.view.KeyboardInputBox().MaxLength();
                cellsDuringTyping = f.view.KeyboardInputBox().MaxCells();
                EXPECT_EQ(f.view.KeyboardInputBox().SelStart(), 2u);
                // Turn 2 sees the limits set by the click of turn 1 and the caret after "ab"; six
                // more characters are capped at six in all.
                f.view.KeyPressed(67, U"cdefgh");
                break;
            case 3:
                // Enter makes ReadTextBoxControl return true on this turn's loop, which drops the
                // focus.
                f.view.KeyPressed(13, U"\r");
                break;
            case 4:
                f.input().KeyStates[13] = false;
                // Enter is released first so the x arrives with no box focused; the control's text
                // stays "abcdef".
                f.view.KeyPressed(88, U"x");  // after Enter no control takes it
                break;
            case 5:
                // Canvas (110, 155) is inside the OK button (100 to 240, 150 to 161), which ends
                // the run with result 2.
                f.ClickAt(400 - 160 + 110, 300 - 100 + 155);
                break;
        }
    };
    MenuControlList r = RunMenu(f.ui, w);
    EXPECT_EQ(maxDuringTyping, 6u);
    EXPECT_EQ(cellsDuringTyping, 6u);  // as many cells as the box is wide
    EXPECT_EQ(r.Controls[1].Text, "abcdef");
    EXPECT_TRUE(r.Controls[1].Pressed);
    EXPECT_EQ(PressedButton(r), 2);
    EXPECT_EQ(f.view.KeyboardInputBox().MaxLength(), 0u);
    EXPECT_EQ(f.view.KeyboardInputBox().MaxCells(), 0u);
    // The caller's window is as it was; the result carries screen rectangles.
    EXPECT_EQ(w.Controls[1], before.Controls[1]);
    EXPECT_EQ(w.FocusedControl, 0);
    // 100 - 160 + 400 = 340 on the 800 x 600 screen.
    EXPECT_EQ(r.Controls[2].Left, 100 - 160 + 400);
}

// The menu as it is drawn from scratch: the returned controls (already on the screen) over the
// program background.
std::vector<uint16_t> DrawnFromScratch(UiFixture& f, const MenuControlList& controls) {
    // The controls are already on screen coordinates, so no PrepareMenu is done; the fill makes
    // the start independent of any earlier drawing.
    MenuWindow w;
    w.Count = controls.Count;
    w.Controls = controls.Controls;
    f.display.BackBuffer.Fill(0);
    DrawProgramBackground(f.ui);
    DrawMenu(f.ui, w);
    return Pixels(f.display.BackBuffer);
}

// A menu with a text box, as the connect dialog has.
MenuWindow MenuWithTextBox(const UiFixture& f) {
    MenuWindow w = BuildMainMenu(f.graphics, f.picIds);
    // Slot 11 is one of the main menu's empty slots, so adding the box moves no other control.
    w.Controls[11] = MakeControl(kTextBoxControl, 160, 192, 15, 1, std::string("ab"));
    return w;
}

// A menu that nothing changes is drawn once and then only flipped.
TEST(MenuToolkit, AMenuLeftAloneIsDrawnOnceAndThenOnlyFlipped) {
    UiFixture f;
    uint64_t secondTurn = 0;
    uint64_t lastTurn = 0;
    f.pump.step = [&](int turn) {
        // Both versions are taken during the event pump, before that turn's redraw check. Equal
        // versions from turn 2 to turn 9 mean nothing wrote the back buffer after the first
        // drawing.
        if (turn == 2)
            secondTurn = f.display.BackBuffer.version();
        if (turn == 9) {
            lastTurn = f.display.BackBuffer.version();
            f.input().KeyStates[vk::kEscape] = true;
        }
        // The mouse moving over the buttons changes nothing: controls have no hover look.
        f.input().MousePos = ButtonPoint(turn % 10);
    };
    const MenuControlList r = RunMenu(f.ui, BuildMainMenu(f.graphics, f.picIds));
    // Esc is seen after the flip of turn 9, so every turn from 1 to 9 flips once.
    EXPECT_EQ(f.presenter.flips(), 9);
    EXPECT_EQ(secondTurn, lastTurn) << "the menu was drawn again with nothing changed";
    UiFixture fresh;
    // A fresh fixture draws the returned controls from scratch, and the frame shown must match it
    // pixel for pixel.
    EXPECT_TRUE(ShownFrame(f) == DrawnFromScratch(fresh, r));
}

// Whatever a menu is drawn from that changes while it is up shows on the next frame, as if the
// menu were drawn every turn.
TEST(MenuToolkit, AMenuShowsEveryChangeOfWhatItIsDrawnFrom) {
    // Canvas (160, 192) moved by -160 + 400 and -100 + 300.
    const MousePoint textBox{400, 300 - 100 + 192};
    const struct {
        const char* what;
        std::function<void(UiFixture&, int)> change;  // on the menu's turns 3 to 5
        bool changesTheMenu;                          // else the menu drawn again covers the change
    } kCases[] = {
        {"nothing", [](UiFixture&, int) {}, false},
        {"a stray write on the back buffer",
         [](UiFixture& f, int turn) {
             if (turn == 3)
                 f.display.BackBuffer.SetPixel(5, 5, 0xFFFF);
         },
         false},
        {"a new back buffer",
         [](UiFixture& f, int turn) {
             if (turn == 3)
                 f.display.BackBuffer = surface::Surface(800, 600);
         },
         false},
        {"the display given back and taken again (the back buffer cleared)",
         [](UiFixture& f, int turn) {
             if (turn == 3)
                 ReleaseDisplay(f.display);
             if (turn == 4)
                 RestoreDisplay(f.display);
         },
         false},
        {"the button picture",
         [](UiFixture& f, int turn) {
             if (turn == 3)
                 f.display.LibrarySurfaces[1].SetPixel(3, 252, 0x7777);
         },
         true},
        {"the program background's tile",
         [](UiFixture& f, int turn) {
             if (turn == 3)
                 f.display.LibrarySurfaces[1].SetPixel(3, 3, 0x7777);
         },
         true},
        {"a click on a label",
         [](UiFixture& f, int turn) {
             if (turn == 3)
                 f.ClickAt(ButtonPoint(0).X, ButtonPoint(0).Y);
         },
         false},
        {"typing into the text box",
         [textBox](UiFixture& f, int turn) {
             if (turn == 3)
                 f.ClickAt(textBox.X, textBox.Y);
             if (turn == 4)
                 f.view.KeyPressed('C', U"cd");
             if (turn == 5)
                 f.view.KeyPressed(8, U"\b");
         },
         true},
    };
    std::vector<uint16_t> plain;
    {
        UiFixture f, fresh;
        f.pump.step = [&](int) { f.input().KeyStates[vk::kEscape] = true; };
        // The reference menu with no change at all: Esc on the first turn, and the returned
        // controls drawn from scratch.
        plain = DrawnFromScratch(fresh, RunMenu(f.ui, MenuWithTextBox(f)));
    }
    for (const auto& c : kCases) {
        UiFixture f;
        f.pump.step = [&](int turn) {
            c.change(f, turn);
            if (turn == 6)
                f.input().KeyStates[vk::kEscape] = true;
        };
        const MenuControlList r = RunMenu(f.ui, MenuWithTextBox(f));
        // The same change made before a menu drawn from scratch with the controls as they ended.
        UiFixture expected;
        // The reference fixture gets the same changes before it draws from scratch with the
        // controls as the run left them.
        for (int turn = 3; turn <= 5; ++turn) c.change(expected, turn);
        const std::vector<uint16_t> fromScratch = DrawnFromScratch(expected, r);
        // Checks each case's own flag: whether the change alters the menu's drawn pixels at all.
        EXPECT_EQ(fromScratch != plain, c.changesTheMenu) << c.what;
        EXPECT_TRUE(ShownFrame(f) == fromScratch) << c.what;
        // Both the frame shown and the back buffer must equal the scratch drawing, so a change
        // that was missed would show up here.
        EXPECT_TRUE(Pixels(f.display.BackBuffer) == fromScratch) << c.what;
    }
}

TEST(MenuToolkit, ClearsInputHelpers) {
    InputState input;
    input.KeyStates[250] = input.KeyStates[0] = true;
    input.MouseButtons[4] = input.PrevMouseButtons[0] = true;
    ClearKeys(input);
    EXPECT_FALSE(input.KeyStates[250]);
    EXPECT_FALSE(input.KeyStates[0]);
    EXPECT_TRUE(input.MouseButtons[4]);
    // ClearKeys leaves the mouse alone; ClearMouseButtons clears both the current and the previous
    // button arrays.
    ClearMouseButtons(input);
    EXPECT_FALSE(input.MouseButtons[4]);
    EXPECT_FALSE(input.PrevMouseButtons[0]);
}

}  // namespace
}  // namespace shell
