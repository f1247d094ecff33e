// The network client against the real relay server, over 127.0.0.1 only.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <algorithm>
#include <memory>

#include "game/shell/network/net_client.h"
#include "platform/socket/qt_client_socket.h"
#include "tools/relay/relay_server.h"

namespace {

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

class RelayLoopback : public ::testing::Test {
protected:
    void SetUp() override { Start(8); }
    void Start(int maxClients) {
        relay::RelayOptions o;
        o.port = 0;
        o.maxClients = maxClients;
        server = std::make_unique<relay::RelayServer>(o);
        ASSERT_TRUE(server->Listen());
    }
    void Connect(Station& s) { s.client.ConnectToServer("127.0.0.1", server->Port()); }

    std::unique_ptr<relay::RelayServer> server;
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
    EXPECT_EQ(s.Lines(), std::vector<std::string>{"Connecting to 127.0.0.1..."});
}

}  // namespace
