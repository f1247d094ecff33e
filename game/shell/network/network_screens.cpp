#include "game/shell/network/network_screens.h"

#include "game/shell/menus/drawn_screen.h"
#include "game/shell/menus/main_menu.h"
#include "platform/basic/vb.h"

namespace net {

using shell::InputState;
using shell::MakeControl;
using shell::MenuWindow;

MenuWindow BuildConnectDialog(const shell::GraphicsTables& graphics, const shell::PicIdTable& picIds,
                              const shell::GameSettings& settings) {
    const int logo = picIds[shell::kPicMenuLogo];
    const shell::PicDef* pic = shell::PictureOrNull(graphics, logo);
    const int logoWidth = pic ? pic->Width : 0;
    const int logoHeight = pic ? pic->Height : 0;
    const int base = 6 + logoHeight + 4;

    // Each field: its label's line, then the text box with its outline on the line below, clear
    // of the label.
    const int line = shell::Drawing::kLineHeight;
    const int boxCentre = line + shell::kTextBoxMargin + line / 2;
    MenuWindow w;
    w.Count = 9;
    w.Controls[1] = MakeControl(shell::kPictureControl, 160, 24, logoWidth, logoHeight, logo);
    w.Controls[2] = MakeControl(shell::kLabelControl, 90, base, 140, 11, std::string("IP"));
    w.Controls[3] = MakeControl(shell::kTextBoxControl, 160, base + boxCentre, 15, 1, settings.ServerIP);
    w.Controls[4] = MakeControl(shell::kLabelControl, 90, base + 30, 140, 11, std::string("PORT"));
    w.Controls[5] = MakeControl(shell::kTextBoxControl, 160, base + 30 + boxCentre, 15, 1,
                                std::to_string(settings.ServerPort));
    w.Controls[6] = MakeControl(shell::kLabelControl, 90, base + 60, 140, 11, std::string("NICKNAME"));
    w.Controls[7] = MakeControl(shell::kTextBoxControl, 160, base + 60 + boxCentre, 15, 1, settings.Nickname);
    w.Controls[8] = MakeControl(shell::kButtonControl, 90, base + 120, 140, 11, std::string("OK"));
    w.Controls[9] = MakeControl(shell::kButtonControl, 90, base + 135, 140, 11, std::string("CANCEL"));
    return w;
}

bool ShowConnectDialog(const shell::UiContext& ui, NetClient& client, shell::GameSettings& settings) {
    const MenuWindow window = BuildConnectDialog(*ui.graphics, *ui.picIds, settings);
    for (;;) {
        const shell::MenuControlList result = shell::RunMenu(ui, window);
        switch (shell::PressedButton(result)) {
            case kConnectCancel:
                return false;
            case kConnectOk:
                settings.Nickname = result.Controls[kConnectNicknameBox].Text;
                client.ConnectToServer(result.Controls[kConnectIpBox].Text,
                                       vb::Val(result.Controls[kConnectPortBox].Text));
                return true;
            default:
                break;  // left with Esc: the dialog stays
        }
    }
}

namespace {

// What the lobby shows that can change, in the order it is drawn: the server line, the chat line,
// then each used message line.
std::vector<std::string> LobbyTexts(const shell::MessageLines& lines, const shell::GameSettings& settings,
                                    const LobbyState& state) {
    std::vector<std::string> texts{
        "IP: " + settings.ServerIP + ", PORT: " + std::to_string(settings.ServerPort),
        std::string(state.chatRow == 1 ? "(X) " : "( ) ") + "Send Message: " + state.chatText};
    const int count = std::min(static_cast<int>(lines.MessageLineCount), kMaxMessageLines);
    for (int i = 1; i <= count; ++i) {
        if (lines.LineUsed[static_cast<size_t>(i)])
            texts.push_back(lines.LineTexts[static_cast<size_t>(i)]);
    }
    return texts;
}

void DrawLobbyTexts(const shell::UiContext& ui, const std::vector<std::string>& texts) {
    shell::Drawing& draw = *ui.drawing;
    draw.WriteText(texts[0], 0, 0);
    draw.WriteText(texts[1], 23, kLobbyChatY);
    draw.WriteText("----------------------------------", 23, 159);
    // The two choices start where the clicks that pick them are taken, whatever the font's
    // character widths: "(JOIN)" would otherwise drift left of its place.
    draw.WriteText("(DISCONNECT)", kLobbyDisconnectLeft, kLobbyChoicesY);
    draw.WriteText("(JOIN)", kLobbyJoinLeft, kLobbyChoicesY);
    int y = 26;
    for (size_t i = 2; i < texts.size(); ++i) {
        draw.WriteText(texts[i], 27, y);
        y += shell::Drawing::kLineHeight;
    }
    draw.GetBackBufferDC();
    draw.DrawBox(20, 23, 300, 113, 255, 255, 255, 255, 255, 255, 1);
    draw.ReleaseBackBufferDC();
}

void DrawLobbyBackground(const shell::UiContext& ui) {
    shell::TilePicOverScreen(ui, ui.Pic(shell::kPicInterfaceBackground));
}

}  // namespace

void DrawNetworkLobby(const shell::UiContext& ui, const shell::MessageLines& lines,
                      const shell::GameSettings& settings, const LobbyState& state) {
    DrawLobbyTexts(ui, LobbyTexts(lines, settings, state));
}

namespace {

// The chat line selected: the input box takes its text with the caret at the end.
void SelectChatRow(shell::InputBox& box, LobbyState& state) {
    state.chatRow = 1;
    box.SetText(state.chatText);
    box.SetSelStart(box.Length());
}

// One pass's input; true when a choice was clicked.
bool HandleLobbyInput(const shell::UiContext& ui, NetClient& client, LobbyState& state) {
    InputState& in = ui.input();
    shell::InputBox& box = ui.view->KeyboardInputBox();
    if (in.KeyStates[shell::vk::kUp]) {
        in.KeyStates[shell::vk::kUp] = false;
        SelectChatRow(box, state);
    }
    if (in.KeyStates[shell::vk::kDown]) {
        in.KeyStates[shell::vk::kDown] = false;
        if (++state.chatRow == 1)
            SelectChatRow(box, state);
        state.chatRow = std::min(state.chatRow, 1);
    }
    if (in.KeyStates[shell::vk::kEscape])
        state.choice = kLobbyEsc;
    if (in.KeyStates[shell::vk::kReturn]) {
        in.KeyStates[shell::vk::kReturn] = false;
        if (state.chatRow == 1) {
            // What was typed up to the Enter, including this pass's keys.
            state.chatText = box.Text();
            client.SendChatMessage(state.chatText);
            box.SetText("");
        } else {
            state.chatRow = 0;
        }
    }
    if (in.MouseButtons[0]) {
        const float x = in.MousePos.X;
        const float y = in.MousePos.Y;
        if (y > kLobbyChatY && y < kLobbyChatY + 12) {
            SelectChatRow(box, state);
        } else if (y > kLobbyChoicesY && y < kLobbyChoicesY + 12 && x > kLobbyDisconnectLeft &&
                   x < kLobbyDisconnectRight) {
            state.choice = kLobbyDisconnect;
            return true;
        } else if (y > kLobbyChoicesY && y < kLobbyChoicesY + 12 && x > kLobbyJoinLeft &&
                   x < kLobbyJoinRight) {
            state.choice = kLobbyJoin;
            return true;
        }
    }
    if (state.chatRow == 1)
        state.chatText = box.Text();
    return false;
}

}  // namespace

int RunNetworkLobby(const shell::UiContext& ui, NetClient& client, const shell::GameSettings& settings,
                    shell::CardState& card, const std::function<void()>& joinNetworkGame) {
    client.lines().MessageLineCount = 7;
    ui.view->KeyboardInputBox().SetText("");
    LobbyState state;
    InputState& in = ui.input();
    shell::DrawnScreen<std::vector<std::string>> drawn;
    for (;;) {
        ui.DoEvents();
        if (HandleLobbyInput(ui, client, state) || in.KeyStates[shell::vk::kEscape])
            break;
        // The lobby is drawn again only when something it is drawn from changed (a line, the
        // chat text, the back buffer or a picture); it is flipped every turn.
        const std::vector<std::string> texts = LobbyTexts(client.lines(), settings, state);
        if (!drawn.Holds(ui, texts)) {
            DrawLobbyBackground(ui);
            DrawLobbyTexts(ui, texts);
            drawn.Remember(ui, texts);
        }
        ui.drawing->BeforeFlip();
        ui.drawing->FlipScreen();
    }
    // What follows (the loading card) lies over the background alone.
    DrawLobbyBackground(ui);
    in.MouseButtons[0] = false;
    if (state.choice == kLobbyJoin) {
        client.SendNetMessage(kNetJoin, "dsbemq");
        card.StatusTitle = "钢翼先锋";
        card.StatusText = "正在载入...";
        shell::DrawMessageWindow(ui, card);
        ui.drawing->FlipScreen();
        if (joinNetworkGame)
            joinNetworkGame();
    } else if (state.choice == kLobbyDisconnect) {
        client.Disconnect();
    }
    return state.choice;
}

void StartNetworkGame(const shell::UiContext& ui, NetClient& client, shell::GameSettings& settings,
                      shell::CardState& card, const std::function<void()>& joinNetworkGame) {
    if (ShowConnectDialog(ui, client, settings))
        RunNetworkLobby(ui, client, settings, card, joinNetworkGame);
}

}  // namespace net
