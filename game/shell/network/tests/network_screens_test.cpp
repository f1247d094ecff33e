/*
 * Tests for the network connect dialog and the lobby, run through a UI fixture whose pump plays a
 * script of per-turn actions while a fake socket stands in for the server. The fixture owns one
 * NetClient bound to that socket, plus its own scripted pump, message lines and settings. Each
 * test installs a script with Script(), may give the client pump a step that feeds server
 * arrivals, then calls ShowConnectDialog, StartNetworkGame or RunNetworkLobby, which return once
 * the script presses Esc or makes a choice. Drawing tests compare the shown frame with a lobby
 * drawn from scratch on a fresh fixture.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "game/shell/menus/testing/ui_fixture.h"
#include "game/shell/network/network_screens.h"
#include "platform/codepage/codepage.h"
#include "platform/socket/testing/fake_socket.h"

namespace net {
namespace {

using namespace std::chrono_literals;
using netsock::testing::FakeSocket;
using shell_test::Pixels;
using shell_test::ShownFrame;

class NetworkScreensTest : public ::testing::Test {
protected:
    // Short timeouts keep the tests that never accept a connection from waiting long. The server
    // IP set here is what an untouched IP box shows and what the socket is asked for.
    NetworkScreensTest() {
        client.options.connectTimeout = 50ms;
        client.options.answerTimeout = 50ms;
        settings.ServerIP = "10.0.0.1";
    }
    // The client pumps through a pump of its own, so the script's turns are the screens' passes.
    shell::ScriptedPump clientPump;
    // A point inside a dialog control, on the screen (near the bottom of its rectangle).
    shell::MousePoint ControlCentre(int index) {
        // A fresh dialog is built from the current settings and prepared for this display, so its
        // control rectangles match the dialog the screens put up.
        const shell::MenuWindow w =
            shell::PrepareMenu(BuildConnectDialog(fx.graphics, fx.picIds, settings), fx.display);
        const shell::MenuControl& c = w.Controls[static_cast<size_t>(index)];
        // x is the midpoint of Left and Right, and y is one row above Bottom, so the point lies
        // inside the control. For example, a control spanning 100 to 220 with Bottom 66 gives
        // (160, 65).
        return {static_cast<float>(c.Left + c.Right) / 2, static_cast<float>(c.Bottom - 1)};
    }
    void Click(shell::MousePoint p) { fx.ClickAt(p.X, p.Y); }
    shell::InputBox& box() { return fx.view.KeyboardInputBox(); }
    // Turn n runs turns[n - 1]. Turn 0, turns past the end and nullptr entries do nothing, so a
    // nullptr entry is an idle pass. The vector is captured by value, so the caller's list may go
    // out of scope.
    void Script(std::vector<std::function<void()>> turns) {
        // Resetting the count makes each new script start again from turn 1 on the shared pump.
        fx.pump.turns = 0;
        fx.pump.step = [this, turns](int turn) {
            if (turn >= 1 && static_cast<size_t>(turn) <= turns.size() &&
                turns[static_cast<size_t>(turn - 1)])
                turns[static_cast<size_t>(turn - 1)]();
        };
    }

    shell_test::UiFixture fx;
    FakeSocket socket;
    shell::MessageLines lines;
    shell::GameSettings settings;
    shell::CardState card;
    // Declared after everything it is given, so socket, clientPump, lines and settings are already
    // constructed when the client is built.
    NetClient client{socket, clientPump, lines, settings};
};

TEST_F(NetworkScreensTest, DialogFieldsStartFromTheSettings) {
    settings.ServerPort = 4321;
    settings.Nickname = "Zed";
    const shell::MenuWindow w = BuildConnectDialog(fx.graphics, fx.picIds, settings);
    // The dialog has nine controls. The named indices below pick out the boxes and buttons among
    // them.
    EXPECT_EQ(w.Count, 9);
    EXPECT_EQ(w.Controls[kConnectIpBox].Text, "10.0.0.1");
    EXPECT_EQ(w.Controls[kConnectPortBox].Text, "4321");
    EXPECT_EQ(w.Controls[kConnectNicknameBox].Text, "Zed");
    EXPECT_EQ(w.Controls[kConnectOk].Text, "OK");
    EXPECT_EQ(w.Controls[kConnectCancel].Kind, shell::kButtonControl);
    // Below the 30-pixel logo: base 40; the IP box is 15 characters wide around x = 160, one
    // line high, its outline on the line under the label's.
    EXPECT_EQ(w.Controls[2].Top, 40);
    EXPECT_EQ(w.Controls[kConnectIpBox].Left, 100);
    EXPECT_EQ(w.Controls[kConnectIpBox].Top, 54);
    EXPECT_EQ(w.Controls[kConnectOk].Top, 160);
}

TEST_F(NetworkScreensTest, EscShowsTheDialogAgainAndOkConnectsWithTheTypedValues) {
    std::string nicknameSent;
    // One action per turn: focus a box by clicking it, replace its text, and finally press OK.
    Script({
        [&] { fx.input().KeyStates[27] = true; },  // Esc: the dialog comes back
        [&] { Click(ControlCentre(kConnectIpBox)); },
        [&] { box().SetText("127.0.0.2"); },
        [&] { Click(ControlCentre(kConnectPortBox)); },
        [&] { box().SetText("4100"); },
        [&] { Click(ControlCentre(kConnectNicknameBox)); },
        [&] { box().SetText("坦克手"); },
        [&] { Click(ControlCentre(kConnectOk)); },
    });
    // The client's own pump plays the server. On the first pass it accepts the connection and
    // delivers a message. Once the client has sent something, it records that message as the
    // nickname message and delivers the reply.
    clientPump.step = [&](int) {
        if (!socket.open) {
            socket.Accept();
            socket.Arrive("10022|");
        } else if (!socket.sent.empty() && nicknameSent.empty()) {
            nicknameSent = socket.sent.back();
            socket.Arrive("1004|");
        }
    };
    EXPECT_TRUE(ShowConnectDialog(fx.ui, client, settings));
    EXPECT_EQ(socket.host, "127.0.0.2");
    EXPECT_EQ(socket.port, 4100);
    EXPECT_EQ(settings.Nickname, "坦克手");
    // The sent nickname message is compared byte for byte, from its prefix through the trailing
    // '|'. It is not the UTF-8 text kept in settings above.
    EXPECT_EQ(nicknameSent, "1001\xcc\xb9\xbf\xcb\xca\xd6|");
    EXPECT_TRUE(client.Connected());
    // The local player number comes from the scripted server replies.
    EXPECT_EQ(client.LocalPlayer, 2);
}

// "abc" in the port box parses to port 0. The client pump never accepts, so the connection fails,
// yet the dialog still reports true because OK was pressed.
TEST_F(NetworkScreensTest, PortWithoutANumberIsPortZeroAndAFailedConnectionStillReturnsTrue) {
    Script({
        [&] { Click(ControlCentre(kConnectPortBox)); },
        [&] { box().SetText("abc"); },
        [&] { Click(ControlCentre(kConnectOk)); },
    });
    EXPECT_TRUE(ShowConnectDialog(fx.ui, client, settings));
    EXPECT_EQ(socket.host, "10.0.0.1");  // untouched fields keep their defaults
    EXPECT_EQ(socket.port, 0);
    EXPECT_FALSE(client.Connected());
}

TEST_F(NetworkScreensTest, CancelConnectsNothing) {
    Script({[&] { Click(ControlCentre(kConnectCancel)); }});
    bool joined = false;
    // On Cancel, StartNetworkGame makes no connect attempt and never runs the join callback.
    StartNetworkGame(fx.ui, client, settings, card, [&] { joined = true; });
    EXPECT_EQ(socket.connects, 0);
    EXPECT_FALSE(joined);
}

TEST_F(NetworkScreensTest, LobbyChat) {
    socket.Accept();
    auto& keys = fx.input().KeyStates;
    Script({
        [&] {
            // y = 123 is just outside the chat row, so this click leaves the row unselected and
            // Enter sends nothing.
            fx.ClickAt(50, 123);  // the chat row's bounds are exclusive
            box().SetText("a");
            keys[13] = true;  // Enter with the chat row not selected sends nothing
        },
        [&] {
            // Enter with the pointer at y = 135 also sends nothing; only "hi" and "x" reach the
            // socket.
            fx.input().MousePos = {50, 135};
            keys[13] = true;
        },
        [&] {
            // y = 124 lies inside the chat row. By the turns after this one the row is selected,
            // since Enter then sends the typed text.
            fx.input().MousePos = {50, 124};
        },
        [&] {
            fx.input().MouseButtons[0] = false;
            box().Type(U"hi");
        },
        [&] { keys[13] = true; },
        [&] {
            // Sending a chat line empties the input box.
            EXPECT_EQ(box().Text(), "");
            box().Type(U"x");
            keys[13] = true;  // still selected: the next line goes at once
            // The incoming chat arrives while the lobby is running and lands in the message lines
            // checked below.
            socket.Arrive("1006Bob: yo|");
        },
        [&] { keys[27] = true; },
    });
    EXPECT_EQ(RunNetworkLobby(fx.ui, client, settings, card, nullptr), kLobbyEsc);
    EXPECT_EQ(socket.sent, (std::vector<std::string>{"1006hi|", "1006x|"}));
    EXPECT_TRUE(client.Connected());  // Esc keeps the connection and says no goodbye
    EXPECT_EQ(lines.MessageLineCount, 7);
    EXPECT_TRUE(lines.LineUsed[1]);
    EXPECT_EQ(lines.LineTexts[1], "Bob: yo");
}

TEST_F(NetworkScreensTest, LobbyArrowKeysSelectTheChatRow) {
    // 38 and 40 are the arrow keys. Either one alone selects the chat row, so typed text is sent
    // on Enter with no click.
    for (int key : {38, 40}) {
        socket.sent.clear();
        socket.Accept();
        auto& keys = fx.input().KeyStates;
        Script({
            [&, key] { keys[static_cast<size_t>(key)] = true; },
            [&] { box().Type(U"go"); },
            [&] { keys[13] = true; },
            [&] { keys[27] = true; },
        });
        RunNetworkLobby(fx.ui, client, settings, card, nullptr);
        EXPECT_EQ(socket.sent, std::vector<std::string>{"1006go|"}) << key;
        // Key states persist across runs, so Esc must be released or the next lobby run would end
        // at once.
        keys[27] = false;
    }
}

TEST_F(NetworkScreensTest, LobbyChoices) {
    struct Case {
        float x;
        int choice;
        std::vector<std::string> sent;
        bool connected;
        bool joined;
    } const cases[] = {
        {50, kLobbyDisconnect, {"1005Cya|"}, false, false},
        {270, kLobbyJoin, {"1010dsbemq|"}, true, true},
        {150, kLobbyEsc, {}, true, false},  // between the two: nothing until Esc
    };
    for (const Case& c : cases) {
        socket.sent.clear();
        socket.Accept();
        card = shell::CardState{};
        bool joined = false;
        // The click on y = 177 hits the choices row. Turn 2 is idle and Esc comes on turn 3, so a
        // choice that ends the lobby returns before Esc is seen.
        Script({[&] { fx.ClickAt(c.x, 177); }, nullptr, [&] { fx.input().KeyStates[27] = true; }});
        EXPECT_EQ(RunNetworkLobby(fx.ui, client, settings, card, [&] { joined = true; }), c.choice) << c.x;
        EXPECT_EQ(socket.sent, c.sent) << c.x;
        EXPECT_EQ(client.Connected(), c.connected) << c.x;
        EXPECT_EQ(joined, c.joined) << c.x;
        // After every case the mouse button is found released, so a click does not carry into the
        // next screen.
        EXPECT_FALSE(fx.input().MouseButtons[0]) << c.x;
        if (c.joined) {
            // Joining fills the card with the title and loading text shown while the game loads.
            EXPECT_EQ(card.StatusTitle, "钢翼先锋");
            EXPECT_EQ(card.StatusText, "正在载入...");
        }
        // Release Esc so the next case's lobby does not leave on its first turn.
        fx.input().KeyStates[27] = false;
    }
}

TEST_F(NetworkScreensTest, LobbyDrawsTheMessageBox) {
    Script({nullptr, [&] { fx.input().KeyStates[27] = true; }});
    RunNetworkLobby(fx.ui, client, settings, card, nullptr);
    // The last flipped frame (Esc leaves before the next one is drawn).
    const QImage& frame = fx.presenter.lastFrame();
    ASSERT_FALSE(frame.isNull());
    const QRgb white = qRgb(255, 255, 255);
    // Pixels are masked to 24 bits to drop alpha. The corners (20, 23) and (300, 113) and the top
    // edge at x = 160 are white; the inside at (160, 60) is not.
    EXPECT_EQ(frame.pixel(20, 23) & 0xFFFFFF, white & 0xFFFFFF);
    EXPECT_EQ(frame.pixel(300, 113) & 0xFFFFFF, white & 0xFFFFFF);
    EXPECT_EQ(frame.pixel(160, 23) & 0xFFFFFF, white & 0xFFFFFF);
    EXPECT_NE(frame.pixel(160, 60) & 0xFFFFFF, white & 0xFFFFFF);
}

// A chat line of Chinese text, as it comes from the relay server, is drawn inside the message box.
TEST_F(NetworkScreensTest, ALongChineseChatLineStaysInsideTheMessageBox) {
    socket.Accept();
    // With seven message lines, the long arrival wraps, and the assertion checks that it filled a
    // second line.
    lines.MessageLineCount = 7;
    const std::string chat = "小明: 今天我们一起学习英语单词，然后开着坦克去打敌人的基地吧！再来一局？";
    // The chat reaches the client in the server's encoding, converted from the UTF-8 source text.
    socket.Arrive("1006" + codepage::Utf8ToGbkLossy(chat) + "|");
    ASSERT_TRUE(lines.LineUsed[2]) << "the line is cut in two";
    // A zeroed back buffer makes every nonzero pixel something the lobby drew.
    fx.display.BackBuffer.Fill(0);
    DrawNetworkLobby(fx.ui, client.lines(), settings, LobbyState{});
    int inside = 0;
    int outside = 0;
    // The box's interior is x 21..299 and y 24..112. Its right edge at x = 300 is skipped, and
    // every column to the right of it must stay unlit.
    for (int y = 24; y < 113; ++y) {
        for (int x = 21; x < 300; ++x) inside += fx.display.BackBuffer.Pixel(x, y) != 0 ? 1 : 0;
        for (int x = 301; x < fx.display.ScreenWidth; ++x)
            outside += fx.display.BackBuffer.Pixel(x, y) != 0 ? 1 : 0;
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0) << "message text drawn right of the box";
}

// Each choice is drawn inside the area whose click picks it, so a click on the word that the
// learner reads is the click that counts.
TEST_F(NetworkScreensTest, LobbyChoicesAreDrawnWhereTheyAreClicked) {
    fx.display.BackBuffer.Fill(0);
    DrawNetworkLobby(fx.ui, client.lines(), settings, LobbyState{});
    // Counts nonzero pixels in the 13 rows of the choices row, between left and right inclusive.
    auto lit = [&](int left, int right) {
        int n = 0;
        for (int y = kLobbyChoicesY; y < kLobbyChoicesY + 13; ++y)
            for (int x = left; x <= right; ++x) n += fx.display.BackBuffer.Pixel(x, y) != 0 ? 1 : 0;
        return n;
    };
    EXPECT_GT(lit(kLobbyDisconnectLeft + 1, kLobbyDisconnectRight - 1), 0);
    EXPECT_GT(lit(kLobbyJoinLeft + 1, kLobbyJoinRight - 1), 0);
    // The gap between the two click areas, taken with its bounds inclusive, must be blank.
    EXPECT_EQ(lit(kLobbyDisconnectRight, kLobbyJoinLeft), 0) << "choice text outside both click areas";
    EXPECT_EQ(lit(0, kLobbyDisconnectLeft), 0) << "choice text left of its click area";
    EXPECT_EQ(lit(kLobbyJoinRight, 319), 0) << "choice text right of its click area";
}

// Every pixel inside a text box's drawn outline reaches that box, in each display mode, and the
// box's text lies clear of its outline.
TEST(ConnectDialog, AClickAnywhereInsideATextBoxFocusesIt) {
    // The same check runs at three display sizes, since prepared control rectangles scale with the
    // display.
    for (auto [width, height] : {std::pair{320, 200}, {640, 480}, {800, 600}}) {
        shell_test::UiFixture f(width, height);
        shell::GameSettings s;
        s.ServerIP = "255.255.255.255";
        // Wide letters and descenders push the text toward the outline on each side.
        s.Nickname = "gjpqy_WWWWWWWWW";
        const shell::MenuWindow w =
            shell::PrepareMenu(BuildConnectDialog(f.graphics, f.picIds, s), f.display);
        f.display.BackBuffer.Fill(0);
        shell::DrawMenu(f.ui, w);
        const surface::Surface& b = f.display.BackBuffer;
        for (int index : {kConnectIpBox, kConnectPortBox, kConnectNicknameBox}) {
            const shell::MenuControl& c = w.Controls[static_cast<size_t>(index)];
            // The outline as drawn: the white pixels around the box.
            int left = 100000, top = 100000, right = -1, bottom = -1;
            // Searching eight pixels beyond the control's rectangle, the bounding box of 0xFFFF
            // (white in RGB565) pixels is taken as the drawn outline.
            for (int y = c.Top - 8; y <= c.Bottom + 8; ++y)
                for (int x = c.Left - 8; x <= c.Right + 8; ++x)
                    if (b.Pixel(x, y) == 0xFFFF) {
                        left = std::min(left, x);
                        top = std::min(top, y);
                        right = std::max(right, x);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_LT(left, right) << width << " box " << index;
            // Every pixel of the outline's bounding box, edges included, must map back to this
            // control.
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    ASSERT_EQ(shell::ControlAt(w, x, y), index) << width << " " << x << "," << y;
            // The text inside, clear of the outline on every side.
            for (int y = top - 1; y <= bottom + 1; ++y)
                for (int x = left - 1; x <= right + 1; ++x) {
                    // Only pixels in the default text colour are checked. Each must lie strictly
                    // inside the outline, so text never touches it.
                    if (b.Pixel(x, y) != surface::ToRgb565(shell::kDefaultTextColor))
                        continue;
                    EXPECT_TRUE(x > left && x < right && y > top && y < bottom)
                        << width << " text at " << x << "," << y << " box " << index;
                }
        }
    }
}

// The lobby as it is drawn from scratch with the given lines and state.
std::vector<uint16_t> LobbyFromScratch(shell_test::UiFixture& f, const shell::MessageLines& lines,
                                       const shell::GameSettings& settings, const LobbyState& state) {
    // Drawing from scratch means zeroing the buffer, tiling the background, then drawing the
    // lobby, which mirrors a full redraw.
    f.display.BackBuffer.Fill(0);
    shell::TilePicOverScreen(f.ui, f.ui.Pic(shell::kPicInterfaceBackground));
    DrawNetworkLobby(f.ui, lines, settings, state);
    return Pixels(f.display.BackBuffer);
}

TEST_F(NetworkScreensTest, ALobbyLeftAloneIsDrawnOnceAndThenOnlyFlipped) {
    uint64_t secondTurn = 0;
    uint64_t lastTurn = 0;
    // Eight turns: the back-buffer version is read on turn 2 and again on turn 8, where Esc is
    // pressed.
    Script({nullptr, [&] { secondTurn = fx.display.BackBuffer.version(); }, nullptr, nullptr, nullptr,
            nullptr, nullptr,
            [&] {
                lastTurn = fx.display.BackBuffer.version();
                fx.input().KeyStates[27] = true;
            }});
    RunNetworkLobby(fx.ui, client, settings, card, nullptr);
    // Turns 1 to 7 each flip once. Esc on turn 8 leaves before that turn's flip.
    EXPECT_EQ(fx.presenter.flips(), 7);
    // An unchanged version means nothing wrote to the back buffer between turns 2 and 8.
    EXPECT_EQ(secondTurn, lastTurn) << "the lobby was drawn again with nothing changed";
    shell_test::UiFixture fresh;
    EXPECT_TRUE(ShownFrame(fx) == LobbyFromScratch(fresh, lines, settings, LobbyState{}));
}

// Whatever the lobby is drawn from that changes while it is up shows on the next frame, as if the
// lobby were drawn every turn.
TEST_F(NetworkScreensTest, TheLobbyShowsEveryChangeOfWhatItIsDrawnFrom) {
    const struct {
        const char* what;
        std::function<void(shell_test::UiFixture&, NetClient&, int)> change;  // on turns 3 to 5
        LobbyState state;                                                     // the lobby's as it ends
        // A change the lobby is not drawn from must leave the picture as a plain lobby, because
        // the redraw covers it.
        bool changesTheLobby;  // else the lobby drawn again covers the change
    } kCases[] = {
        {"nothing", [](shell_test::UiFixture&, NetClient&, int) {}, {}, false},
        {"a stray write on the back buffer",
         [](shell_test::UiFixture& f, NetClient&, int turn) {
             if (turn == 3)
                 f.display.BackBuffer.SetPixel(400, 5, 0xFFFF);
         },
         {},
         false},
        {"the display given back and taken again (the back buffer cleared)",
         [](shell_test::UiFixture& f, NetClient&, int turn) {
             if (turn == 3)
                 shell::ReleaseDisplay(f.display);
             if (turn == 4)
                 shell::RestoreDisplay(f.display);
         },
         {},
         false},
        {"the background picture",
         [](shell_test::UiFixture& f, NetClient&, int turn) {
             if (turn == 3)
                 f.display.LibrarySurfaces[1].SetPixel(10, 100, 0x7777);
         },
         {},
         true},
        {"message lines arriving",
         [](shell_test::UiFixture&, NetClient& c, int turn) {
             if (turn == 3)
                 c.AddMessageLine("Bob: hi");
             if (turn == 5)
                 c.AddMessageLine("小红: 你好");
         },
         {},
         true},
        {"the chat line picked and typed into",
         [](shell_test::UiFixture& f, NetClient&, int turn) {
             if (turn == 3)
                 f.ClickAt(50, 128);
             if (turn == 4) {
                 f.input().MouseButtons[0] = false;
                 f.view.KeyboardInputBox().Type(U"hello");
             }
             // Key 8 with "\b" erases one character, so "hello" becomes "hell", the text in this
             // case's end state.
             if (turn == 5)
                 f.view.KeyPressed(8, U"\b");
         },
         {1, "hell", kLobbyEsc},
         true},
    };
    shell_test::UiFixture plainFixture;
    shell::MessageLines plainLines;
    plainLines.MessageLineCount = 7;
    // The reference lobby with no messages, used to show whether each case's change is visible at
    // all.
    const std::vector<uint16_t> plain = LobbyFromScratch(plainFixture, plainLines, settings, LobbyState{});
    for (const auto& c : kCases) {
        shell_test::UiFixture f;
        FakeSocket s;
        shell::MessageLines l;
        NetClient net{s, clientPump, l, settings};
        // The change is applied each turn, though cases act only on turns 3 to 5, and Esc ends the
        // lobby on turn 6.
        f.pump.step = [&](int turn) {
            c.change(f, net, turn);
            if (turn == 6)
                f.input().KeyStates[27] = true;
        };
        RunNetworkLobby(f.ui, net, settings, card, nullptr);
        // The same change made before a lobby drawn from scratch.
        shell_test::UiFixture expected;
        FakeSocket expectedSocket;
        shell::MessageLines expectedLines;
        NetClient expectedNet{expectedSocket, clientPump, expectedLines, settings};
        expectedLines.MessageLineCount = 7;
        // Replaying turns 3 to 5 on a separate fixture and client gives the state the lobby should
        // show at the end.
        for (int turn = 3; turn <= 5; ++turn) c.change(expected, expectedNet, turn);
        const std::vector<uint16_t> fromScratch =
            LobbyFromScratch(expected, expectedLines, settings, c.state);
        // The comparison below is not empty: cases marked as changing the lobby must really differ
        // from the plain one.
        EXPECT_EQ(fromScratch != plain, c.changesTheLobby) << c.what;
        EXPECT_TRUE(ShownFrame(f) == fromScratch) << c.what;
    }
}

// JOIN shows the loading card over the lobby's background alone, however long the lobby was up.
TEST_F(NetworkScreensTest, TheLoadingCardAfterJoinHidesTheLobby) {
    socket.Accept();
    // Join is clicked on turn 4, after three idle turns of the lobby being up.
    Script({nullptr, nullptr, nullptr, [&] { fx.ClickAt(270, 177); }});
    EXPECT_EQ(RunNetworkLobby(fx.ui, client, settings, card, nullptr), kLobbyJoin);
    shell_test::UiFixture expected;
    expected.display.BackBuffer.Fill(0);
    shell::TilePicOverScreen(expected.ui, expected.ui.Pic(shell::kPicInterfaceBackground));
    shell::DrawMessageWindow(expected.ui, card);
    // Only the tiled background and the message window with the loading card may be shown; no
    // lobby pixels remain.
    EXPECT_TRUE(ShownFrame(fx) == Pixels(expected.display.BackBuffer));
}

TEST_F(NetworkScreensTest, AClickOnTheTopRowInsideTheAddressBoxLetsTheLearnerType) {
    const shell::MenuWindow w =
        shell::PrepareMenu(BuildConnectDialog(fx.graphics, fx.picIds, settings), fx.display);
    const shell::MenuControl area = shell::DrawnArea(w.Controls[static_cast<size_t>(kConnectIpBox)]);
    Script({[&] { fx.ClickAt(static_cast<float>(area.Left + 3), static_cast<float>(area.Top + 1)); },
            [&] { fx.view.KeyPressed(57, U"9"); }, [&] { Click(ControlCentre(kConnectOk)); }});
    ASSERT_TRUE(ShowConnectDialog(fx.ui, client, settings));
    EXPECT_EQ(socket.host, "10.0.0.19");
}

}  // namespace
}  // namespace net
