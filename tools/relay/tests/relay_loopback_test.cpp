// The network client against the real relay server, over 127.0.0.1 only (127.0.0.2 and on stand
// for other machines).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/network/net_client.h"
#include "platform/socket/qt_client_socket.h"
#include "platform/testing/full_pipe.h"
#include "tools/relay/relay_server.h"

#if defined(__SANITIZE_ADDRESS__)
#define RELAY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RELAY_TEST_ASAN 1
#endif
#endif
#ifdef RELAY_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

extern char** environ;

namespace {

// Bytes of the heap in use, whichever allocator the build has.
size_t HeapInUse() {
#ifdef RELAY_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

using namespace std::chrono_literals;

bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One player's side: socket, pump, message lines, settings and client.
struct Station {
    explicit Station(std::string nickname) {
        settings.Nickname = std::move(nickname);
        lines.MessageLineCount = 7;
        client.options.connectTimeout = 2000ms;
        client.options.answerTimeout = 2000ms;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 1; i <= lines.MessageLineCount; ++i)
            if (lines.LineUsed[static_cast<size_t>(i)])
                out.push_back(lines.LineTexts[static_cast<size_t>(i)]);
        return out;
    }
    bool Shows(const std::string& text) const {
        const auto l = Lines();
        return std::find(l.begin(), l.end(), text) != l.end();
    }

    netsock::QtClientSocket socket;
    shell::QtEventPump pump;
    shell::MessageLines lines;
    shell::GameSettings settings;
    net::NetClient client{socket, pump, lines, settings};
};

// A bare connection that says only what the test makes it say. It keeps the start of what it
// receives, and every whole message that does not begin with `ignored`. One that stops reading
// leaves what arrives to pile up in the network.
struct RawPeer {
    explicit RawPeer(uint16_t port, const QHostAddress& from = QHostAddress::LocalHost) {
        if (from != QHostAddress::LocalHost)
            socket.bind(from);  // 127.0.0.2, 127.0.0.3 ... stand for other machines
        socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            if (reading)
                Read();
        });
    }
    void Read(qint64 most = -1) {
        const QByteArray data = most < 0 ? socket.readAll() : socket.read(most);
        total += data.size();
        if (received.size() < 64 * 1024)
            received += data.toStdString();
        partial += data.toStdString();
        size_t start = 0;
        for (size_t bar; (bar = partial.find('|', start)) != std::string::npos; start = bar + 1) {
            if (onMessage)
                onMessage(partial.substr(start, bar - start));
            if (ignored.empty() || partial.compare(start, ignored.size(), ignored) != 0)
                messages.push_back(partial.substr(start, bar - start));
        }
        partial.erase(0, start);
    }
    void StopReading() {
        reading = false;
        socket.setReadBufferSize(1024);
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    }
    // Takes `bytes` every `milliseconds` and no more.
    void Trickle(int milliseconds, qint64 bytes) {
        StopReading();
        socket.setReadBufferSize(bytes);
        trickle.setInterval(milliseconds);
        QObject::connect(&trickle, &QTimer::timeout, [this, bytes] { Read(bytes); });
        trickle.start();
    }
    // Takes what a link of the given speed carries, however late its timer runs.
    void ReadAtRate(qint64 bytesPerSecond) {
        StopReading();
        socket.setReadBufferSize(16 * 1024);
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16 * 1024);
        trickle.setInterval(10);
        readingSince.start();
        QObject::connect(&trickle, &QTimer::timeout, [this, bytesPerSecond] {
            const qint64 due = bytesPerSecond * readingSince.elapsed() / 1000 - total;
            if (due > 0)
                Read(due);
        });
        trickle.start();
    }
    bool Got(const std::string& message) const {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
    void Say(const std::string& wire) { socket.write(wire.data(), static_cast<qint64>(wire.size())); }
    bool Closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;
    QTimer trickle;
    QElapsedTimer readingSince;
    qint64 total = 0;  // bytes read
    std::string received;
    std::string partial;
    std::string ignored;
    std::vector<std::string> messages;
    std::function<void(const std::string&)> onMessage;  // every whole message, ignored or not
    bool reading = true;
};

class RelayLoopback : public ::testing::Test {
protected:
    void SetUp() override { Start(8); }
    void Start(int maxClients) {
        options.port = 0;
        options.maxClients = maxClients;
        server = std::make_unique<relay::RelayServer>(options);
        server->log = [this](const std::string& line) { logged.push_back(line); };
        ASSERT_TRUE(server->Listen());
    }
    void Connect(Station& s) { s.client.ConnectToServer("127.0.0.1", server->Port()); }
    int ServerSockets() const { return static_cast<int>(server->findChildren<QTcpSocket*>().size()); }

    relay::RelayOptions options;
    std::unique_ptr<relay::RelayServer> server;
    std::vector<std::string> logged;
};

TEST_F(RelayLoopback, SlotsNicknamesChatAndGameEvents) {
    Station a("Alpha"), b("alpha");
    Connect(a);
    ASSERT_TRUE(a.client.Connected());
    EXPECT_EQ(a.client.LocalPlayer, 1);
    EXPECT_EQ(a.Lines(), (std::vector<std::string>{"Connecting to 127.0.0.1...", "Connection Accepted."}));
    EXPECT_EQ(a.settings.ServerIP, "127.0.0.1");
    EXPECT_EQ(a.settings.ServerPort, server->Port());

    // Names are compared without regard to letter case.
    Connect(b);
    EXPECT_FALSE(b.client.Connected());
    EXPECT_EQ(b.client.LocalPlayer, 2);
    EXPECT_TRUE(b.Shows("Nickname already in use."));
    ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == 1; }));

    b.settings.Nickname = "坦克|手";
    Connect(b);
    ASSERT_TRUE(b.client.Connected());
    EXPECT_EQ(b.client.LocalPlayer, 2);  // the refused client's slot was freed

    // Chat goes to everyone, the sender included, with the sender's name in front.
    a.client.SendChatMessage("hello");
    ASSERT_TRUE(PumpUntil([&] { return a.Shows("Alpha: hello") && b.Shows("Alpha: hello"); }));
    b.client.SendChatMessage("你好 a|b");
    ASSERT_TRUE(PumpUntil([&] { return a.Shows("坦克/手: 你好 a/b"); }));

    // A game event comes back to the sender and reaches the other player, unchanged.
    const std::string body =
        "0004001201230456000000000000000000000000"
        "0099";
    ASSERT_EQ(body.size(), 44u);
    a.client.SendGameEventBody(body);
    ASSERT_TRUE(PumpUntil([&] { return a.client.queue.NetCount == 1 && b.client.queue.NetCount == 1; }));
    for (Station* s : {&a, &b}) {
        const std::vector<net::NetGameEvent> events = s->client.ReceivedGameEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].EventType, 4);
        EXPECT_EQ(events[0].Params[1], "0012");
        EXPECT_EQ(events[0].Params[3], "0456");
        EXPECT_EQ(events[0].Params[10], "0099");
    }

    // Join and leave are told to the others.
    a.client.SendNetMessage(net::kNetJoin, "dsbemq");
    ASSERT_TRUE(PumpUntil([&] { return b.Shows("Alpha joined the game."); }));
    a.client.Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return b.Shows("Alpha left."); }));
    EXPECT_TRUE(b.client.Connected());
    ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == 1; }));
}

TEST_F(RelayLoopback, FullServerSendsANoticeAndTheClientLeaves) {
    Start(1);
    Station a("A"), b("B");
    Connect(a);
    ASSERT_TRUE(a.client.Connected());
    Connect(b);
    EXPECT_FALSE(b.client.Connected());
    EXPECT_TRUE(b.Shows("Server full."));
    EXPECT_TRUE(a.client.Connected());
}

TEST_F(RelayLoopback, ClientThatClosesUnexpectedlyFreesItsSlot) {
    Station a("A");
    {
        Station b("B");
        Connect(b);
        ASSERT_TRUE(b.client.Connected());
        Connect(a);
        ASSERT_TRUE(a.client.Connected());
        EXPECT_EQ(a.client.LocalPlayer, 2);
    }  // b's socket goes away without a goodbye
    ASSERT_TRUE(PumpUntil([&] { return a.Shows("B left."); }));
    Station c("C");
    Connect(c);
    EXPECT_EQ(c.client.LocalPlayer, 1);
}

TEST_F(RelayLoopback, RefusedConnectionsAreFreed) {
    Start(1);
    Station a("A");
    Connect(a);
    ASSERT_TRUE(a.client.Connected());
    ASSERT_EQ(ServerSockets(), 1);
    for (int round = 0; round < 10; ++round) {
        std::vector<std::unique_ptr<RawPeer>> peers;
        for (int i = 0; i < 20; ++i) peers.push_back(std::make_unique<RawPeer>(server->Port()));
        ASSERT_TRUE(PumpUntil([&] {
            return std::all_of(peers.begin(), peers.end(), [](const auto& p) { return p->Closed(); });
        }));
        for (const auto& p : peers) EXPECT_EQ(p->received, "1008Server full.|");
    }
    EXPECT_TRUE(PumpUntil([&] { return ServerSockets() == 1; })) << ServerSockets() << " sockets left";
    EXPECT_TRUE(a.client.Connected());
}

TEST_F(RelayLoopback, RefusedConnectionsLeaveNoMemoryBehind) {
    Start(1);
    Station a("A");
    Connect(a);
    ASSERT_TRUE(a.client.Connected());
    // Peers that hang up once they have the notice, as a client does, fifty at a time.
    const auto refuse = [&](int count) {
        for (int done = 0; done < count; done += 50) {
            std::vector<std::unique_ptr<RawPeer>> peers;
            for (int i = 0; i < 50; ++i) peers.push_back(std::make_unique<RawPeer>(server->Port()));
            if (!PumpUntil([&] {
                    return std::all_of(peers.begin(), peers.end(),
                                       [](const auto& p) { return p->received == "1008Server full.|"; });
                }))
                return false;
        }
        return PumpUntil([&] { return ServerSockets() == 1; }, 10000);
    };
    ASSERT_TRUE(refuse(200));
    server->log = nullptr;  // the log lines would count
    const size_t before = HeapInUse();
    ASSERT_TRUE(refuse(2000));
    QCoreApplication::processEvents();
    const auto grown = static_cast<int64_t>(HeapInUse()) - static_cast<int64_t>(before);
    EXPECT_LT(grown, 150 * 1024) << "2000 refusals left " << grown << " bytes behind";
    EXPECT_TRUE(a.client.Connected());
}

TEST_F(RelayLoopback, ConnectionsThatNeverNameThemselvesLoseTheirSlots) {
    options.handshakeTimeout = 300ms;
    Start(3);
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < 3; ++i) silent.push_back(std::make_unique<RawPeer>(server->Port()));
    ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == 3; }));
    // A name given in time keeps its slot past the time-out.
    silent[0]->Say("1001Early|");
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(silent.begin() + 1, silent.end(), [](const auto& p) { return p->Closed(); });
    }));
    EXPECT_FALSE(silent[0]->Closed());
    EXPECT_EQ(silent[0]->received, "10021|1004|");
    Station a("A");
    Connect(a);
    EXPECT_TRUE(a.client.Connected());
    EXPECT_EQ(a.client.LocalPlayer, 2);
}

TEST_F(RelayLoopback, SilentConnectionsFromOneAddressCannotFillTheServer) {
    options.maxUnnamedPerAddress = 2;
    Start(4);
    const QHostAddress attacker("127.0.0.2"), player("127.0.0.3");
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < 5; ++i) silent.push_back(std::make_unique<RawPeer>(server->Port(), attacker));
    ASSERT_TRUE(PumpUntil([&] {
        return std::count_if(silent.begin(), silent.end(), [](const auto& p) { return p->Closed(); }) == 3;
    }));
    for (const auto& p : silent)
        EXPECT_TRUE(p->received == "1008Too many connections from here.|" ||
                    (!p->Closed() && p->received.rfind("1002", 0) == 0))
            << p->received;
    // Another address still gets in, silent or not.
    RawPeer quiet(server->Port(), player);
    RawPeer named(server->Port(), player);
    named.Say("1001Player|");
    ASSERT_TRUE(PumpUntil([&] { return named.Got("1004"); })) << named.received;
    EXPECT_FALSE(quiet.Closed());
    // A connection that names itself makes room for another from its address.
    silent[0]->Say("1001Early|");
    ASSERT_TRUE(PumpUntil([&] { return silent[0]->Got("1004"); }));
    ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == 4; }));
    EXPECT_EQ(server->ClientCount(), 4);
}

TEST_F(RelayLoopback, UnfitNicknamesAreRefusedWithANotice) {
    struct Case {
        std::string nickname, notice;
    } cases[] = {
        {"", "Nickname is empty."},
        {"   ", "Nickname is empty."},
        {std::string(33, 'n'), "Nickname is too long."},
        {"bad\x1b]0;owned\x07name", "Nickname must be printable."},
        {"tab\tname", "Nickname must be printable."},
        // Names that only look like another, or like nothing.
        {"\u3000\u3000", "Nickname is empty."},
        {" \u3000 ", "Nickname is empty."},
        {"witness ", "Nickname has blanks at its ends."},
        {" witness", "Nickname has blanks at its ends."},
        {"\u3000witness", "Nickname has blanks at its ends."},
        {"witness\u3000", "Nickname has blanks at its ends."},
    };
    for (const Case& c : cases) {
        Station s(c.nickname);
        Connect(s);
        EXPECT_FALSE(s.client.Connected()) << c.nickname;
        EXPECT_TRUE(s.Shows(c.notice)) << c.nickname << " shows: " << ::testing::PrintToString(s.Lines());
        ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == 0; }));
    }
    // A name message too long to take whole still gets its answer.
    RawPeer big(server->Port());
    big.Say("1001" + std::string(5000, 'n') + "|");
    ASSERT_TRUE(PumpUntil([&] { return big.Closed(); }));
    EXPECT_EQ(big.received, "10021|1008Nickname is too long.|");
    // The longest name that fits is taken, and so is a Chinese one.
    for (const std::string& name : {std::string(32, 'n'), std::string("坦克手"), std::string("wit ness"),
                                    std::string("坦克\u3000手")}) {
        Station s(name);
        Connect(s);
        EXPECT_TRUE(s.client.Connected()) << name;
    }
    // What a peer sent reaches the log only with its control characters escaped.
    for (const std::string& line : logged) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
        return line.find("bad\\x1B]0;owned\\x07name") != std::string::npos;
    }));
}

// Names that a player cannot tell apart in the game are one name, whatever their bytes, and a
// name that would make its chat lines read as another player's is refused; names that do differ
// stay two names.
TEST_F(RelayLoopback, NamesThatReadAsAnothersAreOneNameOrRefused) {
    const std::string colon = "Nickname must not contain \":\".", inUse = "Nickname already in use.";
    struct Case {
        std::string holder, newcomer;
        std::string shown;  // what the newcomer is told; nothing when it is let in
    } cases[] = {
        // Every chat line is the name, ": " and the text: "Alice: vote kick" saying "Bob" would
        // read as Alice saying "vote kick: Bob".
        {"Alice", "Alice: vote kick", colon},
        {"Alice", "Bob:", colon},
        {"Alice", "Alice\uff1a vote kick", colon},  // the full-width colon
        {"Alice", "Alice\ufe55 vote kick", colon},  // the small colon
        {"Alice", "Alice\u2236 vote kick", colon},  // the ratio sign, drawn as a colon
        {"Alice", "Alice\ufe30 vote kick", colon},  // the vertical two-dot leader, drawn as the ratio sign
        {"Alice", "\ufe30Alice", colon},
        // Double-byte characters are compared whole: 丄 (81 41) and 乤 (81 61) differ only in a
        // second byte that would be an ASCII letter on its own.
        {"丄", "乤", ""},
        {"乤", "丄", ""},
        {"丄", "丄", inUse},
        // Full-width letters and digits, the ideographic space and letter case make no other name.
        {"Alice", "ａｌｉｃｅ", inUse},
        {"Alice", "ＡＬＩＣＥ", inUse},
        {"ＡＬＩＣＥ", "alice", inUse},
        {"Alice", "aLiCe", inUse},
        {"Player1", "Player１", inUse},
        {"坦克 手", "坦克\u3000手", inUse},
        // Other letters are other names.
        {"Alice", "Alicé", ""},
        {"Alice", "Alice2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder + " / " + c.newcomer);
        Station holder(c.holder), newcomer(c.newcomer);
        Connect(holder);
        ASSERT_TRUE(holder.client.Connected());
        Connect(newcomer);
        if (c.shown.empty()) {
            EXPECT_TRUE(newcomer.client.Connected()) << ::testing::PrintToString(newcomer.Lines());
        } else {
            EXPECT_FALSE(newcomer.client.Connected());
            EXPECT_TRUE(newcomer.Shows(c.shown)) << ::testing::PrintToString(newcomer.Lines());
        }
        holder.client.Disconnect();
        newcomer.client.Disconnect();
        ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == 0; }));
    }
}

TEST(RelayLog, ControlCharactersAreEscaped) {
    struct Case {
        std::string text, logged;
    } cases[] = {
        {"plain name", "plain name"},
        {"坦克手", "坦克手"},
        {"\x1b[2J", "\\x1B[2J"},
        {"a\rb\nc\x7f", "a\\x0Db\\x0Ac\\x7F"},
        {"\xc2\x9b"
         "31m",
         "\\u009B31m"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const Case& c : cases) EXPECT_EQ(relay::EscapeForLog(c.text), c.logged) << c.text;
}

TEST_F(RelayLoopback, AcceptedSocketsSendWithoutDelay) {
    Station a("A");
    Connect(a);
    ASSERT_TRUE(a.client.Connected());
    const QList<QTcpSocket*> sockets = server->findChildren<QTcpSocket*>();
    ASSERT_EQ(sockets.size(), 1);
    EXPECT_EQ(sockets[0]->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
}

int TcpOption(QTcpSocket* socket, int level, int option) {
    int value = -1;
    socklen_t size = sizeof value;
    getsockopt(static_cast<int>(socket->socketDescriptor()), level, option, &value, &size);
    return value;
}

TEST_F(RelayLoopback, AcceptedSocketsProbeIdlePeersAndKeepTheirSendBufferSmall) {
    Station a("A");
    Connect(a);
    ASSERT_TRUE(a.client.Connected());
    const QList<QTcpSocket*> sockets = server->findChildren<QTcpSocket*>();
    ASSERT_EQ(sockets.size(), 1);
    QTcpSocket* s = sockets[0];
    // A peer whose link is gone is found out within a minute of the last word.
    EXPECT_EQ(TcpOption(s, SOL_SOCKET, SO_KEEPALIVE), 1);
    const int idle = TcpOption(s, IPPROTO_TCP, TCP_KEEPIDLE);
    const int interval = TcpOption(s, IPPROTO_TCP, TCP_KEEPINTVL);
    const int probes = TcpOption(s, IPPROTO_TCP, TCP_KEEPCNT);
    EXPECT_EQ(idle, 30);
    EXPECT_GT(interval, 0);
    EXPECT_GT(probes, 0);
    EXPECT_LE(idle + interval * probes, 60);
    EXPECT_GT(TcpOption(s, IPPROTO_TCP, TCP_USER_TIMEOUT), 0);
    EXPECT_LE(TcpOption(s, IPPROTO_TCP, TCP_USER_TIMEOUT), 60000);
    // The system keeps no more than it was given (doubled, for its own bookkeeping), instead of
    // growing the buffer by itself.
    EXPECT_EQ(TcpOption(s, SOL_SOCKET, SO_SNDBUF), 2 * options.socketSendBytes);
}

// Two players keep chatting while a third floods chat and six connections say nothing. A fourth,
// bare connection watches the chat.
class RelayUnderAbuse : public RelayLoopback {
protected:
    virtual void Configure() {}
    void SetUp() override {
        options.handshakeTimeout = 500ms;
        options.stallTimeout = 1500ms;
        Configure();
        Start(10);
        for (Station* s : {&a, &b}) {
            Connect(*s);
            ASSERT_TRUE(s->client.Connected());
        }
        // The longest name makes each short line the most the relay has to pass on.
        flooder = std::make_unique<RawPeer>(server->Port());
        flooder->Say("1001" + kFlooderName + "|");
        ASSERT_TRUE(PumpUntil([&] { return flooder->socket.state() == QAbstractSocket::ConnectedState; }));
        // What is still on its way when the flood stops arrives after it; keep it small.
        flooder->socket.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 16 * 1024);
        watcher = std::make_unique<RawPeer>(server->Port());
        watcher->ignored = "1006" + kFlooderName;
        watcher->Say("1001Watcher|");
        // From three other machines, two each.
        for (int i = 0; i < 6; ++i)
            silent.push_back(std::make_unique<RawPeer>(server->Port(),
                                                       QHostAddress(QString("127.0.0.%1").arg(2 + i / 2))));
        ASSERT_TRUE(PumpUntil([&] { return flooder->received.find("1004|") != std::string::npos; }));
        ASSERT_TRUE(PumpUntil([&] { return watcher->Got("1004"); }));
    }
    // Floods for the given time, or until the flooder's connection ends, while a sends a numbered
    // chat line every 100 ms; a and b must stay connected throughout. Returns the time each line
    // was sent.
    std::vector<qint64> Flood(qint64 milliseconds) {
        std::string burst;
        for (int i = 0; i < 4000; ++i) burst += "1006x|";
        std::vector<qint64> sentAt;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < milliseconds && !flooder->Closed()) {
            if (flooder->socket.bytesToWrite() < 256 * 1024)
                flooder->Say(burst);
            if (t.elapsed() / 100 >= static_cast<qint64>(sentAt.size())) {
                a.client.SendChatMessage("ping " + std::to_string(sentAt.size()));
                sentAt.push_back(t.elapsed());
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!a.client.Connected() || !b.client.Connected()) {
                ADD_FAILURE() << "a player was dropped after " << t.elapsed() << " ms";
                break;
            }
        }
        return sentAt;
    }
    // Sends a chat line from a every 200 ms until the watcher has one.
    bool ChatGetsThrough(int milliseconds) {
        QElapsedTimer sinceSent;
        sinceSent.start();
        a.client.SendChatMessage("after");
        return PumpUntil(
            [&] {
                if (sinceSent.elapsed() > 200) {
                    a.client.SendChatMessage("after");
                    sinceSent.restart();
                }
                return watcher->Got("1006A: after");
            },
            milliseconds);
    }

    const std::string kFlooderName = std::string(32, 'F');
    Station a{"A"}, b{"B"};
    std::unique_ptr<RawPeer> flooder, watcher;
    std::vector<std::unique_ptr<RawPeer>> silent;
};

TEST_F(RelayUnderAbuse, AFlooderThatReadsIsHeldBackNotTheOthersDropped) {
    const std::vector<qint64> sentAt = Flood(3000);
    ASSERT_FALSE(sentAt.empty());
    EXPECT_TRUE(std::any_of(watcher->messages.begin(), watcher->messages.end(), [](const std::string& m) {
        return m.rfind("1006A: ping ", 0) == 0;
    })) << "no chat line got through during the flood";
    // Every line comes through, in order, once the flood is over.
    std::vector<std::string> pings;
    for (size_t i = 0; i < sentAt.size(); ++i) pings.push_back("1006A: ping " + std::to_string(i));
    auto received = [&] {
        std::vector<std::string> got;
        std::copy_if(watcher->messages.begin(), watcher->messages.end(), std::back_inserter(got),
                     [](const std::string& m) { return m.rfind("1006A: ping ", 0) == 0; });
        return got;
    };
    EXPECT_TRUE(PumpUntil([&] { return received().size() >= pings.size(); }, 15000));
    EXPECT_EQ(received(), pings);
    EXPECT_TRUE(a.client.Connected() && b.client.Connected());
    EXPECT_FALSE(flooder->Closed());
    for (const auto& p : silent) EXPECT_TRUE(p->Closed());
    // The silent connections' slots are free again.
    Station c("C");
    Connect(c);
    EXPECT_TRUE(c.client.Connected());
}

TEST_F(RelayUnderAbuse, AFlooderThatStopsReadingIsDroppedAlone) {
    flooder->StopReading();
    Flood(20000);
    EXPECT_TRUE(ChatGetsThrough(8000));
    EXPECT_TRUE(a.client.Connected() && b.client.Connected());
    EXPECT_TRUE(flooder->Closed());
    EXPECT_TRUE(std::find(logged.begin(), logged.end(), "slot 3 sent too much and was dropped") !=
                logged.end());
}

// The same room, with a small budget and a short flood time.
class RelayUnderAbuseOnABudget : public RelayUnderAbuse {
protected:
    void Configure() override {
        options.sendBytesPerSecond = 16 * 1024;
        options.sendBurstBytes = 16 * 1024;
        options.floodTimeout = 2000ms;
    }
};

TEST_F(RelayUnderAbuseOnABudget, AFlooderGetsItsBudgetAndThenANotice) {
    const qint64 before = watcher->total;
    QElapsedTimer t;
    t.start();
    Flood(1500);
    // The burst and 1.5 s at the budget's rate, give or take a message and a's pings.
    EXPECT_LT(watcher->total - before, 16 * 1024 + 16 * t.elapsed() + 8 * 1024);
    EXPECT_FALSE(flooder->Closed());
    Flood(8000);
    EXPECT_TRUE(flooder->Closed());
    EXPECT_TRUE(flooder->Got("1008Too many messages.")) << flooder->messages.back();
    EXPECT_TRUE(std::find(logged.begin(), logged.end(), "slot 3 sent too much and was dropped") !=
                logged.end());
    EXPECT_TRUE(ChatGetsThrough(4000));
    EXPECT_TRUE(a.client.Connected() && b.client.Connected());
}

// A room with real traffic: a busy player sends chat as fast as a large budget allows (256 KiB/s,
// which every other player here takes with ease) and reads all it gets, a player pings every
// 100 ms, and a watcher times the pings.
class RelayWithTraffic : public RelayLoopback {
protected:
    void SetUp() override {
        options.sendBytesPerSecond = 256 * 1024;
        options.sendBurstBytes = 64 * 1024;
        options.floodTimeout = 60s;
        options.highWaterBytes = 64 * 1024;
        options.maxUnsentBytes = 16 * 1024 * 1024;
        options.maxUnnamedPerAddress = 4;  // all four name themselves at once
    }
    void Open() {
        Start(10);
        for (auto* p : {&pinger, &busy, &watcher, &lagger}) {
            *p = std::make_unique<RawPeer>(server->Port());
            (*p)->ignored = "1006Busy";
        }
        pinger->Say("1001A|");
        busy->Say("1001Busy|");
        watcher->Say("1001Watcher|");
        lagger->Say("1001Lagger|");
        ASSERT_TRUE(PumpUntil([&] {
            return pinger->Got("1004") && busy->Got("1004") && watcher->Got("1004") && lagger->Got("1004");
        }));
    }
    // Runs the room for the given time; returns how late the latest ping was at the watcher, at
    // most (a ping not there yet counts as late as it is).
    qint64 Run(qint64 milliseconds) {
        std::string burst;
        for (int i = 0; i < 2000; ++i) burst += "1006x|";
        std::vector<qint64> sentAt;
        qint64 latest = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < milliseconds) {
            if (!busy->Closed() && busy->socket.bytesToWrite() < 64 * 1024)
                busy->Say(burst);
            if (t.elapsed() / 100 >= static_cast<qint64>(sentAt.size())) {
                pinger->Say("1006ping " + std::to_string(++pings) + "|");
                sentAt.push_back(t.elapsed());
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            for (size_t i = 0; i < sentAt.size(); ++i) {
                const int n = pings - static_cast<int>(sentAt.size()) + 1 + static_cast<int>(i);
                if (!watcher->Got("1006A: ping " + std::to_string(n)))
                    latest = std::max(latest, t.elapsed() - sentAt[i]);
            }
        }
        return latest;
    }

    int pings = 0;
    std::unique_ptr<RawPeer> pinger, busy, watcher, lagger;
};

TEST_F(RelayWithTraffic, AReceiverThatNeverReadsDoesNotStopTheRoom) {
    options.stallTimeout = 60s;  // it is not dropped while this runs
    Open();
    lagger->StopReading();
    EXPECT_LT(Run(4000), 1500);
    EXPECT_GT(busy->total, 512 * 1024) << "the room carried little traffic";
    EXPECT_FALSE(pinger->Closed() || watcher->Closed() || busy->Closed());
}

TEST_F(RelayWithTraffic, AReceiverThatTakesLessThanTheRoomSendsIsDropped) {
    options.stallTimeout = 1500ms;
    Open();
    // Bytes keep moving, but far fewer than the room sends it.
    lagger->Trickle(250, 8 * 1024);
    QElapsedTimer t;
    t.start();
    qint64 latest = 0;
    while (!lagger->Closed() && t.elapsed() < 15000) latest = std::max(latest, Run(500));
    EXPECT_LT(latest, 1500);
    EXPECT_TRUE(std::find(logged.begin(), logged.end(), "slot 4 fell behind and was dropped") != logged.end())
        << ::testing::PrintToString(logged);
    EXPECT_FALSE(pinger->Closed() || watcher->Closed() || busy->Closed());
}

QHostAddress Host(int n) {
    return QHostAddress(QString("127.0.0.%1").arg(n));
}

// A connection that names itself and waits for the answer.
std::unique_ptr<RawPeer> Join(uint16_t port, const std::string& name, const QHostAddress& from = Host(1)) {
    auto p = std::make_unique<RawPeer>(port, from);
    p->Say("1001" + name + "|");
    if (!PumpUntil([&] { return p->Got("1004"); }))
        ADD_FAILURE() << name << " was not accepted: " << p->received;
    return p;
}

// Pumps events for the given time.
void Pump(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

// Chat lines of 100 letters and more each, as many as `bytes` make for every receiver when sent
// by `name`.
std::string ChatWorth(const std::string& name, int64_t bytes) {
    const std::string line = "1006" + std::string(100, 'x') + "|";
    const auto made = static_cast<int64_t>(line.size() + name.size() + 2);
    std::string out;
    for (int64_t sent = 0; sent < bytes; sent += made) out += line;
    return out;
}

// The sending budget's cases, which take some seconds each.
using RelayBudget = RelayLoopback;

// One address joins, sends a long run of chat and leaves, over and over: every connection of it
// draws on one budget, so what reaches the room is that budget, not a fresh burst a connection.
TEST_F(RelayBudget, ReconnectingDoesNotRefillTheBudget) {
    auto watcher = Join(server->Port(), "Watcher");
    watcher->ignored = "1006";
    qint64 fromAttacker = 0;
    watcher->onMessage = [&](const std::string& m) {
        if (m.rfind("1006Attacker", 0) == 0)
            fromAttacker += static_cast<qint64>(m.size()) + 1;
    };
    const std::string chat = ChatWorth("Attacker", 60 * 1000);
    std::unique_ptr<RawPeer> attacker;
    QElapsedTimer t, sinceJoin;
    t.start();
    int connections = 0;
    while (t.elapsed() < 3000) {
        if (!attacker || attacker->Closed() || sinceJoin.elapsed() > 100) {
            if (attacker)
                attacker->socket.abort();
            attacker = std::make_unique<RawPeer>(server->Port(), Host(2));
            attacker->ignored = "1006";
            attacker->Say("1001Attacker|" + chat);
            sinceJoin.start();
            ++connections;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    attacker.reset();
    const qint64 seconds = (t.elapsed() + 999) / 1000;
    Pump(500);
    EXPECT_LT(fromAttacker, options.sendBurstBytes + options.sendBytesPerSecond * seconds + 8 * 1024)
        << connections << " connections";
    EXPECT_FALSE(watcher->Closed());
}

// The line a leave makes is paid for by the one who leaves: connecting, naming and leaving over
// and over fills the room's chat no faster than the budget allows.
TEST_F(RelayBudget, LeaveLinesArePaidForByWhoLeaves) {
    options.sendBytesPerSecond = 500;
    options.sendBurstBytes = 500;
    Start(4);
    auto watcher = Join(server->Port(), "Watcher");
    std::unique_ptr<RawPeer> attacker;
    QElapsedTimer t, sinceJoin;
    t.start();
    while (t.elapsed() < 2000) {
        if (!attacker || attacker->Got("1004") || sinceJoin.elapsed() > 100) {
            if (attacker)
                attacker->socket.abort();
            attacker = std::make_unique<RawPeer>(server->Port(), Host(2));
            attacker->Say("1001Attacker|");
            sinceJoin.start();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    attacker.reset();
    Pump(300);
    const auto leaves = std::count(watcher->messages.begin(), watcher->messages.end(), "1006Attacker left.");
    // A leave line and a name cost 33 bytes: the burst and two seconds pay for some 45.
    EXPECT_GT(leaves, 5);
    EXPECT_LT(leaves, 60);
}

// Addresses that each hold a named player and keep every other slot filled with connections that
// never give a name, opening another the moment one closes, do not keep a player from elsewhere
// out.
TEST_F(RelayLoopback, ANewcomerGetsInPastConnectionsThatGiveNoName) {
    struct Siege {
        int maxClients, attackers;
    } sieges[] = {{8, 2}, {10, 3}};
    for (const Siege& siege : sieges) {
        SCOPED_TRACE(std::to_string(siege.attackers) + " addresses, " + std::to_string(siege.maxClients) +
                     " slots");
        Start(siege.maxClients);
        Station a("A"), b("B");
        for (Station* s : {&a, &b}) {
            Connect(*s);
            ASSERT_TRUE(s->client.Connected());
        }
        std::vector<std::unique_ptr<RawPeer>> named;
        std::vector<std::vector<std::unique_ptr<RawPeer>>> silent(static_cast<size_t>(siege.attackers));
        for (int i = 0; i < siege.attackers; ++i)
            named.push_back(Join(server->Port(), "Siege" + std::to_string(i), Host(2 + i)));
        const auto keepUp = [&] {
            for (int i = 0; i < siege.attackers; ++i) {
                auto& mine = silent[static_cast<size_t>(i)];
                mine.erase(
                    std::remove_if(mine.begin(), mine.end(), [](const auto& p) { return p->Closed(); }),
                    mine.end());
                while (mine.size() < 3)
                    mine.push_back(std::make_unique<RawPeer>(server->Port(), Host(2 + i)));
            }
        };
        ASSERT_TRUE(PumpUntil([&] {
            keepUp();
            return server->ClientCount() == siege.maxClients;
        }));
        Pump(300);
        RawPeer newcomer(server->Port(), Host(9));
        newcomer.Say("1001Newcomer|");
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(PumpUntil(
            [&] {
                keepUp();
                return newcomer.Got("1004") || newcomer.Closed();
            },
            5000))
            << "no answer";
        EXPECT_TRUE(newcomer.Got("1004")) << newcomer.received << " after " << t.elapsed() << " ms";
        EXPECT_TRUE(a.client.Connected() && b.client.Connected());
        for (const auto& p : named) EXPECT_FALSE(p->Closed());
    }
}

// A connection that has only just come is not pushed out while it names itself; one that has had
// its time is.
TEST_F(RelayLoopback, AConnectionWithoutANameGivesWayOnlyOnceItHasHadItsTime) {
    Start(2);
    auto first = Join(server->Port(), "First");
    RawPeer slow(server->Port(), Host(3));
    ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == 2; }));
    RawPeer early(server->Port(), Host(2));
    early.Say("1001Early|");
    ASSERT_TRUE(PumpUntil([&] { return early.Closed(); }));
    EXPECT_EQ(early.received, "1008Server full.|");
    EXPECT_FALSE(slow.Closed());
    Pump(1200);
    RawPeer late(server->Port(), Host(2));
    late.Say("1001Late|");
    ASSERT_TRUE(PumpUntil([&] { return late.Got("1004"); })) << late.received;
    EXPECT_EQ(late.received, "10022|1004|");
    ASSERT_TRUE(PumpUntil([&] { return slow.Closed(); }));
    EXPECT_EQ(slow.received, "10022|1008Server full.|");
    EXPECT_FALSE(first->Closed());
}

// A sender that goes on sending past its budget is held back and, once that has lasted the flood
// time, dropped with a notice, whatever it sends: bytes that make no message cost as much as any.
TEST_F(RelayBudget, ASenderThatStaysOverItsBudgetIsDropped) {
    options.sendBytesPerSecond = 128 * 1024;
    options.sendBurstBytes = 16 * 1024;
    options.floodTimeout = 1500ms;
    struct Case {
        std::string what, unit;
    } cases[] = {
        {"bytes without an end", std::string(64 * 1024, 'x')},
        {"messages too long to take",
         [] {
             std::string s;
             for (int i = 0; i < 12; ++i) s += "1006" + std::string(5000, 'x') + "|";
             return s;
         }()},
        {"short chat lines",
         [] {
             std::string s;
             for (int i = 0; i < 10000; ++i) s += "1006x|";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(4);
        auto watcher = Join(server->Port(), "Watcher");
        watcher->ignored = "1006Sender";
        auto sender = Join(server->Port(), "Sender", Host(2));
        sender->ignored = "1006";
        QElapsedTimer t;
        t.start();
        while (!sender->Closed() && t.elapsed() < 6000) {
            if (sender->socket.bytesToWrite() < 256 * 1024)
                sender->Say(c.unit);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        EXPECT_TRUE(sender->Closed())
            << "still connected after " << t.elapsed() << " ms" << ::testing::PrintToString(logged);
        EXPECT_TRUE(sender->Got("1008Too many messages."));
        EXPECT_FALSE(watcher->Closed());
    }
}

// Game events go on only in the battle's form, 44 decimal digits; anything else under their kind
// is dropped, so no sender can fill the players' event queues with events that do nothing.
TEST_F(RelayLoopback, OnlyGameEventsOfTheBattlesFormAreRelayed) {
    auto watcher = Join(server->Port(), "Watcher");
    auto sender = Join(server->Port(), "Sender");
    const std::string good =
        "0004001201230456000000000000000000000000"
        "0099";
    const std::string bad[] = {
        "",
        "0004",
        good.substr(0, 43),
        good + "0",
        good.substr(0, 40) + " 099",
        good.substr(0, 40) + "-099",
        good.substr(0, 43) + "x",
        "+004" + good.substr(4),
        good.substr(0, 20) + std::string("\xa3\xb0", 2) + good.substr(22),  // a full-width digit
    };
    for (const std::string& body : bad) sender->Say("1009" + body + "|");
    sender->Say("1009" + good + "|1006done|");
    ASSERT_TRUE(PumpUntil([&] { return watcher->Got("1006Sender: done"); }));
    std::vector<std::string> events;
    std::copy_if(watcher->messages.begin(), watcher->messages.end(), std::back_inserter(events),
                 [](const std::string& m) { return m.rfind("1009", 0) == 0; });
    EXPECT_EQ(events, std::vector<std::string>{"1009" + good});
}

// Chat reaches the others without control characters, so no line can hold a line end, a cursor
// movement or a terminal's command; everything else, blanks too, is passed on as it was.
TEST_F(RelayLoopback, ChatIsRelayedWithoutControlCharacters) {
    auto watcher = Join(server->Port(), "Watcher");
    auto sender = Join(server->Port(), "Sender");
    struct Case {
        std::string sent, relayed;
    } cases[] = {
        {std::string("nul\0here", 8), "nulhere"},
        {"\x1b[2Jcleared", "[2Jcleared"},
        {"one\r\ntwo", "onetwo"},
        {"tab\there\x7f", "tabhere"},
        {"                        Watcher left.", "                        Watcher left."},
        {"\xc4\xe3\xba\xc3 a/b", "\xc4\xe3\xba\xc3 a/b"},  // GBK
        {"\x81\nx", "?x"},  // a first byte of a character with a line end for second
    };
    for (const Case& c : cases) sender->Say("1006" + c.sent + "|");
    sender->Say("1006done|");
    ASSERT_TRUE(PumpUntil([&] { return watcher->Got("1006Sender: done"); }));
    std::vector<std::string> relayed, expected;
    std::copy_if(watcher->messages.begin(), watcher->messages.end(), std::back_inserter(relayed),
                 [](const std::string& m) { return m.rfind("1006Sender: ", 0) == 0; });
    for (const Case& c : cases) expected.push_back("1006Sender: " + c.relayed);
    expected.push_back("1006Sender: done");
    EXPECT_EQ(relayed, expected);
}

// Six players send at the limit of their budgets (a burst, then the budget's rate) beside a
// player whose link takes 128 KiB/s: with the budgets as they are set, all that fits the link,
// and chat reaches that player within a second.
TEST_F(RelayBudget, SendersAtTheirLimitFitAModestLink) {
    Start(10);
    std::vector<std::unique_ptr<RawPeer>> flooders;
    std::vector<int64_t> sent;
    for (int i = 0; i < 6; ++i) {
        flooders.push_back(Join(server->Port(), "Flood" + std::to_string(i), Host(2 + i)));
        flooders.back()->ignored = "1006";
        sent.push_back(0);
    }
    auto pinger = Join(server->Port(), "Pinger");
    pinger->ignored = "1006";
    auto reader = Join(server->Port(), "Reader");
    reader->ignored = "1006";
    // A budget grows while its connection is there: a second after joining, each sender has its burst.
    Pump(1000);
    std::map<int, qint64> sentAt, late;
    QElapsedTimer t;
    reader->onMessage = [&](const std::string& m) {
        if (m.rfind("1006Pinger: ping ", 0) == 0) {
            const int n = std::stoi(m.substr(17));
            late[n] = t.elapsed() - sentAt[n];
        }
    };
    reader->ReadAtRate(128 * 1024);
    t.start();
    int pings = 0;
    while (t.elapsed() < 6000) {
        for (size_t i = 0; i < flooders.size(); ++i) {
            // A line makes 113 bytes for each receiver; keep just under the budget.
            const int64_t due =
                options.sendBurstBytes + options.sendBytesPerSecond * 95 * t.elapsed() / 100000;
            if (sent[i] + 113 <= due) {
                const std::string lines = ChatWorth("Flood0", due - sent[i]);
                flooders[i]->Say(lines);
                sent[i] += static_cast<int64_t>(lines.size() / 105 * 113);
            }
        }
        if (t.elapsed() >= pings * 100) {
            pinger->Say("1006ping " + std::to_string(pings) + "|");
            sentAt[pings++] = t.elapsed();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    for (auto& f : flooders) {
        EXPECT_FALSE(f->Closed()) << "a sender within its budget was dropped";
        f->socket.abort();
    }
    PumpUntil([&] { return late.size() == sentAt.size() || reader->Closed(); }, 10000);
    EXPECT_FALSE(reader->Closed());
    qint64 latest = 0;
    for (const auto& [n, at] : sentAt) latest = std::max(latest, late.count(n) ? late[n] : t.elapsed() - at);
    EXPECT_LT(latest, 1500) << late.size() << " of " << sentAt.size() << " pings arrived";
}

// What waits for a player who does not read is stored as the bytes it is, so the limit of what
// may wait bounds the memory it takes: a queue of one-letter chat lines takes little more.
TEST_F(RelayLoopback, WhatWaitsForAPlayerTakesTheMemoryItsLimitAllows) {
    options.sendBytesPerSecond = 4 * 1024 * 1024;
    options.sendBurstBytes = 64 * 1024;
    options.stallTimeout = 60s;
    Start(8);
    auto lagger = Join(server->Port(), "Lagger");
    lagger->StopReading();
    auto sender = Join(server->Port(), "S", Host(2));
    sender->ignored = "1006";
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "1006x|";
    const auto dropped = [&] {
        return std::find(logged.begin(), logged.end(), "slot 1 fell behind and was dropped") != logged.end();
    };
    const size_t before = HeapInUse();
    size_t most = before;
    QElapsedTimer t;
    t.start();
    while (!dropped() && t.elapsed() < 20000) {
        if (sender->socket.bytesToWrite() < 16 * 1024)
            sender->Say(lines);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        most = std::max(most, HeapInUse());
    }
    ASSERT_TRUE(dropped()) << "the player who does not read was never dropped";
    EXPECT_FALSE(sender->Closed());
    EXPECT_LT(most - before, static_cast<size_t>(options.maxUnsentBytes) * 3 / 2)
        << "what waited for one player took " << most - before << " bytes";
}

// One refusal for a reason is logged as it happens; those that follow are counted and logged as
// one line a period, so a wave of them cannot fill the log.
TEST_F(RelayLoopback, RepeatedRefusalsAreSummedUp) {
    options.refusalSummaryPeriod = 1500ms;
    Start(1);
    auto player = Join(server->Port(), "Player");
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<RawPeer>> peers;
        for (int i = 0; i < 20; ++i) peers.push_back(std::make_unique<RawPeer>(server->Port()));
        ASSERT_TRUE(PumpUntil([&] {
            return std::all_of(peers.begin(), peers.end(), [](const auto& p) { return p->Closed(); });
        }));
    }
    const auto refusals = [&] {
        std::vector<std::string> lines;
        std::copy_if(logged.begin(), logged.end(), std::back_inserter(lines),
                     [](const std::string& l) { return l.rfind("refused", 0) == 0; });
        return lines;
    };
    EXPECT_EQ(refusals(), std::vector<std::string>{"refused a connection: server full"});
    ASSERT_TRUE(PumpUntil([&] { return refusals().size() == 2; }, 4000));
    EXPECT_EQ(refusals()[1], "refused 99 more connections in 1 s: server full");
}

// Workers that join from one address after another, each sending chat worth the budget's burst
// at once, get no more through than one connection's rate: a connection from an address the
// relay has nothing saved for starts with an empty budget, so a new address brings no new burst.
TEST_F(RelayBudget, ChangingAddressBringsNoFreshBurst) {
    auto watcher = Join(server->Port(), "Watcher");
    watcher->ignored = "1006";
    qint64 fromWorkers = 0;
    watcher->onMessage = [&](const std::string& m) {
        if (m.rfind("1006W", 0) == 0)
            fromWorkers += static_cast<qint64>(m.size()) + 1;
    };
    const std::string chat = ChatWorth("W100", options.sendBurstBytes);
    std::unique_ptr<RawPeer> worker;
    QElapsedTimer t, sinceJoin;
    t.start();
    int connections = 0;
    while (t.elapsed() < 3000) {
        if (!worker || worker->Closed() || sinceJoin.elapsed() > 100) {
            if (worker)
                worker->socket.abort();
            ++connections;
            worker = std::make_unique<RawPeer>(server->Port(), Host(30 + connections % 100));
            worker->ignored = "1006";
            worker->Say("1001W" + std::to_string(100 + connections) + "|" + chat);
            sinceJoin.start();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    worker.reset();
    const qint64 seconds = (t.elapsed() + 999) / 1000;
    Pump(500);
    EXPECT_LT(fromWorkers, options.sendBytesPerSecond * seconds + 8 * 1024) << connections << " connections";
    EXPECT_FALSE(watcher->Closed());
}

// Players behind one address (a home, a school) who join together each have a budget of their
// own: two of them get chat worth most of a second's budget each through in about a second.
TEST_F(RelayBudget, PlayersBehindOneAddressEachHaveTheirOwnBudget) {
    auto watcher = Join(server->Port(), "Watcher");
    auto first = Join(server->Port(), "First", Host(5));
    auto second = Join(server->Port(), "Second", Host(5));
    for (auto* p : {&first, &second}) (*p)->ignored = "1006";
    const int64_t worth = options.sendBytesPerSecond * 9 / 10;
    QElapsedTimer t;
    t.start();
    first->Say(ChatWorth("First", worth) + "1006done|");
    second->Say(ChatWorth("Second", worth) + "1006done|");
    ASSERT_TRUE(
        PumpUntil([&] { return watcher->Got("1006First: done") && watcher->Got("1006Second: done"); }, 5000));
    EXPECT_LT(t.elapsed(), 1500);
}

// Twenty addresses keep the free slots taken by connections that never give a name: one silent
// connection an address, replaced before it has had the give-way time and opened again 100 ms
// after the last try when refused; or twenty an address that send a name a byte every 500 ms,
// each opened again at that pace once it ends. A newcomer from a further address still gets in
// within the name time-out and 2 s, at nine tries in ten at the least.
using RelayRecycling = RelayLoopback;

TEST_F(RelayRecycling, ConnectionsWithoutANameFromManyAddressesDoNotKeepNewcomersOut) {
    options.handshakeTimeout = 2000ms;
    options.giveWayAfter = 500ms;
    struct Shape {
        const char* what;
        size_t perAddress;
        bool trickle;
        qint64 paceMs;  // the least time from opening a connection to opening the next once it ends
    } shapes[] = {
        {"a silent connection an address, replaced within the give-way time", 1, false, 100},
        {"twenty connections an address, each sending a name a byte every 500 ms", 20, true, 500},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        Start(8);
        Station a("A"), b("B");
        for (Station* s : {&a, &b}) {
            Connect(*s);
            ASSERT_TRUE(s->client.Connected());
        }
        struct Attacker {
            std::unique_ptr<RawPeer> peer;
            QElapsedTimer age;
            std::string name;
            size_t sent = 0;
        };
        std::vector<Attacker> attackers(20 * shape.perAddress);
        const auto keepUp = [&] {
            for (size_t i = 0; i < attackers.size(); ++i) {
                Attacker& x = attackers[i];
                const bool replace = !shape.trickle && x.peer && !x.peer->Closed() &&
                                     x.age.elapsed() > options.giveWayAfter.count() * 8 / 10;
                if (!x.peer || replace || (x.peer->Closed() && x.age.elapsed() >= shape.paceMs)) {
                    x.peer = std::make_unique<RawPeer>(server->Port(), Host(10 + static_cast<int>(i % 20)));
                    x.age.start();
                    x.name = "1001T" + std::to_string(i) + "|";
                    x.sent = 0;
                }
                if (shape.trickle && x.sent < x.name.size() &&
                    x.age.elapsed() >= static_cast<qint64>(x.sent) * 500)
                    x.peer->Say(x.name.substr(x.sent++, 1));
            }
        };
        // Once the attack is under way (its first connections have ended), each try is one
        // connection from a further address.
        const auto pump = [&](int milliseconds, const std::function<bool()>& done) {
            return PumpUntil(
                [&] {
                    keepUp();
                    return done();
                },
                milliseconds);
        };
        pump(2500, [] { return false; });
        int in = 0;
        for (int n = 0; n < 10; ++n) {
            RawPeer newcomer(server->Port(), Host(100 + n));
            newcomer.Say("1001Newcomer" + std::to_string(n) + "|");
            pump(static_cast<int>(options.handshakeTimeout.count()) + 2000,
                 [&] { return newcomer.Got("1004") || newcomer.Closed(); });
            in += newcomer.Got("1004") ? 1 : 0;
            pump(200, [] { return false; });
        }
        EXPECT_GE(in, 9);
        EXPECT_TRUE(a.client.Connected() && b.client.Connected());
    }
}

// Each drop is logged in one line, whatever ends the connection.
TEST_F(RelayLoopback, EachDropIsLoggedOnce) {
    options.handshakeTimeout = 300ms;
    options.sendBytesPerSecond = 4 * 1024 * 1024;
    options.sendBurstBytes = 1024 * 1024;
    options.maxUnsentBytes = 16 * 1024;
    struct Case {
        const char* what;
        std::function<void(std::vector<std::unique_ptr<RawPeer>>&)> run;
        std::string line;
    } cases[] = {
        {"a name refused",
         [&](auto& peers) {
             peers.push_back(std::make_unique<RawPeer>(server->Port()));
             peers.back()->Say("1001 |");
         },
         "slot 1: refused an empty name"},
        {"no name in time", [&](auto& peers) { peers.push_back(std::make_unique<RawPeer>(server->Port())); },
         "slot 1 gave no name in time"},
        {"a leave",
         [&](auto& peers) {
             peers.push_back(Join(server->Port(), "Leaver"));
             peers.back()->Say("1005Cya|");
         },
         "slot 1 left"},
        {"a player that does not read",
         [&](auto& peers) {
             peers.push_back(Join(server->Port(), "Deaf"));
             peers.back()->StopReading();
             peers.push_back(Join(server->Port(), "Talker"));
             peers.back()->ignored = "1006";
             peers.back()->Say(ChatWorth("Talker", 256 * 1024));
         },
         "slot 1 fell behind and was dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(8);
        std::vector<std::unique_ptr<RawPeer>> peers;
        c.run(peers);
        ASSERT_TRUE(PumpUntil([&] {
            return std::find(logged.begin(), logged.end(), c.line) != logged.end();
        })) << ::testing::PrintToString(logged);
        Pump(100);
        std::vector<std::string> slot1;
        std::copy_if(logged.begin(), logged.end(), std::back_inserter(slot1), [](const std::string& l) {
            return l.rfind("slot 1", 0) == 0 && l.rfind("slot 1 is ", 0) != 0;
        });
        EXPECT_EQ(slot1, std::vector<std::string>{c.line});
        logged.clear();
    }
}

// The relay program, started on a free port with its standard output on a pipe that is full and
// that nobody reads.
struct RelayProgramWithFullOutput {
    RelayProgramWithFullOutput() {
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out.WriteEnd(), STDOUT_FILENO);
        std::string program = WORDTANK_RELAY_PROGRAM, maxClients = "--max-clients", three = "3",
                    portText = std::to_string(port);
        char* argv[] = {program.data(), maxClients.data(), three.data(), portText.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RelayProgramWithFullOutput() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // A named connection, once the relay answers.
    std::unique_ptr<RawPeer> Join(const std::string& name) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            auto p = std::make_unique<RawPeer>(port);
            p->Say("1001" + name + "|");
            if (PumpUntil([&] { return p->Got("1004") || p->Closed(); }, 1000) && p->Got("1004"))
                return p;
            Pump(100);
        }
        return nullptr;
    }

    quint16 port = 0;
    platform_testing::FullPipe out;
    pid_t pid = -1;
};

// A log nobody reads does not stop the relay: players come and go, connections are refused, and
// chat still reaches everyone.
TEST(RelayProgram, AFullStandardOutputHoldsNothingUp) {
    RelayProgramWithFullOutput relay;
    auto a = relay.Join("A");
    ASSERT_TRUE(a) << "the relay never answered";
    auto b = relay.Join("B");
    ASSERT_TRUE(b);
    for (int i = 0; i < 50; ++i) {
        auto p = relay.Join("Passer");
        ASSERT_TRUE(p);
        p->socket.abort();
    }
    auto c = relay.Join("C");
    ASSERT_TRUE(c);
    for (int i = 0; i < 50; ++i) {
        RawPeer refused(relay.port);
        ASSERT_TRUE(PumpUntil([&] { return refused.Closed(); }));
        EXPECT_EQ(refused.received, "1008Server full.|");
    }
    for (int i = 0; i < 20; ++i) {
        a->Say("1006from a " + std::to_string(i) + "|");
        b->Say("1006from b " + std::to_string(i) + "|");
    }
    EXPECT_TRUE(PumpUntil([&] { return a->Got("1006B: from b 19") && b->Got("1006A: from a 19"); }));
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(a->Got("1006B: from b " + std::to_string(i)));
        EXPECT_TRUE(b->Got("1006A: from a " + std::to_string(i)));
    }
}

TEST(RelayGiveUp, ClosedPortGivesUpAfterTheTimeOut) {
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Station s("A");
    s.client.options.connectTimeout = 300ms;
    QElapsedTimer t;
    t.start();
    s.client.ConnectToServer("127.0.0.1", port);
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(s.client.Connected());
    EXPECT_EQ(s.Lines(),
              (std::vector<std::string>{"Connecting to 127.0.0.1...", "Cannot connect: Connection refused"}));
}

}  // namespace
