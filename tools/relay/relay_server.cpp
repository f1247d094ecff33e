#include "tools/relay/relay_server.h"

#include <QString>
#include <QTcpSocket>
#include <algorithm>
#include <cstdio>

#include "platform/codepage/codepage.h"

namespace relay {

namespace {

// Bytes taken from one client at a time, so every client gets its turn.
constexpr qint64 kReadChunkBytes = 16 * 1024;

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

// Every character of the GBK name can be shown: valid GBK, and no control or format characters.
bool IsPrintableName(const std::string& gbk) {
    const std::optional<std::string> utf8 = codepage::GbkToUtf8(gbk);
    if (!utf8)
        return false;
    const QList<uint> chars = QString::fromStdString(*utf8).toUcs4();
    return std::all_of(chars.begin(), chars.end(), [](uint ch) { return QChar::isPrint(ch); });
}

// Closes once what is queued has been sent, and frees the socket when it is closed.
void CloseGracefully(QTcpSocket* socket, std::chrono::milliseconds patience) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never takes the last bytes does not keep the socket alive.
    QTimer::singleShot(patience, socket, [socket] { socket->abort(); });
    socket->disconnectFromHost();
}

}  // namespace

std::string EscapeForLog(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    char buffer[8];
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x20 || b == 0x7F) {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", b);
            out += buffer;
        } else if (b == '\\') {
            out += "\\\\";
        } else if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned char>(utf8[i + 1]));
            out += buffer;
            ++i;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

struct RelayServer::Client {
    QTcpSocket* socket = nullptr;  // a child of the server; deleted once the client is swept away
    int slot = 0;
    std::string nickname;  // GBK bytes
    bool accepted = false;
    bool dropped = false;
    net::MessageSplitter splitter;
    QElapsedTimer sinceConnect;
    QElapsedTimer sinceProgress;  // since the client last took bytes, or had nothing waiting
    explicit Client(size_t maxBytes) : splitter(maxBytes) {}
};

RelayServer::RelayServer(RelayOptions options) : options_(options) {
    server_.setMaxPendingConnections(options_.maxClients);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { OnNewConnection(); });
    const auto shortest = std::min(options_.handshakeTimeout, options_.stallTimeout);
    housekeeping_.setInterval(std::clamp<std::chrono::milliseconds>(
        shortest / 4, std::chrono::milliseconds(5), std::chrono::milliseconds(500)));
    QObject::connect(&housekeeping_, &QTimer::timeout, this, [this] { Housekeeping(); });
}

RelayServer::~RelayServer() {
    for (auto& c : clients_) {
        if (!c->socket)
            continue;
        QObject::disconnect(c->socket, nullptr, this, nullptr);
        c->socket->abort();
    }
}

bool RelayServer::Listen() {
    if (!server_.listen(options_.address, options_.port))
        return false;
    housekeeping_.start();
    return true;
}

uint16_t RelayServer::Port() const {
    return server_.serverPort();
}

void RelayServer::Log(const std::string& text) const {
    if (log)
        log(EscapeForLog(text));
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
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const int slot = FreeSlot();
        if (slot == 0) {
            Refuse(socket, "Server full.");
            Log("refused a connection: server full");
            continue;
        }
        socket->setReadBufferSize(64 * 1024);
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, options_.socketReceiveBytes);
        auto client = std::make_unique<Client>(options_.maxMessageBytes);
        client->socket = socket;
        client->slot = slot;
        client->sinceConnect.start();
        client->sinceProgress.start();
        Client* c = client.get();
        clients_.push_back(std::move(client));
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, c] { OnReadyRead(c); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, c] { OnBytesWritten(c); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, c] { Drop(c, true); });
        Log("player slot " + std::to_string(slot) + " connected from " +
            socket->peerAddress().toString().toStdString());
        Send(c, Wire(net::kNetPlayerSlot, std::to_string(slot)));
    }
}

void RelayServer::Refuse(QTcpSocket* socket, const std::string& notice) {
    const std::string wire = Wire(net::kNetNotice, notice);
    socket->write(wire.data(), static_cast<qint64>(wire.size()));
    CloseGracefully(socket, options_.handshakeTimeout);
}

bool RelayServer::Congested() const {
    return std::any_of(clients_.begin(), clients_.end(), [this](const auto& c) {
        return !c->dropped && c->socket->bytesToWrite() > options_.highWaterBytes;
    });
}

void RelayServer::OnReadyRead(Client* c) {
    if (paused_ || c->dropped)
        return;  // the bytes wait in the socket; Resume takes them
    ReadFrom(c);
    if (Congested())
        paused_ = true;
    else if (!c->dropped && c->socket->bytesAvailable() > 0)
        Resume();
}

void RelayServer::ReadFrom(Client* c) {
    std::vector<std::string> messages;
    const QByteArray data = c->socket->read(kReadChunkBytes);
    const size_t droppedBefore = c->splitter.DroppedMessages();
    c->splitter.Feed(std::string_view(data.constData(), static_cast<size_t>(data.size())), messages);
    for (const std::string& raw : messages) {
        if (c->dropped)
            return;
        OnMessage(c, raw);
    }
    if (!c->dropped && !c->accepted && c->splitter.DroppedMessages() != droppedBefore)
        RefuseName(c, "Nickname is too long.",
                   "a name over " + std::to_string(options_.maxMessageBytes) + " bytes");
}

void RelayServer::Resume() {
    if (resumePosted_)
        return;
    resumePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            resumePosted_ = false;
            if (Congested()) {
                paused_ = true;
                return;
            }
            paused_ = false;
            // One chunk from every client with bytes waiting, starting one further each round.
            const size_t n = clients_.size();
            bool more = false;
            for (size_t i = 0; i < n; ++i) {
                Client* c = clients_[(nextToServe_ + i) % n].get();
                if (c->dropped || c->socket->bytesAvailable() == 0)
                    continue;
                ReadFrom(c);
                more = more || (!c->dropped && c->socket->bytesAvailable() > 0);
            }
            nextToServe_ = n == 0 ? 0 : (nextToServe_ + 1) % n;
            if (Congested())
                paused_ = true;
            else if (more)
                Resume();
        },
        Qt::QueuedConnection);
}

void RelayServer::OnBytesWritten(Client* c) {
    c->sinceProgress.restart();
    if (!paused_)
        return;
    const bool drained = std::all_of(clients_.begin(), clients_.end(), [this](const auto& o) {
        return o->dropped || o->socket->bytesToWrite() <= options_.highWaterBytes / 2;
    });
    if (drained)
        Resume();
}

void RelayServer::Housekeeping() {
    for (size_t i = 0; i < clients_.size(); ++i) {
        Client* c = clients_[i].get();
        if (c->dropped)
            continue;
        if (!c->accepted &&
            std::chrono::milliseconds(c->sinceConnect.elapsed()) > options_.handshakeTimeout) {
            Log("slot " + std::to_string(c->slot) + " gave no name in time");
            Drop(c, false);
        } else if (c->socket->bytesToWrite() > 0 &&
                   std::chrono::milliseconds(c->sinceProgress.elapsed()) > options_.stallTimeout) {
            Log("slot " + std::to_string(c->slot) + " fell behind and was dropped");
            Drop(c, true);
        }
    }
}

void RelayServer::OnMessage(Client* c, const std::string& raw) {
    if (raw.size() < 4 ||
        !std::all_of(raw.begin(), raw.begin() + 4, [](char ch) { return ch >= '0' && ch <= '9'; }))
        return;
    const int kind = std::stoi(raw.substr(0, 4));
    const std::string text = raw.substr(4);
    switch (kind) {
        case net::kNetNickname:
            if (!c->accepted)
                OnNickname(c, text);
            return;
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

void RelayServer::OnNickname(Client* c, const std::string& name) {
    const std::string shown = codepage::GbkToUtf8Lossy(name);
    if (name.find_first_not_of(' ') == std::string::npos) {
        RefuseName(c, "Nickname is empty.", "an empty name");
        return;
    }
    if (name.size() > static_cast<size_t>(options_.maxNicknameBytes)) {
        RefuseName(c, "Nickname is too long.",
                   "a name over " + std::to_string(options_.maxNicknameBytes) + " bytes");
        return;
    }
    if (!IsPrintableName(name)) {
        RefuseName(c, "Nickname must be printable.", "the name " + shown);
        return;
    }
    const bool inUse = std::any_of(clients_.begin(), clients_.end(), [&](const auto& o) {
        return o.get() != c && o->accepted && !o->dropped && AsciiLower(o->nickname) == AsciiLower(name);
    });
    if (inUse) {
        Send(c, Wire(net::kNetNameInUse, ""));
        Log("slot " + std::to_string(c->slot) + ": name in use");
        return;
    }
    c->nickname = name;
    c->accepted = true;
    Send(c, Wire(net::kNetAccepted, ""));
    Log("slot " + std::to_string(c->slot) + " is " + shown);
}

void RelayServer::RefuseName(Client* c, const std::string& notice, const std::string& why) {
    Log("slot " + std::to_string(c->slot) + ": refused " + why);
    QTcpSocket* socket = c->socket;
    Drop(c, false, /*graceful=*/true);
    Refuse(socket, notice);
}

void RelayServer::Send(Client* c, const std::string& wire) {
    if (c->dropped)
        return;
    const qint64 waiting = c->socket->bytesToWrite();
    if (waiting + static_cast<int64_t>(wire.size()) > options_.maxUnsentBytes) {
        Log("slot " + std::to_string(c->slot) + " fell behind and was dropped");
        Drop(c, true);
        return;
    }
    if (waiting == 0)
        c->sinceProgress.restart();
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

void RelayServer::Drop(Client* c, bool tellOthers, bool graceful) {
    if (c->dropped)
        return;
    c->dropped = true;
    Log("slot " + std::to_string(c->slot) + " left");
    const bool wasAccepted = c->accepted;
    c->accepted = false;
    c->slot = 0;
    QObject::disconnect(c->socket, nullptr, this, nullptr);
    if (graceful)
        c->socket = nullptr;  // handed to the caller, which closes it once its last words are sent
    else
        c->socket->abort();
    if (tellOthers && wasAccepted)
        SendToAccepted(Wire(net::kNetChat, c->nickname + " left."));
    if (paused_)
        Resume();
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
