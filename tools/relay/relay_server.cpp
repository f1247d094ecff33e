#include "tools/relay/relay_server.h"

#include <QTcpSocket>
#include <algorithm>

#include "platform/codepage/codepage.h"

namespace relay {

namespace {

// Raw GBK bytes framed as kind, text and "|" (the text holds no "|": it came out of a splitter).
std::string Wire(int kind, const std::string& text) {
    return std::to_string(kind) + text + "|";
}

std::string AsciiLower(std::string s) {
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

// At most max bytes, never ending on the first byte of a GBK double-byte character.
std::string CutGbk(const std::string& s, size_t max) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t step = codepage::IsGbkLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
        if (i + step > max || i + step > s.size())
            break;
        i += step;
    }
    return s.substr(0, i);
}

}  // namespace

struct RelayServer::Client {
    QTcpSocket* socket = nullptr;  // a child of the server; deleted once the client is swept away
    int slot = 0;
    std::string nickname;  // GBK bytes
    bool accepted = false;
    bool dropped = false;
    net::MessageSplitter splitter;
    explicit Client(size_t maxBytes) : splitter(maxBytes) {}
};

RelayServer::RelayServer(RelayOptions options) : options_(options) {
    server_.setMaxPendingConnections(options_.maxClients);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { OnNewConnection(); });
}

RelayServer::~RelayServer() {
    for (auto& c : clients_) {
        QObject::disconnect(c->socket, nullptr, this, nullptr);
        c->socket->abort();
    }
}

bool RelayServer::Listen() {
    return server_.listen(options_.address, options_.port);
}

uint16_t RelayServer::Port() const {
    return server_.serverPort();
}

void RelayServer::Log(const std::string& text) const {
    if (log)
        log(text);
}

int RelayServer::FreeSlot() const {
    for (int slot = 1; slot <= options_.maxClients; ++slot) {
        const bool used =
            std::any_of(clients_.begin(), clients_.end(), [slot](const auto& c) { return c->slot == slot; });
        if (!used)
            return slot;
    }
    return 0;
}

void RelayServer::OnNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        const int slot = FreeSlot();
        if (slot == 0) {
            socket->write("1008Server full.|");
            socket->flush();
            socket->disconnectFromHost();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            Log("refused a connection: server full");
            continue;
        }
        socket->setReadBufferSize(64 * 1024);
        auto client = std::make_unique<Client>(options_.maxMessageBytes);
        client->socket = socket;
        client->slot = slot;
        Client* c = client.get();
        clients_.push_back(std::move(client));
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, c] { OnReadyRead(c); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, c] { Drop(c, true); });
        Log("player slot " + std::to_string(slot) + " connected from " +
            socket->peerAddress().toString().toStdString());
        Send(c, Wire(net::kNetPlayerSlot, std::to_string(slot)));
    }
}

void RelayServer::OnReadyRead(Client* c) {
    std::vector<std::string> messages;
    const QByteArray data = c->socket->readAll();
    c->splitter.Feed(std::string_view(data.constData(), static_cast<size_t>(data.size())), messages);
    for (const std::string& raw : messages) {
        if (c->dropped)
            break;
        OnMessage(c, raw);
    }
}

void RelayServer::OnMessage(Client* c, const std::string& raw) {
    if (raw.size() < 4 ||
        !std::all_of(raw.begin(), raw.begin() + 4, [](char ch) { return ch >= '0' && ch <= '9'; }))
        return;
    const int kind = std::stoi(raw.substr(0, 4));
    const std::string text = raw.substr(4);
    switch (kind) {
        case net::kNetNickname: {
            const std::string name = CutGbk(text, static_cast<size_t>(options_.maxNicknameBytes));
            const bool inUse = std::any_of(clients_.begin(), clients_.end(), [&](const auto& o) {
                return o.get() != c && o->accepted && !o->dropped &&
                       AsciiLower(o->nickname) == AsciiLower(name);
            });
            if (inUse) {
                Send(c, Wire(net::kNetNameInUse, ""));
                Log("slot " + std::to_string(c->slot) + ": name in use");
                return;
            }
            c->nickname = name;
            c->accepted = true;
            Send(c, Wire(net::kNetAccepted, ""));
            Log("slot " + std::to_string(c->slot) + " is " + codepage::GbkToUtf8Lossy(name));
            return;
        }
        case net::kNetLeave:
            Drop(c, true);
            return;
        case net::kNetChat:
            if (c->accepted)
                SendToAccepted(
                    Wire(net::kNetChat, CutGbk(c->nickname + ": " + text, options_.maxMessageBytes - 6)));
            return;
        case net::kNetGameEvent:
            if (c->accepted)
                SendToAccepted(Wire(net::kNetGameEvent, text));
            return;
        case net::kNetJoin:
            if (c->accepted)
                SendToAccepted(Wire(net::kNetChat, c->nickname + " joined the game."));
            return;
        default:
            return;
    }
}

void RelayServer::Send(Client* c, const std::string& wire) {
    if (c->dropped)
        return;
    if (c->socket->bytesToWrite() + static_cast<int64_t>(wire.size()) > options_.maxUnsentBytes) {
        Log("slot " + std::to_string(c->slot) + " fell behind and was dropped");
        Drop(c, true);
        return;
    }
    c->socket->write(wire.data(), static_cast<qint64>(wire.size()));
}

void RelayServer::SendToAccepted(const std::string& wire) {
    // Drop may mark clients while this runs, but never removes them.
    for (size_t i = 0; i < clients_.size(); ++i) {
        Client* c = clients_[i].get();
        if (c->accepted && !c->dropped)
            Send(c, wire);
    }
}

void RelayServer::Drop(Client* c, bool tellOthers) {
    if (c->dropped)
        return;
    c->dropped = true;
    Log("slot " + std::to_string(c->slot) + " left");
    const bool wasAccepted = c->accepted;
    c->accepted = false;
    c->slot = 0;
    QObject::disconnect(c->socket, nullptr, this, nullptr);
    c->socket->abort();
    if (tellOthers && wasAccepted)
        SendToAccepted(Wire(net::kNetChat, c->nickname + " left."));
    // Removed once the current event is over: a read or a broadcast may still hold it.
    QMetaObject::invokeMethod(
        this, [this] { Sweep(); }, Qt::QueuedConnection);
}

void RelayServer::Sweep() {
    auto gone =
        std::stable_partition(clients_.begin(), clients_.end(), [](const auto& x) { return !x->dropped; });
    for (auto it = gone; it != clients_.end(); ++it) delete (*it)->socket;
    clients_.erase(gone, clients_.end());
}

}  // namespace relay
