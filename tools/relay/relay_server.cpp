#include "tools/relay/relay_server.h"

#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QString>
#include <QTcpSocket>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/codepage/codepage.h"
#include "platform/text/control_characters.h"
#include "tools/relay/drawn_colons.h"

namespace relay {

namespace {

// Most bytes taken from one client at a time, so every client gets its turn; it also bounds what
// waits, split into messages, for a client's budget to grow.
constexpr qint64 kReadChunkBytes = 4 * 1024;
// What is handed to a socket's write buffer at a time; the rest waits in the client's queue, where
// it can still be thrown away when the client is dropped.
constexpr qint64 kWriteBufferBytes = 16 * 1024;
// How often the budgets of held-back clients are topped up.
constexpr std::chrono::milliseconds kThrottleInterval{20};
// How long what a host's connections have left over is kept for its next one.
constexpr std::chrono::seconds kKeepLeftOverBudget{10};
// How long after a host's connection ended without a name its connections without a name give
// way at any age. Far longer than the give-way time, so that addresses which take turns cannot
// each have one connection spared, again and again.
constexpr std::chrono::seconds kSuspectAfterUnnamedEnd{60};

// Raw GBK bytes framed as kind, text and "|" (the text holds no "|": it came out of a splitter).
std::string Wire(int kind, const std::string& text) {
    return std::to_string(kind) + text + "|";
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

// The text of a GBK name; none when it is not valid GBK.
std::optional<QString> NameText(const std::string& gbk) {
    const std::optional<std::string> utf8 = codepage::GbkToUtf8(gbk);
    if (!utf8)
        return std::nullopt;
    return QString::fromStdString(*utf8);
}

// What names are compared by: the compatibility forms of letters, digits and signs (full-width,
// small, circled, ideographic space) as their plain forms, and letter case folded, so that names
// a player cannot tell apart in the game are one name. Folding can undo a normal form, so it is
// made again.
QString NameKey(const QString& name) {
    return name.normalized(QString::NormalizationForm_KC)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_KC);
}

// True when one of the characters is drawn as a colon in the battle.
bool HoldsDrawnColon(const QList<uint>& chars) {
    return std::any_of(chars.begin(), chars.end(), [](uint ch) {
        return std::find(kDrawnAsColon.begin(), kDrawnAsColon.end(), static_cast<char32_t>(ch)) !=
               kDrawnAsColon.end();
    });
}

// Every character can be shown: no control or format characters.
bool IsPrintable(const QList<uint>& chars) {
    return std::all_of(chars.begin(), chars.end(), [](uint ch) { return QChar::isPrint(ch); });
}

// A blank: the space, the ideographic space and every other space character.
bool IsBlank(uint ch) {
    return QChar::isSpace(ch);
}

// Closes once what is queued has been sent, and frees the socket when it is closed. A peer that
// never takes the last bytes does not keep the socket alive: the socket's own timer aborts it,
// and goes with it.
void CloseGracefully(QTcpSocket* socket, std::chrono::milliseconds patience) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto* giveUp = new QTimer(socket);
    giveUp->setSingleShot(true);
    QObject::connect(giveUp, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    giveUp->start(patience);
    socket->disconnectFromHost();
}

void SetTcpOption(QTcpSocket* socket, int option, int value) {
    const qintptr fd = socket->socketDescriptor();
    if (fd >= 0)
        ::setsockopt(static_cast<int>(fd), IPPROTO_TCP, option, &value, sizeof value);
}

// Bytes the system has received for the socket that the socket has not yet taken in.
int UnreadInSystem(QTcpSocket* socket) {
    const qintptr fd = socket->socketDescriptor();
    int unread = 0;
    if (fd < 0 || ::ioctl(static_cast<int>(fd), FIONREAD, &unread) != 0)
        return 0;
    return unread;
}

// The length of the whole messages at the front of the queue that fit in `room` bytes, the first
// one in any case. The queue holds messages as this server frames them: a "|" ends one unless it
// is the second byte of a GBK character.
size_t WholeMessagesWithin(const std::deque<char>& queue, size_t room) {
    size_t whole = 0;
    bool secondByte = false;
    for (size_t i = 0; i < queue.size(); ++i) {
        const char ch = queue[i];
        if (secondByte) {
            secondByte = false;
        } else if (ch == net::kMessageEnd) {
            if (whole > 0 && i + 1 > room)
                break;
            whole = i + 1;
        } else {
            secondByte = codepage::IsGbkLeadByte(static_cast<unsigned char>(ch));
        }
        if (whole > 0 && i + 1 >= room)
            break;
    }
    return whole > 0 ? whole : queue.size();
}

// A chat text (GBK bytes) without its control characters. In GBK they are single bytes below
// 0x80, which no double-byte character holds; a text without any is handed back as it is.
std::string ChatWithoutControlCharacters(const std::string& gbk) {
    const auto isControl = [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b < 0x80 && text::IsControlCharacter(b);
    };
    if (std::none_of(gbk.begin(), gbk.end(), isControl))
        return gbk;
    return codepage::Utf8ToGbkLossy(text::WithoutControlCharacters(codepage::GbkToUtf8Lossy(gbk)));
}

}  // namespace

std::string EscapeForLog(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    char buffer[8];
    for (size_t i = 0; i < utf8.size(); ++i) {
        const size_t control = text::ControlCharacterBytesAt(utf8, i);
        if (control == 1) {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned char>(utf8[i]));
            out += buffer;
        } else if (control == 2) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X",
                          0x80 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            out += buffer;
            ++i;
        } else if (utf8[i] == '\\') {
            out += "\\\\";
        } else {
            out += utf8[i];
        }
    }
    return out;
}

bool IsGameEventBody(const std::string& body) {
    return body.size() == 44 &&
           std::all_of(body.begin(), body.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

HostKey HostOf(const QHostAddress& address) {
    HostKey key{};
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (isIpv4) {
        key[0] = 4;
        for (size_t i = 0; i < 4; ++i) key[1 + i] = static_cast<uint8_t>(ipv4 >> (24 - 8 * i));
        return key;
    }
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    key[0] = 6;
    for (size_t i = 0; i < 8; ++i) key[1 + i] = ipv6[i];
    return key;
}

struct RelayServer::Client {
    QTcpSocket* socket = nullptr;  // a child of the server; deleted once the client is swept away
    QHostAddress peer;
    HostKey host{};
    int slot = 0;
    std::string nickname;  // GBK bytes
    QString nameKey;       // what names are compared by
    bool named = false;    // has sent a whole name message, taken or not
    bool accepted = false;
    bool dropped = false;
    net::MessageSplitter splitter;
    std::deque<std::string> received;  // read and paid for, but held back by the budget
    bool overlongName = false;         // a name message too long to take came before any name
    QElapsedTimer sinceConnect;

    // The sending budget in bytes, topped up at the budget's rate up to its burst.
    double budget = 0;
    QElapsedTimer sinceTopUp;
    bool held = false;    // has more to be read than its budget allows
    bool unread = false;  // has sent more than has been read
    QElapsedTimer unreadSince;

    // Whole messages waiting for the socket's write buffer, one after another.
    std::deque<char> queue;
    bool behind = false;  // more than the high-water mark waiting
    QElapsedTimer behindSince;

    explicit Client(size_t maxBytes) : splitter(maxBytes) {}
};

RelayServer::RelayServer(RelayOptions options) : options_(options) {
    clock_.start();
    server_.setMaxPendingConnections(options_.maxClients);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { OnNewConnection(); });
    const auto shortest = std::min({options_.handshakeTimeout, options_.stallTimeout, options_.floodTimeout});
    housekeeping_.setInterval(std::clamp<std::chrono::milliseconds>(
        shortest / 4, std::chrono::milliseconds(5), std::chrono::milliseconds(500)));
    QObject::connect(&housekeeping_, &QTimer::timeout, this, [this] { Housekeeping(); });
    throttle_.setInterval(kThrottleInterval);
    QObject::connect(&throttle_, &QTimer::timeout, this, [this] { ServeWaiting(); });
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

// The first refusal for a reason is logged at once; those that follow within the summary period
// are counted and logged as one line when it ends.
void RelayServer::LogRefusal(const std::string& key, const std::string& from, const std::string& why) {
    auto [it, first] = refusals_.try_emplace(key);
    if (first) {
        it->second.from = from;
        it->second.why = why;
        it->second.since.start();
        Log("refused a connection" + from + ": " + why);
    } else {
        ++it->second.count;
    }
}

void RelayServer::SumUpRefusals() {
    for (auto it = refusals_.begin(); it != refusals_.end();) {
        const RefusalCount& r = it->second;
        if (std::chrono::milliseconds(r.since.elapsed()) < options_.refusalSummaryPeriod) {
            ++it;
            continue;
        }
        if (r.count > 0)
            Log("refused " + std::to_string(r.count) + " more connection" + (r.count == 1 ? "" : "s") +
                r.from + " in " + std::to_string(r.since.elapsed() / 1000) + " s: " + r.why);
        it = refusals_.erase(it);
    }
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

int RelayServer::UnnamedFrom(const HostKey& host) const {
    return static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [&](const auto& c) {
        return !c->dropped && !c->accepted && c->host == host;
    }));
}

// The connection without a name that makes room for a newcomer in a full room: the oldest of those
// that have had the give-way time, that share their address with another without a name, whose
// address has ended one without a name in the last minute, or whose name was taken. A client names itself at
// once (and leaves when its name is taken), so a lone new connection from an address with no such
// past is spared while it does.
RelayServer::Client* RelayServer::GiveWayFor() const {
    Client* oldest = nullptr;
    for (const auto& c : clients_) {
        if (c->dropped || c->accepted)
            continue;
        const bool hadItsTime = std::chrono::milliseconds(c->sinceConnect.elapsed()) >= options_.giveWayAfter;
        if (!hadItsTime && !c->named && UnnamedFrom(c->host) < 2 && !EndedUnnamedLately(c->host))
            continue;
        if (!oldest || c->sinceConnect.elapsed() > oldest->sinceConnect.elapsed())
            oldest = c.get();
    }
    return oldest;
}

void RelayServer::SetUpSocket(QTcpSocket* socket) const {
    socket->setReadBufferSize(64 * 1024);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, options_.socketReceiveBytes);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, options_.socketSendBytes);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const auto idle = static_cast<int>(options_.keepAliveIdle.count());
    const auto interval = static_cast<int>(options_.keepAliveInterval.count());
    SetTcpOption(socket, TCP_KEEPIDLE, idle);
    SetTcpOption(socket, TCP_KEEPINTVL, interval);
    SetTcpOption(socket, TCP_KEEPCNT, options_.keepAliveProbes);
    // Data the peer never acknowledges ends the connection as soon as unanswered probes would.
    SetTcpOption(socket, TCP_USER_TIMEOUT, (idle + interval * options_.keepAliveProbes) * 1000);
}

void RelayServer::OnNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QHostAddress peer = socket->peerAddress();
        const HostKey host = HostOf(peer);
        // Connections that end without a name only take slots from others: past a few, an address
        // is kept out for a while, before it can push anyone out.
        if (UnnamedEndsOf(host) >= options_.maxUnnamedEndsPerAddress) {
            Refuse(socket, "Too many connections from here.");
            LogRefusal("ended" + std::string(host.begin(), host.end()),
                       " from " + peer.toString().toStdString(), "too many connections ended without a name");
            continue;
        }
        const bool tooManyUnnamed = UnnamedFrom(host) >= options_.maxUnnamedPerAddress;
        int slot = FreeSlot();
        if (slot == 0 && !tooManyUnnamed) {
            if (Client* other = GiveWayFor()) {
                QTcpSocket* otherSocket = other->socket;
                Drop(other, false, /*graceful=*/true, " gave no name and made room for a newcomer");
                Refuse(otherSocket, "Server full.");
                slot = FreeSlot();
            }
        }
        if (slot == 0) {
            Refuse(socket, "Server full.");
            LogRefusal("full", "", "server full");
            continue;
        }
        if (tooManyUnnamed) {
            Refuse(socket, "Too many connections from here.");
            LogRefusal(std::string(host.begin(), host.end()), " from " + peer.toString().toStdString(),
                       "too many without a name");
            continue;
        }
        SetUpSocket(socket);
        auto client = std::make_unique<Client>(options_.maxMessageBytes);
        client->socket = socket;
        client->peer = peer;
        client->host = host;
        client->slot = slot;
        client->sinceConnect.start();
        client->budget = StartingBudget(host);
        client->sinceTopUp.start();
        Client* c = client.get();
        clients_.push_back(std::move(client));
        // A client held back is served by the throttle's turns, not byte by byte as data comes.
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, c] {
            if (!c->held)
                Serve(c);
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, c] {
            Flush(c);
            NoteBehind(c);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, c] { Drop(c, true); });
        Log("player slot " + std::to_string(slot) + " connected from " + peer.toString().toStdString());
        Send(c, Wire(net::kNetPlayerSlot, std::to_string(slot)));
    }
}

void RelayServer::Refuse(QTcpSocket* socket, const std::string& notice) {
    const std::string wire = Wire(net::kNetNotice, notice);
    socket->write(wire.data(), static_cast<qint64>(wire.size()));
    QObject::connect(socket, &QObject::destroyed, this, [this] { socketsFreed_ = true; });
    CloseGracefully(socket, options_.handshakeTimeout);
}

void RelayServer::Refill(Client* c) const {
    const double seconds = static_cast<double>(c->sinceTopUp.nsecsElapsed()) / 1e9;
    c->sinceTopUp.restart();
    c->budget = std::min(c->budget + seconds * static_cast<double>(options_.sendBytesPerSecond),
                         static_cast<double>(options_.sendBurstBytes));
}

// While the host has no connection, a debt it left is paid off at the budget's rate; what it has
// left over does not grow: budgets grow only for connections, which each take a slot.
double RelayServer::HostBudgetNow(const HostRecord& h) const {
    if (h.connections > 0 || h.budget >= 0)
        return h.budget;
    const double seconds = static_cast<double>(h.since.nsecsElapsed()) / 1e9;
    return std::min(h.budget + seconds * static_cast<double>(options_.sendBytesPerSecond), 0.0);
}

// A new connection takes over what its host has (a debt included), nothing when the host has
// nothing saved; another that comes while it is there starts with nothing. Each grows its own
// budget, so what reaches the room is bounded by the slots, however many addresses send.
double RelayServer::StartingBudget(const HostKey& host) {
    HostRecord& h = hosts_[host];
    const double now = HostBudgetNow(h);
    h.budget = 0;
    ++h.connections;
    return now;
}

// A leaving connection hands back what it has left after paying for its leave, or its debt.
void RelayServer::RememberBudget(const Client* c) {
    HostRecord& h = hosts_[c->host];
    h.budget = std::min(HostBudgetNow(h) + c->budget, static_cast<double>(options_.sendBurstBytes));
    h.connections = std::max(0, h.connections - 1);
    h.since.start();
}

int RelayServer::UnnamedEndsOf(const HostKey& host) const {
    const auto it = hosts_.find(host);
    if (it == hosts_.end())
        return 0;
    const qint64 since = clock_.elapsed() - options_.unnamedEndsWindow.count();
    const auto& ends = it->second.unnamedEnds;
    return static_cast<int>(
        std::count_if(ends.begin(), ends.end(), [since](qint64 at) { return at > since; }));
}

bool RelayServer::EndedUnnamedLately(const HostKey& host) const {
    const auto it = hosts_.find(host);
    return it != hosts_.end() && !it->second.unnamedEnds.empty() &&
           clock_.elapsed() - it->second.unnamedEnds.back() <
               std::chrono::milliseconds(kSuspectAfterUnnamedEnd).count();
}

void RelayServer::NoteUnnamedEnd(const HostKey& host) {
    auto& ends = hosts_[host].unnamedEnds;
    ends.push_back(clock_.elapsed());
    // Only whether the last few lie within the window counts.
    while (ends.size() > static_cast<size_t>(std::max(options_.maxUnnamedEndsPerAddress, 1)))
        ends.pop_front();
}

bool RelayServer::HasMoreToRead(const Client* c) const {
    return !c->received.empty() || c->socket->bytesAvailable() > 0 || UnreadInSystem(c->socket) > 0;
}

// Takes the client's messages while its budget lasts, at most one new chunk at a time; a client
// with more to read is served again after the others have had their turn. Every byte read is paid
// for as it is read, so a chunk is never larger than the budget.
void RelayServer::Serve(Client* c) {
    if (c->dropped)
        return;
    Refill(c);
    bool readOne = false;
    while (!c->dropped && c->budget > 0) {
        if (c->received.empty()) {
            if (c->overlongName && !c->accepted) {
                RefuseName(c, "Nickname is too long.",
                           "a name over " + std::to_string(options_.maxMessageBytes) + " bytes");
                return;
            }
            if (readOne || c->socket->bytesAvailable() == 0)
                break;
            const auto most =
                std::clamp<qint64>(static_cast<qint64>(std::ceil(c->budget)), 1, kReadChunkBytes);
            const QByteArray data = c->socket->read(most);
            readOne = true;
            c->budget -= static_cast<double>(data.size());
            const size_t droppedBefore = c->splitter.DroppedMessages();
            std::vector<std::string> messages;
            c->splitter.Feed(std::string_view(data.constData(), static_cast<size_t>(data.size())), messages);
            c->received.insert(c->received.end(), std::make_move_iterator(messages.begin()),
                               std::make_move_iterator(messages.end()));
            if (!c->accepted && c->splitter.DroppedMessages() != droppedBefore)
                c->overlongName = true;
            continue;
        }
        const std::string raw = std::move(c->received.front());
        c->received.pop_front();
        c->budget -= static_cast<double>(OnMessage(c, raw));
    }
    if (c->dropped)
        return;
    const bool more = HasMoreToRead(c);
    // Over its budget with more to read: held back, and served again as the budget grows.
    c->held = more && c->budget <= 0;
    // The flood time counts from when the client first had more waiting than was read until the
    // server has read all it sent, however often the budget has let a little through meanwhile.
    if (more && !c->unread)
        c->unreadSince.start();
    c->unread = more;
    if (c->held && !throttle_.isActive())
        throttle_.start();
    else if (!c->held && (!c->received.empty() || c->socket->bytesAvailable() > 0))
        PostServeWaiting();
}

void RelayServer::PostServeWaiting() {
    if (servePosted_)
        return;
    servePosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            servePosted_ = false;
            ServeWaiting();
        },
        Qt::QueuedConnection);
}

// One turn for every client with something waiting to be read or held back, starting one further
// each round.
void RelayServer::ServeWaiting() {
    const size_t n = clients_.size();
    bool anyHeld = false;
    for (size_t i = 0; i < n; ++i) {
        Client* c = clients_[(nextToServe_ + i) % n].get();
        if (c->dropped || (!c->held && c->received.empty() && c->socket->bytesAvailable() == 0))
            continue;
        Serve(c);
        anyHeld = anyHeld || (!c->dropped && c->held);
    }
    nextToServe_ = n == 0 ? 0 : (nextToServe_ + 1) % n;
    if (!anyHeld)
        throttle_.stop();
}

void RelayServer::Housekeeping() {
    // A wave of refused connections leaves the heap full of holes; give them back to the system.
    if (socketsFreed_) {
        socketsFreed_ = false;
        malloc_trim(0);
    }
    SumUpRefusals();
    // A host is forgotten once it has no connection, no debt, nothing left over from lately and
    // no connection that ended without a name lately.
    for (auto it = hosts_.begin(); it != hosts_.end();) {
        const HostRecord& h = it->second;
        if (h.connections == 0 && HostBudgetNow(h) >= 0 &&
            std::chrono::milliseconds(h.since.elapsed()) >= kKeepLeftOverBudget &&
            !EndedUnnamedLately(it->first))
            it = hosts_.erase(it);
        else
            ++it;
    }
    for (size_t i = 0; i < clients_.size(); ++i) {
        Client* c = clients_[i].get();
        if (c->dropped)
            continue;
        if (!c->accepted &&
            std::chrono::milliseconds(c->sinceConnect.elapsed()) > options_.handshakeTimeout) {
            Drop(c, false, false, " gave no name in time");
        } else if (c->behind && std::chrono::milliseconds(c->behindSince.elapsed()) > options_.stallTimeout) {
            DropWithNotice(c, "Too slow to keep up.", "fell behind");
        } else if (c->unread && std::chrono::milliseconds(c->unreadSince.elapsed()) > options_.floodTimeout) {
            DropWithNotice(c, "Too many messages.", "sent too much");
        }
    }
}

// What the message costs beyond its own bytes, paid for when they were read: what it made for
// each receiver past those.
size_t RelayServer::OnMessage(Client* c, const std::string& raw) {
    const size_t own = raw.size() + 1;
    if (raw.size() < 4 ||
        !std::all_of(raw.begin(), raw.begin() + 4, [](char ch) { return ch >= '0' && ch <= '9'; }))
        return 0;
    const int kind = std::stoi(raw.substr(0, 4));
    const std::string text = raw.substr(4);
    size_t made = 0;
    switch (kind) {
        case net::kNetNickname:
            if (!c->accepted) {
                c->named = true;
                OnNickname(c, text);
            }
            break;
        case net::kNetLeave:
            Drop(c, true);
            break;
        case net::kNetChat:
            if (c->accepted)
                made = SendToAccepted(
                    Wire(net::kNetChat, CutGbk(c->nickname + ": " + ChatWithoutControlCharacters(text),
                                               options_.maxMessageBytes - 6)));
            break;
        case net::kNetGameEvent:
            if (c->accepted && IsGameEventBody(text))
                made = SendToAccepted(Wire(net::kNetGameEvent, text));
            break;
        case net::kNetJoin:
            if (c->accepted)
                made = SendToAccepted(Wire(net::kNetChat, c->nickname + " joined the game."));
            break;
        default:
            break;
    }
    return made > own ? made - own : 0;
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
    const std::optional<QString> decoded = NameText(name);
    const QList<uint> chars = decoded ? decoded->toUcs4() : QList<uint>();
    if (!decoded || !IsPrintable(chars)) {
        RefuseName(c, "Nickname must be printable.", "the name " + shown);
        return;
    }
    if (std::all_of(chars.begin(), chars.end(), IsBlank)) {
        RefuseName(c, "Nickname is empty.", "a name of blanks only");
        return;
    }
    if (IsBlank(chars.front()) || IsBlank(chars.back())) {
        RefuseName(c, "Nickname has blanks at its ends.", "the name \"" + shown + "\"");
        return;
    }
    // Every chat line is the name, ": " and the text: a name holding a colon would make its lines
    // read as another player's. A colon is what the battle draws as one (the ratio sign and the
    // vertical two-dot leader too, though neither is a form of it), and every form of it, which
    // the key makes a plain colon (the small colon among them, which the battle's font leaves blank).
    const QString key = NameKey(*decoded);
    if (HoldsDrawnColon(chars) || HoldsDrawnColon(key.toUcs4())) {
        RefuseName(c, "Nickname must not contain \":\".", "the name \"" + shown + "\"");
        return;
    }
    const bool inUse = std::any_of(clients_.begin(), clients_.end(), [&](const auto& o) {
        return o.get() != c && o->accepted && !o->dropped && o->nameKey == key;
    });
    if (inUse) {
        Send(c, Wire(net::kNetNameInUse, ""));
        Log("slot " + std::to_string(c->slot) + ": name in use");
        return;
    }
    c->nickname = name;
    c->nameKey = key;
    c->accepted = true;
    Send(c, Wire(net::kNetAccepted, ""));
    Log("slot " + std::to_string(c->slot) + " is " + shown);
}

void RelayServer::RefuseName(Client* c, const std::string& notice, const std::string& why) {
    QTcpSocket* socket = c->socket;
    Drop(c, false, /*graceful=*/true, ": refused " + why);
    Refuse(socket, notice);
}

// The client's queue is thrown away; the notice follows what its socket already holds.
void RelayServer::DropWithNotice(Client* c, const std::string& notice, const std::string& why) {
    QTcpSocket* socket = c->socket;
    Drop(c, true, /*graceful=*/true, " " + why + " and was dropped");
    Refuse(socket, notice);
}

int64_t RelayServer::Waiting(const Client* c) const {
    return static_cast<int64_t>(c->queue.size()) + c->socket->bytesToWrite();
}

void RelayServer::NoteBehind(Client* c) {
    if (c->dropped)
        return;
    const bool behind = Waiting(c) > options_.highWaterBytes;
    if (behind && !c->behind)
        c->behindSince.start();
    c->behind = behind;
}

void RelayServer::Send(Client* c, const std::string& wire) {
    if (c->dropped)
        return;
    if (Waiting(c) + static_cast<int64_t>(wire.size()) > options_.maxUnsentBytes) {
        DropWithNotice(c, "Too slow to keep up.", "fell behind");
        return;
    }
    if (c->queue.empty() && c->socket->bytesToWrite() < kWriteBufferBytes) {
        c->socket->write(wire.data(), static_cast<qint64>(wire.size()));
    } else {
        c->queue.insert(c->queue.end(), wire.begin(), wire.end());
        Flush(c);
    }
    NoteBehind(c);
}

// Hands whole messages to the socket while its write buffer has room, so that a notice written
// after them is a message of its own.
void RelayServer::Flush(Client* c) {
    if (c->dropped)
        return;
    const qint64 room = kWriteBufferBytes - c->socket->bytesToWrite();
    if (c->queue.empty() || room <= 0)
        return;
    const size_t bytes = WholeMessagesWithin(c->queue, static_cast<size_t>(room));
    const auto end = c->queue.begin() + static_cast<std::ptrdiff_t>(bytes);
    const std::string out(c->queue.begin(), end);
    c->socket->write(out.data(), static_cast<qint64>(out.size()));
    c->queue.erase(c->queue.begin(), end);
}

// The bytes the message makes for each receiver.
size_t RelayServer::SendToAccepted(const std::string& wire) {
    // Drop may mark clients while this runs, but never removes them.
    for (size_t i = 0; i < clients_.size(); ++i) {
        Client* c = clients_[i].get();
        if (c->accepted && !c->dropped)
            Send(c, wire);
    }
    return wire.size();
}

void RelayServer::Drop(Client* c, bool tellOthers, bool graceful, const std::string& what) {
    if (c->dropped)
        return;
    c->dropped = true;
    Log("slot " + std::to_string(c->slot) + what);
    if (!c->named)
        NoteUnnamedEnd(c->host);
    const bool wasAccepted = c->accepted;
    c->accepted = false;
    c->slot = 0;
    c->queue.clear();
    c->received.clear();
    QObject::disconnect(c->socket, nullptr, this, nullptr);
    if (graceful)
        c->socket = nullptr;  // handed to the caller, which closes it once its last words are sent
    else
        c->socket->abort();
    Refill(c);
    // The line a leave makes is paid for by the one who leaves.
    if (tellOthers && wasAccepted)
        c->budget -= static_cast<double>(SendToAccepted(Wire(net::kNetChat, c->nickname + " left.")));
    RememberBudget(c);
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
