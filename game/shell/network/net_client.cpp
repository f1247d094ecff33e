/*
 * Connects to the relay server and moves messages between the socket and the game. The socket's
 * callbacks only set flags or feed received bytes in. The waiting loops pump events until those
 * flags or queued messages show the outcome. Received bytes are split, parsed and put in a 1-based
 * queue that overflows into an ordered backlog, while chat and notices go to the message lines at
 * once. The game loop empties the queue through ProcessNetEvents each turn. Disconnect bumps a
 * session counter so that a delivery already under way stops.
 */
#include "game/shell/network/net_client.h"

#include <algorithm>
#include <thread>

#include "game/world/state/player_tables.h"
#include "platform/basic/text_cells.h"
#include "platform/basic/vb.h"
#include "platform/text/control_characters.h"

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// The first four bytes of a raw message, with anything but printable ASCII shown as "?".
std::string EscapedKind(std::string_view raw) {
    // A raw message shorter than four bytes gives a shorter kind. Bytes from 0x80 up fail one of
    // the two tests whether char is signed or not.
    std::string kind(raw.substr(0, 4));
    for (char& ch : kind)
        if (ch < 0x20 || ch > 0x7E)
            ch = '?';
    return kind;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    const size_t b = text.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string_view() : text.substr(b);
}

// Waiting loops sleep this millisecond between pumps so they do not spin.
void Rest() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A field of a game-event body: the decimal digits our own client writes. One that lies wholly
// past the end of a short body is empty and reads 0.
std::optional<int64_t> BodyField(std::string_view field) {
    if (field.empty())
        return 0;
    return vb::DigitsWithin(field, 0, kMaxFieldValue);
}

}  // namespace

std::optional<NetGameEvent> ParseGameEventBody(std::string_view body) {
    // The fields are 1-based and four characters each: the type is 1 to 4, and value k starts at
    // 4k + 1, so value 1 is 5 to 8 and value 10 is 41 to 44.
    const std::optional<int64_t> type = BodyField(vb::Mid(body, 1, 4));
    if (!type)
        return std::nullopt;
    NetGameEvent e;
    // The type is at most 9999 here, so it fits int16_t.
    e.EventType = static_cast<int16_t>(*type);
    for (size_t k = 1; k <= 10; ++k) {
        // Values stay as text; they are only checked to be digits from 0 to 9999.
        e.Params[k] = vb::Mid(body, 4 * k + 1, 4);
        if (!BodyField(e.Params[k]))
            return std::nullopt;
    }
    return e;
}

NetClient::NetClient(netsock::ClientSocket& socket, shell::EventPump& pump, shell::MessageLines& lines,
                     shell::GameSettings& settings)
    : socket_(socket), pump_(pump), lines_(lines), settings_(settings) {
    // The callbacks capture this, so the destructor clears them before the client goes away.
    socket_.OnConnect = [this] { connected_ = true; };
    socket_.OnClose = [this] { connected_ = false; };
    socket_.OnDataArrival = [this](size_t) { OnDataArrival(); };
    socket_.OnError = [this](const std::string& why) { socketError_ = why; };
}

NetClient::~NetClient() {
    socket_.OnConnect = nullptr;
    socket_.OnClose = nullptr;
    socket_.OnDataArrival = nullptr;
    socket_.OnError = nullptr;
}

void NetClient::OnDataArrival() {
    // Nothing may escape the socket's event; data that cannot be handled is lost.
    try {
        ReceiveNetData(socket_.GetData());
    } catch (...) {
    }
}

void NetClient::ConnectToServer(const std::string& host, double port) {
    try {
        // A connection that still stands is ended first, with its goodbye.
        if (connected_)
            Disconnect();
        ShowNetText("Connecting to " + host + "...");
        // Reset for each attempt, so the loop and WhyNoAnswer see only this attempt's error and
        // notice.
        socketError_.clear();
        endedByNotice_ = false;
        // Checked before rounding: a number too large for a whole number has no rounding.
        if (!(port >= -0.5 && port < 65535.5)) {
            GiveUp("Not a port from 0 to 65535.");
            return;
        }
        const int64_t wholePort = vb::Round(port);
        socket_.Connect(host, static_cast<uint16_t>(wholePort));
        // The queue starts empty, so the first message queued after connecting is taken as the
        // player slot.
        queue.NetCount = 0;
        const Clock::time_point start = Clock::now();
        do {
            // The pump runs the socket's callbacks, which set connected_, endedByNotice_ or
            // socketError_ for the tests below.
            pump_.DoEvents();
            if (endedByNotice_) {
                GiveUp("");  // the server's notice, shown already, says why
                return;
            }
            if (Clock::now() - start > options.connectTimeout) {
                GiveUp(socketError_.empty() ? "No answer from the server."
                                            : "Cannot connect: " + socketError_);
                return;
            }
            if (!connected_)
                Rest();
        } while (!connected_);
        // The address is saved only once the socket has connected.
        settings_.ServerIP = host;
        settings_.ServerPort = static_cast<int32_t>(wholePort);

        if (!WaitForNetMessage()) {
            GiveUp(WhyNoAnswer("The server sent no player slot."));
            return;
        }
        // The slot message's kind is not checked; only its text is read, as a number from 1 to the
        // slot count.
        const std::optional<double> slot = vb::ValWithin(queue.NetTexts[1], 1, world::kPlayerSlots);
        if (!slot) {
            Reject("the player slot message: no slot from 1 to " + std::to_string(world::kPlayerSlots));
            GiveUp("The server sent a bad player slot.");
            return;
        }
        LocalPlayer = static_cast<int>(vb::Round(*slot));
        if (OnLocalPlayer)
            OnLocalPlayer(LocalPlayer);
        // Takes the slot message off, so the nickname's answer becomes entry 1.
        PopNetMessage();

        SendNetMessage(kNetNickname, settings_.Nickname);
        if (!WaitForNetMessage()) {
            GiveUp(WhyNoAnswer("No answer to the nickname."));
            return;
        }
        // An answer of any other kind stays queued, and the connection stands.
        if (queue.NetKinds[1] == kNetNameInUse) {
            Disconnect();
            ShowNetText("Nickname already in use.");
            PopNetMessage();
        } else if (queue.NetKinds[1] == kNetAccepted) {
            ShowNetText("Connection Accepted.");
            PopNetMessage();
        }
    } catch (...) {
        GiveUp("Connection failed.");
    }
}

std::string NetClient::WhyNoAnswer(const std::string& timedOut) const {
    // Checked before connected_: a notice also disconnects, so its cause would otherwise be
    // reported as the server hanging up.
    if (endedByNotice_)
        return {};
    if (!connected_)
        return "The server closed the connection.";
    return timedOut;
}

void NetClient::GiveUp(const std::string& why) {
    // Exceptions are swallowed, so this can run from ConnectToServer's catch.
    try {
        Disconnect();
        if (!why.empty())
            ShowNetText(why);
    } catch (...) {
    }
}

void NetClient::Disconnect() {
    // Sending the goodbye pumps events, which may deliver a notice whose EndByNotice calls
    // Disconnect again; the flag stops that nested call.
    if (disconnecting_)
        return;
    disconnecting_ = true;
    try {
        SendNetMessage(kNetLeave, "Cya");
        // The socket gets three rounds of events to send the goodbye before it closes.
        for (int i = 0; i < 3; ++i) pump_.DoEvents();
        socket_.Close();
    } catch (...) {
    }
    // The state is cleared even when sending or closing threw.
    connected_ = false;
    queue.NetCount = 0;
    ResetReceiving();
    // A ReceiveNetData call that is running sees the change and delivers no more of its batch.
    ++session_;
    disconnecting_ = false;
}

void NetClient::ResetReceiving() {
    // A half-received message or a backlog from the old connection would otherwise reach the next
    // one.
    splitter_.Clear();
    backlog_.clear();
}

void NetClient::SendNetMessage(int kind, std::string_view text) {
    if (!connected_)
        return;
    socket_.SendData(FrameMessage(kind, text));
    pump_.DoEvents();
}

void NetClient::ReceiveNetData(std::string_view bytes) {
    std::vector<std::string> messages;
    splitter_.Feed(bytes, messages);
    const uint64_t session = session_;
    for (const std::string& raw : messages) {
        // A notice that ended the connection also ends this delivery.
        if (session != session_)
            return;
        if (std::optional<NetMessage> m = ParseMessage(raw))
            Enqueue(std::move(*m));
        else
            Reject("a message of kind \"" + EscapedKind(raw) + "\": a kind outside 0 to 9999");
    }
}

void NetClient::Enqueue(NetMessage m) {
    const bool shownAtOnce = m.kind == kNetChat || m.kind == kNetNotice;
    // Other kinds join the backlog while it holds anything, so a new message never overtakes a
    // backlogged one. Chat and notices skip it and may overtake.
    if (!shownAtOnce && (!backlog_.empty() || queue.NetCount >= kMaxNetMessages)) {
        if (backlog_.size() < kMaxBackloggedMessages)
            backlog_.push_back(std::move(m));
        else
            ++dropped_;
        return;
    }
    if (queue.NetCount >= kMaxNetMessages) {
        // Chat and notices never stay queued: handle them without a queue entry.
        ShowNetText(m.text);
        if (m.kind == kNetNotice)
            EndByNotice();
        return;
    }
    // Appended after the newest entry: with 3 queued, this one becomes entry 4, which
    // HandleNetMessage then looks at.
    const auto i = static_cast<size_t>(++queue.NetCount);
    queue.NetKinds[i] = m.kind;
    queue.NetTexts[i] = std::move(m.text);
    HandleNetMessage();
}

void NetClient::HandleNetMessage() {
    if (queue.NetCount < 1)
        return;
    const auto n = static_cast<size_t>(queue.NetCount);
    // Only the newest entry is looked at; the one just queued is always that entry.
    switch (queue.NetKinds[n]) {
        case kNetChat:
            ShowNetText(queue.NetTexts[n]);
            // The chat entry is the last one, so dropping the count removes it without shifting.
            --queue.NetCount;
            break;
        case kNetNotice:
            ShowNetText(std::string(queue.NetTexts[n]));
            // The notice stays queued until Disconnect empties the queue.
            EndByNotice();
            break;
        default:
            break;
    }
}

void NetClient::EndByNotice() {
    endedByNotice_ = true;
    Disconnect();
}

bool NetClient::WaitForNetMessage() {
    const Clock::time_point start = Clock::now();
    while (queue.NetCount < 1) {
        // Checked before each pump, so a closed socket or a passed time-out ends the wait with
        // nothing queued.
        if (!connected_ || Clock::now() - start > options.answerTimeout)
            return false;
        pump_.DoEvents();
        if (queue.NetCount < 1)
            Rest();
    }
    return true;
}

void NetClient::PopNetMessage() {
    // An empty or negative count is set to 0 and nothing moves.
    if (queue.NetCount < 1) {
        queue.NetCount = 0;
        return;
    }
    // Each later entry moves down one place: with 3 queued, entries 2 and 3 become 1 and 2.
    --queue.NetCount;
    for (size_t i = 1; i <= static_cast<size_t>(queue.NetCount); ++i) {
        queue.NetKinds[i] = queue.NetKinds[i + 1];
        queue.NetTexts[i] = queue.NetTexts[i + 1];
    }
    // A freed place is filled at once from the backlog, oldest first.
    RefillFromBacklog();
}

void NetClient::RefillFromBacklog() {
    while (queue.NetCount < kMaxNetMessages && !backlog_.empty()) {
        const auto i = static_cast<size_t>(++queue.NetCount);
        queue.NetKinds[i] = backlog_.front().kind;
        queue.NetTexts[i] = std::move(backlog_.front().text);
        backlog_.pop_front();
    }
}

std::vector<NetGameEvent> NetClient::ReceivedGameEvents() {
    std::vector<NetGameEvent> events;
    // Entries are read in queue order, which is the order they arrived. Kinds other than 1009 are
    // dropped without a log.
    for (size_t i = 1; i <= static_cast<size_t>(queue.NetCount); ++i) {
        if (queue.NetKinds[i] != kNetGameEvent)
            continue;
        if (std::optional<NetGameEvent> e = ParseGameEventBody(queue.NetTexts[i]))
            events.push_back(std::move(*e));
        else
            Reject("a game event: a field that is not decimal digits from 0 to 9999");
    }
    queue.NetCount = 0;
    // Backlogged messages moved in here are not read until the next call.
    RefillFromBacklog();
    return events;
}

void NetClient::ProcessNetEvents() {
    // Taken out first: running an event may send one, and the pump that follows may queue
    // replies, which wait for the next turn.
    const std::vector<NetGameEvent> events = ReceivedGameEvents();
    // Without a runner the events have still been taken out of the queue, and they are lost.
    if (!runner_)
        return;
    for (const NetGameEvent& e : events) {
        // A refused event is logged, and the remaining events still run.
        if (!runner_->ExecuteGameEvent(e))
            Reject("a game event of type " + std::to_string(e.EventType) +
                   ": a value its type does not take");
    }
}

void NetClient::Reject(const std::string& what) {
    // Counted before logging, so the first rejection reads "(1 dropped so far)".
    ++rejected_;
    if (log)
        log("dropped " + what + " (" + std::to_string(rejected_) + " dropped so far)");
}

void NetClient::ShowNetText(std::string_view text) {
    const std::string shown = text::WithoutControlCharacters(text);
    std::string_view rest = shown;
    // The first piece is measured with its leading blanks, which are removed only after the cut.
    // An empty text gives 0 bytes here and so one empty line.
    const size_t first = textcells::FittingBytes(rest, kNetTextPieceCells);
    PutMessageLine(std::string(WithoutLeadingBlanks(rest.substr(0, first))));
    rest.remove_prefix(first);
    const std::string indent(kNetTextIndentCells, ' ');
    while (!(rest = WithoutLeadingBlanks(rest)).empty()) {
        // Each further piece takes 34 - 2 = 32 cells, so with its indent it also fills at most 34.
        // A 40-cell text gives a 34-cell line and then "  " followed by the last 6 cells.
        const size_t piece = textcells::FittingBytes(rest, kNetTextPieceCells - kNetTextIndentCells);
        PutMessageLine(indent + std::string(rest.substr(0, piece)));
        rest.remove_prefix(piece);
    }
}

void NetClient::AddMessageLine(std::string_view text) {
    // Unlike ShowNetText, the line is not wrapped.
    PutMessageLine(vb::LTrim(text::WithoutControlCharacters(text)));
}

void NetClient::PutMessageLine(std::string text) {
    // The lines in use are capped at 10, whatever MessageLineCount says; with none, nothing is
    // kept.
    const int count = std::min(static_cast<int>(lines_.MessageLineCount), kMaxMessageLines);
    if (count < 1)
        return;
    int line = 0;
    for (int i = 1; i <= count; ++i) {
        if (!lines_.LineUsed[static_cast<size_t>(i)]) {
            line = i;
            break;
        }
    }
    if (line == 0) {
        for (int i = 1; i <= count - 1; ++i) {
            lines_.LineUsed[static_cast<size_t>(i)] = lines_.LineUsed[static_cast<size_t>(i + 1)];
            lines_.LineTexts[static_cast<size_t>(i)] = lines_.LineTexts[static_cast<size_t>(i + 1)];
            lines_.LineCameAt[static_cast<size_t>(i)] = lines_.LineCameAt[static_cast<size_t>(i + 1)];
        }
        line = count;
    }
    lines_.LineUsed[static_cast<size_t>(line)] = true;
    lines_.LineTexts[static_cast<size_t>(line)] = std::move(text);
    // The time comes from the message lines' own clock.
    lines_.LineCameAt[static_cast<size_t>(line)] = lines_.now();
}

}  // namespace net
