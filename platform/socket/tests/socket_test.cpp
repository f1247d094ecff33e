/*
 * Exercises QtClientSocket against a loopback QTcpServer, driving Qt's event loop by hand through
 * PumpUntil. Recorder turns connect, close and data events into the letters C, X and D and gathers
 * the received bytes, so order and content can be checked together. The tests cover delivery only
 * from the pump, a handler that pumps, Close dropping queued events, a refused connection and
 * reconnecting.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket/qt_client_socket.h"

namespace netsock {
namespace {

// PumpUntil checks done between processEvents calls of up to 10 ms each and returns false once
// more than the given time has passed. With a done that is always false, it simply pumps for a
// fixed time.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A loopback server that accepts one client at a time.
class Peer {
public:
    Peer() {
        // Port 0 lets the system pick a free port, which port() reports.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection,
                         [this] { client = server.nextPendingConnection(); });
    }
    uint16_t port() const { return server.serverPort(); }
    void Send(const char* text) {
        // This requires a connected client. flush pushes the bytes out without waiting for the
        // event loop.
        client->write(text);
        client->flush();
    }
    QTcpServer server;
    QTcpSocket* client = nullptr;
};

struct Recorder {
    explicit Recorder(ClientSocket& s) : socket(s) {
        s.OnConnect = [this] { events += "C"; };
        s.OnClose = [this] { events += "X"; };
        // Each data event takes everything buffered, so data holds the whole stream in order
        // however it was split.
        s.OnDataArrival = [this](size_t n) {
            EXPECT_GE(n, 1u);
            events += "D";
            data += socket.GetData();
        };
    }
    ClientSocket& socket;
    std::string events;
    std::string data;
};

TEST(QtClientSocket, EventsComeOnlyFromThePumpAndInOrder) {
    Peer peer;
    QtClientSocket socket;
    Recorder rec(socket);
    socket.Connect("127.0.0.1", peer.port());
    // Connect alone must raise nothing, since events come only from the pump.
    EXPECT_EQ(rec.events, "");
    ASSERT_TRUE(PumpUntil([&] { return rec.events == "C" && peer.client; }));
    EXPECT_TRUE(socket.LowDelay()) << "small messages must not wait for Nagle's algorithm";

    EXPECT_TRUE(socket.SendData("1001Tank|"));
    ASSERT_TRUE(PumpUntil([&] { return peer.client->bytesAvailable() >= 9; }));
    EXPECT_EQ(peer.client->readAll().toStdString(), "1001Tank|");

    // Data written just before the other side closes still arrives, ahead of the close.
    peer.Send("10");
    peer.Send("06hi|");
    peer.client->disconnectFromHost();
    ASSERT_TRUE(PumpUntil([&] { return rec.events.find('X') != std::string::npos; }));
    EXPECT_EQ(rec.data, "1006hi|");
    EXPECT_EQ(rec.events.back(), 'X');
    EXPECT_EQ(rec.events.substr(0, 2), "CD");
    // Once the peer has closed, the socket is no longer connected, so sending fails.
    EXPECT_FALSE(socket.SendData("x"));
}

TEST(QtClientSocket, HandlerThatPumpsIsNotEnteredAgain) {
    Peer peer;
    QtClientSocket socket;
    int depth = 0, deepest = 0, calls = 0;
    std::string data;
    socket.OnDataArrival = [&](size_t) {
        ++depth;
        deepest = std::max(deepest, depth);
        ++calls;
        data += socket.GetData();
        // The first call sends a second piece and pumps for 300 ms inside itself. The kData posted
        // meanwhile is deferred, so the handler is never entered twice: deepest stays 1 and calls
        // ends at 2.
        if (calls == 1) {
            peer.Send("second|");
            // Pump inside the handler, as a disconnect does, until the second piece is due.
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 300) QCoreApplication::processEvents();
        }
        --depth;
    };
    socket.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(PumpUntil([&] { return peer.client != nullptr; }));
    peer.Send("first|");
    ASSERT_TRUE(PumpUntil([&] { return data == "first|second|"; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, 2);
}

TEST(QtClientSocket, CloseDropsEventsStillOnTheirWay) {
    Peer peer;
    QtClientSocket socket;
    Recorder rec(socket);
    socket.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(PumpUntil([&] { return rec.events == "C" && peer.client; }));
    peer.Send("1009abc|");
    peer.client->disconnectFromHost();
    // Let the bytes reach this side's kernel buffer without pumping the client's events.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    socket.Close();
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(rec.events, "C");
    EXPECT_FALSE(socket.SendData("x"));
}

// A port that was just free on this machine and has nobody listening on it now; 0 when none.
quint16 ClosedPort() {
    QTcpServer probe;
    // The probe server closes when it goes out of scope, leaving the port free with nobody
    // listening.
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

TEST(QtClientSocket, ClosedPortRaisesNoEvent) {
    const quint16 port = ClosedPort();
    ASSERT_NE(port, 0);
    QtClientSocket socket;
    Recorder rec(socket);
    // Recorder sets no OnError, so the refusal reaches no handler, and no C, X or D may appear.
    socket.Connect("127.0.0.1", port);
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(rec.events, "");
    EXPECT_FALSE(socket.SendData("x"));
}

// The refusal is told, through the pump, so the caller can say why it did not connect.
TEST(QtClientSocket, ClosedPortTellsWhy) {
    const quint16 port = ClosedPort();
    ASSERT_NE(port, 0);
    QtClientSocket socket;
    Recorder rec(socket);
    std::vector<std::string> errors;
    socket.OnError = [&](const std::string& why) { errors.push_back(why); };
    socket.Connect("127.0.0.1", port);
    // The refusal must not be reported from inside Connect.
    EXPECT_TRUE(errors.empty()) << "told from inside Connect";
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
    // This is QTcpSocket's errorString text for a refused connection.
    EXPECT_EQ(errors, std::vector<std::string>{"Connection refused"});
    EXPECT_EQ(rec.events, "");

    // A closed socket tells nothing more of the attempt it dropped.
    errors.clear();
    socket.Connect("127.0.0.1", port);
    // Closing right after Connect bumps the generation, so the refusal that follows is never told.
    socket.Close();
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(errors.empty());
}

TEST(QtClientSocket, ReconnectAfterClose) {
    Peer peer;
    QtClientSocket socket;
    Recorder rec(socket);
    socket.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(PumpUntil([&] { return rec.events == "C"; }));
    socket.Close();
    // Clearing client makes the next wait hold until the server accepts the new connection, not
    // see the old one.
    peer.client = nullptr;
    socket.Connect("127.0.0.1", peer.port());
    // A second C shows the socket connects again after Close, and the data that follows still
    // arrives.
    ASSERT_TRUE(PumpUntil([&] { return rec.events == "CC" && peer.client; }));
    peer.Send("ok|");
    ASSERT_TRUE(PumpUntil([&] { return rec.data == "ok|"; }));
}

}  // namespace
}  // namespace netsock
