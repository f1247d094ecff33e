#pragma once
// The relay server of network games. Each client gets a player slot in its first message
// ("1002" and the slot), then names itself (1001): a name another client already has is
// refused (1003), any other is accepted (1004). Accepted clients' chat lines (1006) go to every
// accepted client with the sender's name in front, and their game events (1009) go to every
// accepted client, the sender included. A join (1010) and a leave (1005 or a closed
// connection) are told to the others as chat. Other kinds are ignored.
//
// Everything is bounded: the number of clients, the length of a message, and what may wait
// unsent for a client (one that falls that far behind is dropped).
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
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
    int64_t maxUnsentBytes = 1024 * 1024;
    int maxNicknameBytes = 32;
};

class RelayServer : public QObject {
public:
    explicit RelayServer(RelayOptions options = {});
    ~RelayServer() override;

    bool Listen();
    uint16_t Port() const;
    QString ErrorString() const { return server_.errorString(); }
    int ClientCount() const { return static_cast<int>(clients_.size()); }

    // Logged events (connections, names, leaves), for the console.
    std::function<void(const std::string&)> log;

private:
    struct Client;
    void OnNewConnection();
    void OnReadyRead(Client* c);
    void OnMessage(Client* c, const std::string& raw);
    void Send(Client* c, const std::string& wire);
    void SendToAccepted(const std::string& wire);
    void Drop(Client* c, bool tellOthers);
    void Log(const std::string& text) const;
    int FreeSlot() const;
    void Sweep();

    RelayOptions options_;
    QTcpServer server_;
    std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace relay
