#pragma once
// The battle's connection to the relay server: connect with a time-out, the player slot and the
// nickname handshake, disconnect, the receive queue that the socket's data event fills and the
// game loop empties, chat and notices shown on the message lines at once, and game events
// (message 1009) sent and received.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/game_loop/game_links.h"
#include "game/shell/input/event_pump.h"
#include "game/shell/network/framing.h"
#include "game/shell/network/game_event_channel.h"
#include "game/shell/settings/game_settings.h"
#include "platform/socket/client_socket.h"

namespace net {

inline constexpr int kMaxNetMessages = 50;
// Messages that arrive while the queue is full wait here, in order, up to this many.
inline constexpr size_t kMaxBackloggedMessages = 2000;
// A message line holds 34 cells of the battle's text grid (a Chinese character takes two):
// exactly the width of the lobby's message box.
inline constexpr size_t kNetTextPieceCells = 34;
// The blanks in front of each piece of a wrapped text after its first: no line that starts at
// the margin can be the middle of another's.
inline constexpr size_t kNetTextIndentCells = 2;
inline constexpr int kMaxMessageLines = 10;

// The received messages waiting to be handled: entries 1 to NetCount (0 is never used).
struct NetMessageQueue {
    std::array<int16_t, kMaxNetMessages + 1> NetKinds{};
    std::array<std::string, kMaxNetMessages + 1> NetTexts{};
    int16_t NetCount = 0;
};

struct NetClientOptions {
    // No connection within this time: give up.
    std::chrono::milliseconds connectTimeout{5000};
    // A connected server that sends neither the player slot nor the nickname answer within this
    // time is given up on.
    std::chrono::milliseconds answerTimeout{10000};
};

class NetClient final : public shell::NetworkLink, public GameEventChannel {
public:
    NetClient(netsock::ClientSocket& socket, shell::EventPump& pump, shell::MessageLines& lines,
              shell::GameSettings& settings);
    ~NetClient() override;
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // --- connection
    // Connects to host:port (a whole number 0-65535), then takes the player slot and sends the
    // nickname. The outcome shows on the message lines: "Connection Accepted.", or why the
    // connection failed (refused, no answer, no usable player slot, the server's notice or its
    // hanging up); Connected() tells whether it stands.
    void ConnectToServer(const std::string& host, double port);
    bool Connected() const override { return connected_; }
    // Says goodbye (1005 "Cya") when connected, closes the socket and empties the queue.
    void Disconnect() override;

    // --- messages
    // Sends kind, text and "|" when connected, then pumps events once; else nothing.
    void SendNetMessage(int kind, std::string_view text);
    void SendChatMessage(std::string_view text) { SendNetMessage(kNetChat, text); }
    void SendGameEventBody(std::string body) override { SendNetMessage(kNetGameEvent, body); }
    // The socket's received bytes: split into messages and queued, each handled as it comes.
    void ReceiveNetData(std::string_view bytes);
    // Acts on the newest queued message: chat is shown and leaves the queue, a notice is shown
    // and ends the connection, anything else stays queued.
    void HandleNetMessage();
    // Pumps events until a message is queued. False when the connection closes or the answer
    // time-out passes first.
    bool WaitForNetMessage();
    // Removes the first queued message.
    void PopNetMessage();

    // --- game events
    // Empties the queue and returns its game events in the order they arrived; other kinds are
    // dropped. Messages that arrive meanwhile stay for the next call.
    std::vector<NetGameEvent> ReceivedGameEvents();
    // Runs ReceivedGameEvents through the game-event runner (once per game-loop turn).
    void ProcessNetEvents() override;
    void SetGameEventRunner(GameEventRunner* runner) { runner_ = runner; }

    // --- message lines
    // Control characters are never shown (a relay may pass them on).
    // The text in pieces, one message line each, cut between characters (a Chinese character
    // that would cross the end starts the next piece): the first of at most 34 cells; each
    // further piece starts after the blanks at the cut, holds at most 32 cells and is indented by
    // two blanks (blanks that end the text add no line). An empty text adds one empty line.
    void ShowNetText(std::string_view text);
    // One line, without its leading blanks; when every line is used the oldest scrolls off.
    void AddMessageLine(std::string_view text);

    NetMessageQueue queue;
    // The player slot the server gave this client.
    int LocalPlayer = 0;
    // Told the player slot once the server has given it.
    std::function<void(int)> OnLocalPlayer;
    NetClientOptions options;

    // Messages and game events dropped because a number in them was out of range or a game-event
    // field was not decimal digits; each is also told to the log, with the reason.
    size_t RejectedMessages() const { return rejected_; }
    std::function<void(const std::string&)> log;

    size_t BackloggedMessages() const { return backlog_.size(); }
    size_t DroppedMessages() const { return dropped_ + splitter_.DroppedMessages(); }
    shell::MessageLines& lines() { return lines_; }

private:
    void Enqueue(NetMessage m);
    void RefillFromBacklog();
    void OnDataArrival();
    void ResetReceiving();
    void Reject(const std::string& what);
    // A notice from the server: the connection ends, the notice having been shown.
    void EndByNotice();
    // One line as it stands; when every line is used the oldest scrolls off.
    void PutMessageLine(std::string line);
    // Ends a failed connection attempt and shows why (nothing when why is empty).
    void GiveUp(const std::string& why);
    // Why a wait for the server's answer ended with none: a notice (already shown: empty), the
    // server hanging up, or else the time-out, told as timedOut.
    std::string WhyNoAnswer(const std::string& timedOut) const;

    netsock::ClientSocket& socket_;
    shell::EventPump& pump_;
    shell::MessageLines& lines_;
    shell::GameSettings& settings_;
    GameEventRunner* runner_ = nullptr;
    MessageSplitter splitter_;
    std::deque<NetMessage> backlog_;
    size_t dropped_ = 0;
    size_t rejected_ = 0;
    bool connected_ = false;
    bool disconnecting_ = false;
    bool endedByNotice_ = false;  // a notice ended the connection since the last attempt began
    std::string socketError_;     // the socket's last error since the last attempt began
    uint64_t session_ = 0;        // counts Disconnect calls, so a receive knows when one happened
};

}  // namespace net
