#pragma once
// The relay server of network games. Each client gets a player slot in its first message
// ("1002" and the slot), then names itself (1001): a name another client already has is
// refused (1003), any other is accepted (1004). A name that is empty, too long or holds
// characters that cannot be shown is refused with a notice (1008) and the connection ends.
// Accepted clients' chat lines (1006) go to every accepted client with the sender's name in
// front, and their game events (1009) go to every accepted client, the sender included. A join
// (1010) and a leave (1005 or a closed connection) are told to the others as chat. Other kinds
// are ignored.
//
// Everything is bounded: the number of clients, the length of a message, the time a new
// connection may take to name itself, and what may wait unsent for a client. While any client
// has more than the high-water mark waiting, the server stops reading from everyone, so TCP
// holds the senders back; a client that takes nothing for the stall time is dropped.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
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
    size_t maxMessageBytes = net::kMaxMessageBytes;
    int maxNicknameBytes = 32;
    // A connection that has no accepted name this long after connecting is closed.
    std::chrono::milliseconds handshakeTimeout{10000};
    // Reading stops while a client has more than this waiting unsent, and starts again once every
    // client is below half of it.
    int64_t highWaterBytes = 256 * 1024;
    // A client with bytes waiting that takes none of them for this long is dropped.
    std::chrono::milliseconds stallTimeout{5000};
    // The system's receive buffer of each connection: what a sender can have on its way beyond
    // what the server has read, once reading has stopped.
    int socketReceiveBytes = 64 * 1024;
    // Past this much unsent, a client is dropped at once (reading has stopped long before).
    int64_t maxUnsentBytes = 4 * 1024 * 1024;
};

// The text with control characters (C0, DEL, C1) and "\" written as escapes, fit for a terminal.
std::string EscapeForLog(const std::string& utf8);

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
    void OnNewConnection();
    void Refuse(QTcpSocket* socket, const std::string& notice);
    void OnReadyRead(Client* c);
    void ReadFrom(Client* c);
    void OnBytesWritten(Client* c);
    void OnMessage(Client* c, const std::string& raw);
    void OnNickname(Client* c, const std::string& name);
    void RefuseName(Client* c, const std::string& notice, const std::string& why);
    void Send(Client* c, const std::string& wire);
    void SendToAccepted(const std::string& wire);
    // graceful: the socket is handed back to the caller instead of being aborted.
    void Drop(Client* c, bool tellOthers, bool graceful = false);
    void Log(const std::string& text) const;
    int FreeSlot() const;
    bool Congested() const;
    void Resume();
    void Housekeeping();
    void Sweep();

    RelayOptions options_;
    QTcpServer server_;
    QTimer housekeeping_;
    std::vector<std::unique_ptr<Client>> clients_;
    bool paused_ = false;
    bool resumePosted_ = false;
    size_t nextToServe_ = 0;  // where the next round of reads after a pause starts
};

}  // namespace relay
