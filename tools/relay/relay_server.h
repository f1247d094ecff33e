#pragma once
// The relay server of network games. Each client gets a player slot in its first message
// ("1002" and the slot), then names itself (1001): a name another client already has is
// refused (1003), any other is accepted (1004). Names that a player cannot tell apart are one
// name: they are compared in their compatibility normal form with letter case folded (the
// full-width "Ａｌｉｃｅ" is "alice"). A name that is empty, too long, holds characters that cannot
// be shown, has no visible character, begins or ends with a blank or holds a colon, a form of one
// or a character the battle draws as one (drawn_colons.h; its chat lines would read as another
// player's) is refused with a notice (1008) and the connection ends.
// Accepted clients' chat lines (1006) go to every accepted client with the sender's name in front
// and without control characters, and their game events (1009) go to every accepted client, the
// sender included, when they have the battle's form (44 decimal digits); other bodies are
// dropped. A join (1010) and a leave (1005 or a closed connection) are told to the others as
// chat. Other kinds are ignored.
//
// Everything is bounded, and no client can hold the others back:
// - the number of clients, and the connections from one address that have not named themselves;
//   when every slot is taken, a newcomer takes the place of a connection that has given no name
//   for a second, or while another from its address has not either, or when its address has
//   ended one without a name in the last minute. An address whose connections end without a
//   name again and again, so as to keep slots taken, is refused at once for a while;
// - the length of a message and the time a new connection may take to name itself;
// - what each client may send: a budget of bytes per second with a burst. Every byte read costs,
//   and a message costs what it makes for every receiver when that is more (a chat line counts
//   with the sender's name in front, a leave with the line it makes). A client over its budget is
//   read no further until the budget has grown again, so TCP holds it back; one that the server
//   has not caught up with for the flood time is dropped with a notice. A budget grows only while
//   its connection is there, so what reaches a player is bounded by the slots times the rate,
//   however many addresses send: a connection from an address that has nothing saved starts
//   with an empty budget, and one that comes while another from its address is there too. The
//   budget outlives a connection: a new connection starts with what its address's last
//   connections left (a debt is paid off meanwhile; what is left over does not grow);
// - what may wait for each client: its own queue (bytes, stored contiguously), a small write
//   buffer and a small system send buffer. A client whose waiting bytes stay above the high-water
//   mark for the stall time (it takes less than the room sends it) is dropped with a notice; the
//   others are never paused for it;
// - a peer that has vanished: TCP keep-alive probes an idle connection and ends it when the
//   peer no longer answers;
// - the log: repeated refusals are summed up in one line a period.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/network/framing.h"

class QTcpSocket;

namespace relay {

struct RelayOptions {
    QHostAddress address = QHostAddress::LocalHost;
    uint16_t port = 4000;  // 0 picks a free port
    int maxClients = 8;
    // Most connections from one address that have not yet been given a name; one more is refused.
    int maxUnnamedPerAddress = 3;
    size_t maxMessageBytes = net::kMaxMessageBytes;
    int maxNicknameBytes = 32;
    // A connection that has no accepted name this long after connecting is closed.
    std::chrono::milliseconds handshakeTimeout{10000};
    // When every slot is taken, a connection without a name this old gives way to a newcomer (one
    // whose address has another connection without a name, or has ended one without a name in
    // the last minute, gives way at any age).
    std::chrono::milliseconds giveWayAfter{1000};
    // An address whose connections have ended this many times without a name within the window
    // has its next connections refused at once, until the first of those ends is out of the
    // window (from 1). A client names itself at once: a connection ends without a name when it
    // cannot, or when it was there only to take up a slot.
    int maxUnnamedEndsPerAddress = 3;
    std::chrono::milliseconds unnamedEndsWindow{10000};

    // What one client may send, counted as the bytes its messages make for each receiver (a chat
    // line counts with the sender's name in front). A game event makes 49 bytes, and every client
    // sends the events of every entity it runs. The busiest ten-player battle measured
    // (relay_event_rate, ten sides of 24 heavy tanks each fighting at once) raised at most 9 events
    // in one turn and 144 in one second of 60 turns: 7.1 KB/s. The budget is 1.7 times that
    // second, and ten clients at their limit send every receiver 120 KiB/s: what a modest link of
    // 128 KiB/s (1 Mbit/s) takes, and 2,500 events a second, fewer than the 3,000 a client runs
    // (50 a turn). The burst holds a second of the budget, three of the longest chat lines; the
    // bursts of ten clients at once reach such a link within a second.
    int64_t sendBytesPerSecond = 12 * 1024;
    int64_t sendBurstBytes = 12 * 1024;
    // A client that has had more waiting to be read than its budget let through for this long,
    // without the server catching up with it once, is dropped.
    std::chrono::milliseconds floodTimeout{5000};

    // A client with more than this waiting for it (its queue, the socket's write buffer and the
    // system's send buffer) is behind; one that stays behind for the stall time is dropped. What
    // it has taken meanwhile does not count: only getting back below the mark does.
    int64_t highWaterBytes = 256 * 1024;
    std::chrono::milliseconds stallTimeout{5000};
    // Past this much waiting, a client is dropped at once.
    int64_t maxUnsentBytes = 1024 * 1024;
    // The system's send buffer of each connection (the system may double it), so that what waits
    // in the system is bounded as well: left alone, it grows by itself to megabytes.
    int socketSendBytes = 32 * 1024;
    // The system's receive buffer of each connection: what a sender can have on its way beyond
    // what the server has read, once reading has stopped.
    int socketReceiveBytes = 64 * 1024;

    // TCP keep-alive: an idle connection is probed after keepAliveIdle, then every
    // keepAliveInterval; after keepAliveProbes unanswered probes (or as long unacknowledged
    // data) the connection ends.
    std::chrono::seconds keepAliveIdle{30};
    std::chrono::seconds keepAliveInterval{10};
    int keepAliveProbes = 3;

    // Refusals for the same reason after the first are counted and logged as one line this often.
    std::chrono::milliseconds refusalSummaryPeriod{10000};
};

// The text with control characters (C0, DEL, C1) and "\" written as escapes, fit for a terminal.
std::string EscapeForLog(const std::string& utf8);

// The body of a game event as the battle sends it: 44 decimal digits.
bool IsGameEventBody(const std::string& body);

// The host a connection comes from: an IPv4 address (an IPv4-mapped IPv6 one counts as IPv4),
// or the /64 network of an IPv6 address, which one machine or home usually has to itself.
using HostKey = std::array<uint8_t, 9>;
HostKey HostOf(const QHostAddress& address);

class RelayServer : public QObject {
public:
    explicit RelayServer(RelayOptions options = {});
    ~RelayServer() override;

    bool Listen();
    uint16_t Port() const;
    QString ErrorString() const { return server_.errorString(); }
    int ClientCount() const { return static_cast<int>(clients_.size()); }

    // Logged events (connections, names, leaves), for the console; control characters escaped.
    std::function<void(const std::string&)> log;

private:
    struct Client;
    // What is kept of a host across its connections: the budget they have handed back, for its
    // next connection, and when its last connections ended without a name.
    struct HostRecord {
        double budget = 0;
        int connections = 0;
        QElapsedTimer since;             // since its last connection ended
        std::deque<qint64> unnamedEnds;  // the last few, on the relay's clock, in milliseconds
    };
    // Refusals for one reason since the first, which was logged on its own.
    struct RefusalCount {
        std::string from;  // " from" and the address, or nothing
        std::string why;
        int count = 0;
        QElapsedTimer since;
    };
    void OnNewConnection();
    void SetUpSocket(QTcpSocket* socket) const;
    int UnnamedFrom(const HostKey& host) const;
    Client* GiveWayFor() const;
    void Refuse(QTcpSocket* socket, const std::string& notice);
    void LogRefusal(const std::string& key, const std::string& from, const std::string& why);
    void SumUpRefusals();
    void Serve(Client* c);
    void ServeWaiting();
    void PostServeWaiting();
    void Refill(Client* c) const;
    double HostBudgetNow(const HostRecord& h) const;
    double StartingBudget(const HostKey& host);
    void RememberBudget(const Client* c);
    // Connections from the host that ended without a name within the window.
    int UnnamedEndsOf(const HostKey& host) const;
    bool EndedUnnamedLately(const HostKey& host) const;
    void NoteUnnamedEnd(const HostKey& host);
    bool HasMoreToRead(const Client* c) const;
    size_t OnMessage(Client* c, const std::string& raw);
    void OnNickname(Client* c, const std::string& name);
    void RefuseName(Client* c, const std::string& notice, const std::string& why);
    void DropWithNotice(Client* c, const std::string& notice, const std::string& why);
    void Send(Client* c, const std::string& wire);
    void Flush(Client* c);
    int64_t Waiting(const Client* c) const;
    void NoteBehind(Client* c);
    size_t SendToAccepted(const std::string& wire);
    // Logs "slot N" and `what` (one line a drop). graceful: the socket is handed back to the
    // caller instead of being aborted.
    void Drop(Client* c, bool tellOthers, bool graceful = false, const std::string& what = " left");
    void Log(const std::string& text) const;
    int FreeSlot() const;
    void Housekeeping();
    void Sweep();

    RelayOptions options_;
    QTcpServer server_;
    QTimer housekeeping_;
    QTimer throttle_;  // runs while a client is held back by its budget
    std::vector<std::unique_ptr<Client>> clients_;
    std::map<HostKey, HostRecord> hosts_;
    QElapsedTimer clock_;
    std::map<std::string, RefusalCount> refusals_;  // by reason
    bool servePosted_ = false;
    bool socketsFreed_ = false;  // a closed socket was freed since the last housekeeping
    size_t nextToServe_ = 0;     // where the next round of reads starts
};

}  // namespace relay
