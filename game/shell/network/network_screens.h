#pragma once
// The main menu's way into a network game: the connect dialog (server address, port and
// nickname, as a menu of the toolkit) and the network lobby, a full-screen loop with the
// message lines, a chat line and the choices DISCONNECT and JOIN.
#include <functional>
#include <string>

#include "game/shell/cards/message_window.h"
#include "game/shell/menus/menu_toolkit.h"
#include "game/shell/network/net_client.h"
#include "game/shell/settings/game_settings.h"

namespace net {

// The connect dialog's controls.
enum ConnectDialogControl : int {
    kConnectLogo = 1,
    kConnectIpBox = 3,
    kConnectPortBox = 5,
    kConnectNicknameBox = 7,
    kConnectOk = 8,
    kConnectCancel = 9,
};

shell::MenuWindow BuildConnectDialog(const shell::GraphicsTables& graphics, const shell::PicIdTable& picIds,
                                     const shell::GameSettings& settings);

// Runs the dialog until OK or CANCEL (Esc shows it again). OK takes the nickname and connects
// to the typed address and port (a port field with no number gives port 0) and returns true,
// whether or not the connection was made; CANCEL returns false.
bool ShowConnectDialog(const shell::UiContext& ui, NetClient& client, shell::GameSettings& settings);

enum LobbyChoice : int { kLobbyEsc = 0, kLobbyDisconnect = 1, kLobbyJoin = 2 };

struct LobbyState {
    int chatRow = 0;  // 1 while the chat line is selected
    std::string chatText;
    int choice = kLobbyEsc;
};

// Where the lobby's texts go (absolute screen pixels).
inline constexpr int kLobbyChatY = 123;
inline constexpr int kLobbyChoicesY = 171;
// The click areas of the two choices (exclusive bounds); each choice's text starts at its left.
inline constexpr int kLobbyDisconnectLeft = 23;
inline constexpr int kLobbyDisconnectRight = 119;
inline constexpr int kLobbyJoinLeft = 255;
// "(JOIN)" is six cells of 8 pixels: its area reaches to the end of its last cell.
inline constexpr int kLobbyJoinRight = kLobbyJoinLeft + 6 * 8 + 1;

void DrawNetworkLobby(const shell::UiContext& ui, const shell::MessageLines& lines,
                      const shell::GameSettings& settings, const LobbyState& state);

// Runs the lobby until DISCONNECT, JOIN or Esc. JOIN tells the server, shows the loading card
// and calls joinNetworkGame (which runs the game and disconnects); DISCONNECT disconnects; Esc
// leaves the connection as it is. Returns the choice.
int RunNetworkLobby(const shell::UiContext& ui, NetClient& client, const shell::GameSettings& settings,
                    shell::CardState& card, const std::function<void()>& joinNetworkGame);

// The connect button: the dialog, then the lobby unless the dialog was cancelled.
void StartNetworkGame(const shell::UiContext& ui, NetClient& client, shell::GameSettings& settings,
                      shell::CardState& card, const std::function<void()>& joinNetworkGame);

}  // namespace net
