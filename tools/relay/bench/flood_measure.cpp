// relay_flood_measure RELAY [SCENARIO...]
// Measures a relay server binary (RELAY, started here on a free port of 127.0.0.1) under the
// attacks it must withstand, and prints the figures. Scenarios (all by default):
//   refusals   20,000 connections refused as "Server full.": the relay's memory before, right
//              after and 2 s after
//   reader     a flooder that reads its echoes while an honest player reads at 256 KiB/s: how late
//              each chat line reaches that player
//   slow       a flooder and a player that reads 64 KiB every 2 s (and one that never reads), each
//              connecting again when dropped: how late chat lines reach an honest player
//   flood      a flooder that reads its echoes: how late chat lines reach an honest player
//   unnamed    silent connections from 127.0.0.2, opened again as soon as they end: how long a
//              player on 127.0.0.3 waits to get in
//   reconnect  one address that joins, sends 60 KB of chat (or one line) and leaves, over and over
//              for 15 s, beside two honest players chatting and sending game events every 100 ms
//              and a player reading 1 MiB/s: what reaches each honest player from it, and whether
//              the reader stays
//   siege      two addresses (three with 10 slots) each holding a named player and keeping three
//              connections without a name open: how long a player from another address waits
//   overlong   a sender pushing bytes without any "|" as fast as it can: when it is dropped, and
//              the relay's share of a core meanwhile
//   events     a sender of empty game events ("1009|") at 30 KB/s: how many game events a second
//              reach another player, and how many of them are ill-formed
//   link       six senders at their budget (--flood-rate, --flood-burst: the relay's budget, by
//              default 12 KiB/s and 12 KiB) beside a player reading 128 KiB/s: how late chat
//              reaches that player
//   stdout     the relay's standard output on a pipe nobody reads while connections are refused
//              without end: how many of 400 chat lines reach the players
//   memory     ten players that never read, sending one-letter chat lines (connecting again when
//              dropped), for 15 s: the relay's memory before, at most and after
//   churn      20,000 connect, name and leave cycles (every other one ended by a reset) from 200
//              addresses: the relay's memory before and after
//   rotate     six workers joining from one address after another (each unseen for seconds, then 20
//              in turn), each sending chat worth a burst and leaving, for 15 s, beside two players
//              reading 128 KiB/s: what reaches each of them from the workers, and whether they stay
//   recycle    twenty addresses keep connections without a name coming (a silent one each,
//              replaced within a second; or twenty each sending a name a byte every 2 s, opened
//              again as soon as it ends): at how many of twenty tries, each one connection from a
//              further address, a newcomer gets in within the name time-out and 2 s
//   first      a player from an unseen address, and a second one behind it, name themselves and
//              send a chat line: how long until each is accepted and the line comes back
//   room       ten players each sending 144 game events a second and a chat line a second: how
//              late the game events reach the players
// Chat lines go out every 50 ms for 10 s; latencies are given as p50, p99 and the most.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

QElapsedTimer gClock;
// The sending budget the senders of the link scenario keep to.
qint64 gFloodRate = 12 * 1024;
qint64 gFloodBurst = 12 * 1024;

QHostAddress Host(int n) {
    return QHostAddress(QString("127.0.0.%1").arg(n));
}

// A game event as the battle sends it.
const std::string kGameEvent = "1009" + std::string(44, '0') + "|";

// The resident memory of a process, in KiB.
long RssKiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ')[0].toLong();
    return -1;
}

// The processor time a process has used, in seconds.
double CpuSeconds(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's name (which may hold blanks) in brackets.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong()) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Pump(
    int milliseconds, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds && !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

class Relay {
public:
    Relay(const QString& binary, QStringList args) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        args << QString::number(port);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(binary, args);
        process.waitForStarted();
        Pump(5000, [&] {
            out += process.readAllStandardOutput();
            return out.contains("listening");
        });
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this] { process.readAllStandardOutput(); });
    }
    ~Relay() {
        process.kill();
        process.waitForFinished();
    }
    long RssKiB() const { return ::RssKiB(process.processId()); }
    double CpuSeconds() const { return ::CpuSeconds(process.processId()); }
    QProcess process;
    QByteArray out;
    quint16 port = 0;
};

// A connection that names itself and hands every whole message it reads to onMessage. It reads
// all that comes, or once paced, a given number of bytes at a time.
struct Peer {
    Peer(quint16 port, const std::string& name, const QHostAddress& from = QHostAddress::LocalHost) {
        if (from != QHostAddress::LocalHost)
            socket.bind(from);
        socket.setReadBufferSize(16 * 1024);
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!name.empty())
            Say("1001" + name + "|");
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            if (!paced)
                Take(socket.bytesAvailable());
        });
    }
    void Pace(int milliseconds, qint64 bytesEach) {
        paced = true;
        timer.setInterval(milliseconds);
        QObject::connect(&timer, &QTimer::timeout, [this, bytesEach] { Take(bytesEach); });
        timer.start();
    }
    // Reads what a link of the given speed carries, however late the timer runs.
    void PaceAt(qint64 bytesPerSecond) {
        paced = true;
        pacedSince.start();
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, bytesPerSecond] {
            const qint64 due = bytesPerSecond * pacedSince.elapsed() / 1000 - total;
            if (due > 0)
                Take(due);
        });
        timer.start();
    }
    // Never reads, and keeps little on its way.
    void Deaf() {
        paced = true;
        socket.setReadBufferSize(1024);
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    }
    void Take(qint64 most) {
        const QByteArray data = socket.read(most);
        total += data.size();
        partial += data.toStdString();
        size_t start = 0;
        for (size_t bar; (bar = partial.find('|', start)) != std::string::npos; start = bar + 1)
            if (onMessage)
                onMessage(partial.substr(start, bar - start));
        partial.erase(0, start);
    }
    void Say(const std::string& wire) { socket.write(wire.data(), static_cast<qint64>(wire.size())); }
    bool Closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
    // Closed, or closed by the relay though this side has not read that far.
    bool Gone() const {
        if (Closed())
            return true;
        pollfd p{static_cast<int>(socket.socketDescriptor()), POLLRDHUP, 0};
        return p.fd >= 0 && ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

    QTcpSocket socket;
    QTimer timer;
    QElapsedTimer pacedSince;
    qint64 total = 0;  // bytes read
    std::string partial;
    bool paced = false;
    std::function<void(const std::string&)> onMessage;
};

struct Latencies {
    std::map<int, qint64> sentAt;
    std::vector<qint64> late;
    int lost = 0;
    void Print(const char* what) {
        lost = static_cast<int>(sentAt.size() - late.size());
        std::sort(late.begin(), late.end());
        auto at = [&](double q) {
            return late.empty() ? -1 : late[std::min(late.size() - 1, static_cast<size_t>(q * late.size()))];
        };
        std::printf("  %s: %zu lines, p50 %lld ms, p99 %lld ms, most %lld ms, %d never arrived\n", what,
                    late.size(), static_cast<long long>(at(0.5)), static_cast<long long>(at(0.99)),
                    static_cast<long long>(late.empty() ? -1 : late.back()), lost);
    }
};

const std::string kFlooderName(32, 'F');

std::unique_ptr<Peer> Flooder(quint16 port) {
    auto f = std::make_unique<Peer>(port, kFlooderName);
    return f;
}

// Chat lines from a sender every 50 ms for `milliseconds`, timed at the observer, while `tick`
// runs every turn of the loop.
void TimeChat(Peer& sender, Peer& observer, Latencies& l, int milliseconds,
              const std::function<void()>& tick) {
    observer.onMessage = [&](const std::string& m) {
        if (m.rfind("1006Honest: ping ", 0) == 0) {
            const int n = std::stoi(m.substr(17));
            l.late.push_back(gClock.elapsed() - l.sentAt[n]);
        }
    };
    QElapsedTimer t;
    t.start();
    int n = 0;
    while (t.elapsed() < milliseconds) {
        if (t.elapsed() >= n * 50) {
            sender.Say("1006ping " + std::to_string(n) + "|");
            l.sentAt[n++] = gClock.elapsed();
        }
        tick();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    Pump(3000, [&] { return l.late.size() == l.sentAt.size(); });
    observer.onMessage = nullptr;
}

void Flood(Peer& flooder) {
    static const std::string burst = [] {
        std::string b;
        for (int i = 0; i < 4000; ++i) b += "1006x|";
        return b;
    }();
    if (!flooder.Closed() && flooder.socket.bytesToWrite() < 256 * 1024)
        flooder.Say(burst);
}

// Drops the connections that have ended; returns how many there were.
int DropClosed(std::vector<std::unique_ptr<Peer>>& peers) {
    const auto gone = std::remove_if(peers.begin(), peers.end(), [](const auto& p) { return p->Closed(); });
    const int count = static_cast<int>(peers.end() - gone);
    peers.erase(gone, peers.end());
    return count;
}

struct Cycled {
    int done = 0;                             // connections that ended
    long most = 0;                            // the relay's most memory seen, in KiB
    std::vector<std::unique_ptr<Peer>> open;  // those still open when time ran out
};

// Runs `total` connections through the relay, `atOnce` of them open together, the n-th (from 0)
// made by make(n), until all have ended or `limitMs` has passed. The relay's memory is sampled
// whenever the count of those ended stands at a whole thousand; `most` is the most seen before.
Cycled CycleConnections(const Relay& relay, int total, size_t atOnce, qint64 limitMs, long most,
                        const std::function<std::unique_ptr<Peer>(int)>& make) {
    Cycled cycled;
    cycled.most = most;
    int started = 0;
    QElapsedTimer t;
    t.start();
    while (cycled.done < total && t.elapsed() < limitMs) {
        while (cycled.open.size() < atOnce && started < total) cycled.open.push_back(make(started++));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        cycled.done += DropClosed(cycled.open);
        if (cycled.done % 1000 == 0)
            cycled.most = std::max(cycled.most, relay.RssKiB());
    }
    return cycled;
}

void Refusals(const QString& binary) {
    Relay relay(binary, {"--max-clients", "1"});
    Peer player(relay.port, "Player");
    Pump(500);
    const long before = relay.RssKiB();
    const Cycled cycled =
        CycleConnections(relay, 20000, 100, std::numeric_limits<qint64>::max(), before, [&relay](int) {
            auto p = std::make_unique<Peer>(relay.port, "");
            Peer* raw = p.get();
            raw->onMessage = [raw](const std::string&) { raw->socket.close(); };
            return p;
        });
    const long most = cycled.most;
    const long after = relay.RssKiB();
    Pump(2000);
    const long later = relay.RssKiB();
    std::printf(
        "  refusals: RSS %ld KiB before, %ld KiB right after 20000 (most %ld), %ld KiB 2 s later (%+ld)\n",
        before, after, std::max(most, after), later, later - before);
}

void Reader(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    Peer sender(relay.port, "Honest");
    Peer reader(relay.port, "Reader");
    reader.Pace(10, 256 * 1024 / 100);
    auto flooder = Flooder(relay.port);
    Pump(500);
    Latencies l;
    TimeChat(sender, reader, l, 10000, [&] { Flood(*flooder); });
    l.Print("reader at 256 KiB/s during a flood");
}

// A player that reads `chunk` bytes every `every` ms (never when 0) and connects again once
// dropped.
struct Lagger {
    Lagger(quint16 port, qint64 chunk, int every) : port(port), chunk(chunk), every(every) { Connect(); }
    void Connect() {
        peer = std::make_unique<Peer>(port, "Lagger" + std::to_string(++count));
        if (chunk > 0)
            peer->Pace(every, chunk);
        else
            peer->Pace(1000000, 0);
        peer->socket.setReadBufferSize(chunk > 0 ? chunk : 1024);
    }
    void Tick() {
        if (peer->Closed())
            Connect();
    }
    quint16 port;
    qint64 chunk;
    int every;
    int count = 0;
    std::unique_ptr<Peer> peer;
};

void Slow(const QString& binary) {
    for (const auto& [chunk, what] :
         {std::pair<qint64, const char*>{64 * 1024, "honest beside a reader of 64 KiB every 2 s"},
          std::pair<qint64, const char*>{0, "honest beside a player that never reads"}}) {
        Relay relay(binary, {"--max-clients", "10"});
        Peer sender(relay.port, "Honest");
        Peer observer(relay.port, "Observer");
        auto flooder = Flooder(relay.port);
        Lagger lagger(relay.port, chunk, 2000);
        Pump(500);
        Latencies l;
        TimeChat(sender, observer, l, 10000, [&] {
            Flood(*flooder);
            lagger.Tick();
        });
        l.Print(what);
        std::printf("    (the slow player connected %d times)\n", lagger.count);
    }
}

void FloodOnly(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    Peer sender(relay.port, "Honest");
    Peer observer(relay.port, "Observer");
    Pump(500);
    Latencies quiet;
    TimeChat(sender, observer, quiet, 3000, [] {});
    quiet.Print("honest, no flood");
    auto flooder = Flooder(relay.port);
    Pump(200);
    Latencies l;
    TimeChat(sender, observer, l, 10000, [&] { Flood(*flooder); });
    l.Print("honest during a flood by a flooder that reads");
    std::printf("    (the flooder was %s)\n", flooder->Closed() ? "dropped" : "still connected");
}

// Connections without a name from `from`, `count` of them open at all times: those that end are
// opened again.
void KeepSilent(std::vector<std::unique_ptr<Peer>>& silent, size_t count, quint16 port,
                const QHostAddress& from) {
    DropClosed(silent);
    while (silent.size() < count) silent.push_back(std::make_unique<Peer>(port, "", from));
}

struct Entry {
    bool in = false;  // the player got in
    qint64 ms = 0;    // from the first try to getting in, or to giving up
    int tries = 0;
};

// How long a player from `from` waits to get in while keepUp holds the relay's slots: keepUp runs
// alone for a second and then all the while. A player named "Player" connects, waits up to 2 s
// for the relay's answer (or for the connection to end) and, if not let in, pauses pauseMs and
// tries again, for 30 s at the most.
Entry TimeEntryUnderSiege(quint16 port, const QHostAddress& from, int pauseMs,
                          const std::function<void()>& keepUp) {
    const auto pumpUntil = [&keepUp](int milliseconds, const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < milliseconds) {
            keepUp();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
    };
    pumpUntil(1000, [] { return false; });
    Entry entry;
    QElapsedTimer waiting;
    waiting.start();
    while (!entry.in && waiting.elapsed() < 30000) {
        ++entry.tries;
        Peer player(port, "Player", from);
        bool answered = false;
        player.onMessage = [&](const std::string& m) {
            entry.in = entry.in || m == "1004";
            answered = answered || m == "1004" || m.rfind("1008", 0) == 0 || m == "1003";
        };
        pumpUntil(2000, [&] { return answered || player.Closed(); });
        pumpUntil(pauseMs, [&] { return entry.in; });
    }
    entry.ms = waiting.elapsed();
    return entry;
}

void Unnamed(const QString& binary) {
    Relay relay(binary, {"--max-clients", "8"});
    const QHostAddress attackerHost = Host(2), playerHost = Host(3);
    std::vector<std::unique_ptr<Peer>> silent;
    const Entry entry = TimeEntryUnderSiege(relay.port, playerHost, 100,
                                            [&] { KeepSilent(silent, 12, relay.port, attackerHost); });
    if (entry.in)
        std::printf("  unnamed: the player got in after %lld ms (%d tries)\n",
                    static_cast<long long>(entry.ms), entry.tries);
    else
        std::printf("  unnamed: the player was still kept out after 30 s (%d tries)\n", entry.tries);
}

// Chat lines of 100 letters, as many as make `bytes` for each receiver when sent by a name of
// `nameLength` characters.
std::string ChatWorth(size_t nameLength, qint64 bytes) {
    const std::string line = "1006" + std::string(100, 'x') + "|";
    const auto made = static_cast<qint64>(line.size() + nameLength + 2);
    std::string out;
    for (qint64 sent = 0; sent < bytes; sent += made) out += line;
    return out;
}

void Reconnect(const QString& binary) {
    for (const bool oneLine : {false, true}) {
        Relay relay(binary, {"--max-clients", "10"});
        Peer honest(relay.port, "Honest"), observer(relay.port, "Observer");
        Peer reader(relay.port, "Reader");
        reader.PaceAt(1024 * 1024);
        qint64 got[2] = {0, 0};
        int leaves[2] = {0, 0};
        // The attacker's names are "A" and a number.
        const auto count = [&](int i) {
            return [&, i](const std::string& m) {
                if (m.size() > 5 && m.compare(0, 5, "1006A") == 0 &&
                    std::isdigit(static_cast<unsigned char>(m[5]))) {
                    got[i] += static_cast<qint64>(m.size()) + 1;
                    if (m.size() > 6 && m.compare(m.size() - 6, 6, " left.") == 0)
                        ++leaves[i];
                }
            };
        };
        honest.onMessage = count(0);
        observer.onMessage = count(1);
        Pump(500);
        const std::string chat = oneLine ? "1006" + std::string(100, 'x') + "|" : ChatWorth(6, 60 * 1000);
        std::unique_ptr<Peer> attacker;
        bool accepted = false, said = false;
        QElapsedTimer sinceConnect;
        int connections = 0;
        qint64 readerDroppedAt = -1;
        QElapsedTimer t;
        t.start();
        int turn = 0;
        while (t.elapsed() < 15000) {
            // Join, wait to be accepted, send and leave; then again.
            if (!attacker) {
                attacker = std::make_unique<Peer>(relay.port, "A" + std::to_string(++connections), Host(2));
                accepted = said = false;
                attacker->onMessage = [&accepted](const std::string& m) {
                    accepted = accepted || m == "1004";
                };
                sinceConnect.start();
            } else if (accepted && !said) {
                attacker->Say(chat + "1005Cya|");
                said = true;
            } else if (attacker->Closed() || (said && attacker->socket.bytesToWrite() == 0) ||
                       (!accepted && sinceConnect.elapsed() > 2000)) {
                attacker->socket.disconnectFromHost();  // what is on its way still goes
                attacker.reset();
            }
            if (t.elapsed() >= turn * 100) {
                ++turn;
                honest.Say("1006ping|" + kGameEvent);
                observer.Say(kGameEvent);
            }
            if (reader.Closed() && readerDroppedAt < 0)
                readerDroppedAt = t.elapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        std::printf(
            "  reconnect, %s a connection: %d connections in 15 s; from them the honest players got %.2f MB "
            "and %.2f MB (%d and %d \"left.\" lines); the 1 MiB/s reader %s\n",
            oneLine ? "one line" : "60 KB", connections, static_cast<double>(got[0]) / 1e6,
            static_cast<double>(got[1]) / 1e6, leaves[0], leaves[1],
            readerDroppedAt < 0 ? "stayed"
                                : ("was dropped after " + std::to_string(readerDroppedAt) + " ms").c_str());
        std::fflush(stdout);
    }
}

void Siege(const QString& binary) {
    for (const auto& [places, attackers] : {std::pair<int, int>{8, 2}, std::pair<int, int>{10, 3}}) {
        Relay relay(binary, {"--max-clients", QString::number(places)});
        Peer honest(relay.port, "Honest"), observer(relay.port, "Observer");
        std::vector<std::unique_ptr<Peer>> named;
        std::vector<std::vector<std::unique_ptr<Peer>>> silent(static_cast<size_t>(attackers));
        for (int i = 0; i < attackers; ++i)
            named.push_back(std::make_unique<Peer>(relay.port, "Siege" + std::to_string(i), Host(2 + i)));
        const Entry entry = TimeEntryUnderSiege(relay.port, Host(9), 400, [&] {
            for (int i = 0; i < attackers; ++i)
                KeepSilent(silent[static_cast<size_t>(i)], 3, relay.port, Host(2 + i));
        });
        if (entry.in)
            std::printf(
                "  siege of %d addresses, %d slots: a player from another address got in after %lld ms "
                "(%d tries)\n",
                attackers, places, static_cast<long long>(entry.ms), entry.tries);
        else
            std::printf(
                "  siege of %d addresses, %d slots: a player from another address was still kept out after "
                "30 s (%d tries)\n",
                attackers, places, entry.tries);
        std::fflush(stdout);
    }
}

void Overlong(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    Peer honest(relay.port, "Honest"), observer(relay.port, "Observer");
    Peer sender(relay.port, "Junk", Host(2));
    sender.Deaf();
    Pump(500);
    const std::string junk(64 * 1024, 'x');
    const double cpuBefore = relay.CpuSeconds();
    qint64 pushed = 0;
    QElapsedTimer t;
    t.start();
    while (!sender.Closed() && t.elapsed() < 15000) {
        if (sender.socket.bytesToWrite() < 1024 * 1024) {
            sender.Say(junk);
            pushed += static_cast<qint64>(junk.size());
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 0);
    }
    const double seconds = static_cast<double>(t.elapsed()) / 1000;
    const double cpu = (relay.CpuSeconds() - cpuBefore) / seconds;
    std::printf(
        "  overlong: the sender %s after %.1f s, having handed %.0f MB to its socket; the relay used %.0f %% "
        "of a core meanwhile\n",
        sender.Closed() ? "was dropped" : "was still connected", seconds, static_cast<double>(pushed) / 1e6,
        cpu * 100);
}

void Events(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    Peer observer(relay.port, "Observer");
    Peer sender(relay.port, "Sender", Host(2));
    int events = 0, illFormed = 0;
    observer.onMessage = [&](const std::string& m) {
        if (m.rfind("1009", 0) != 0)
            return;
        ++events;
        const std::string body = m.substr(4);
        if (body.size() != 44 ||
            !std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; }))
            ++illFormed;
    };
    Pump(500);
    std::string empties;
    for (int i = 0; i < 60; ++i) empties += "1009|";  // 300 bytes every 10 ms: 30 KB/s
    QElapsedTimer t;
    t.start();
    int turn = 0;
    while (t.elapsed() < 5000) {
        if (t.elapsed() >= turn * 10) {
            sender.Say(empties);
            if (turn % 10 == 0)
                sender.Say(kGameEvent);
            ++turn;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    Pump(1000);
    std::printf(
        "  events: 6,000 \"1009|\" a second and 10 game events a second sent; another player got %d game "
        "events a second, %d of them ill-formed\n",
        events / 5, illFormed / 5);
}

void Link(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    Peer sender(relay.port, "Honest");
    Peer reader(relay.port, "Reader");
    std::vector<std::unique_ptr<Peer>> flooders;
    for (int i = 0; i < 6; ++i)
        flooders.push_back(std::make_unique<Peer>(relay.port, "Flood" + std::to_string(i), Host(2 + i)));
    // A budget grows while its connection is there: a second after joining, each sender has its burst.
    Pump(1000);
    reader.PaceAt(128 * 1024);
    std::vector<qint64> sent(flooders.size(), 0);
    QElapsedTimer t;
    t.start();
    // A line makes 113 bytes for each receiver; the senders keep just under their budget.
    const auto keepAtTheLimit = [&] {
        const qint64 due = gFloodBurst + gFloodRate * 95 * t.elapsed() / 100000;
        for (size_t i = 0; i < flooders.size(); ++i) {
            if (sent[i] + 113 > due || flooders[i]->Closed())
                continue;
            const std::string lines = ChatWorth(6, due - sent[i]);
            flooders[i]->Say(lines);
            sent[i] += static_cast<qint64>(lines.size() / 105 * 113);
        }
    };
    Latencies l;
    TimeChat(sender, reader, l, 10000, keepAtTheLimit);
    l.Print(("reader at 128 KiB/s beside six senders at " + std::to_string(gFloodRate / 1024) + " KiB/s (" +
             std::to_string(gFloodBurst / 1024) + " KiB at once first)")
                .c_str());
    const auto senders =
        std::count_if(flooders.begin(), flooders.end(), [](const auto& f) { return f->Closed(); });
    std::printf("    (the reader was %s; %d of the six senders were dropped)\n",
                reader.Closed() ? "dropped" : "still connected", static_cast<int>(senders));
}

void Stdout(const QString& binary) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string program = binary.toStdString(), option = "--max-clients", two = "2",
                portText = std::to_string(port);
    char* argv[] = {program.data(), option.data(), two.data(), portText.data(), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The first line says it listens; nothing is read after it.
    pollfd ready{out[0], POLLIN, 0};
    ::poll(&ready, 1, 5000);
    char first[256];
    if (::read(out[0], first, sizeof first) <= 0)
        std::printf("  stdout: the relay said nothing\n");
    Peer a(port, "A"), b(port, "B");
    int got[2] = {0, 0};
    a.onMessage = [&](const std::string& m) { got[0] += m.rfind("1006B: line ", 0) == 0 ? 1 : 0; };
    b.onMessage = [&](const std::string& m) { got[1] += m.rfind("1006A: line ", 0) == 0 ? 1 : 0; };
    Pump(500);
    std::vector<std::unique_ptr<Peer>> refused;
    int refusals = 0;
    QElapsedTimer t;
    t.start();
    for (int sent = 0; sent < 200 || t.elapsed() < sent * 25 + 3000;) {
        if (sent < 200 && t.elapsed() >= sent * 25) {
            a.Say("1006line " + std::to_string(sent) + "|");
            b.Say("1006line " + std::to_string(sent) + "|");
            ++sent;
        }
        refusals += DropClosed(refused);
        while (refused.size() < 50) refused.push_back(std::make_unique<Peer>(port, ""));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    std::printf("  stdout full: %d of 400 chat lines reached the players while %d connections were refused\n",
                got[0] + got[1], refusals);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(out[0]);
    ::close(out[1]);
}

void Memory(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    Pump(500);
    const long before = relay.RssKiB();
    long most = before;
    std::vector<std::unique_ptr<Peer>> deaf(10);
    int connections = 0;
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "1006x|";
    QElapsedTimer t, sample;
    t.start();
    sample.start();
    while (t.elapsed() < 15000) {
        for (size_t i = 0; i < deaf.size(); ++i) {
            if (!deaf[i] || deaf[i]->Gone()) {
                deaf[i] = std::make_unique<Peer>(relay.port, "N" + std::to_string(++connections),
                                                 Host(2 + static_cast<int>(i)));
                deaf[i]->Deaf();
            }
            if (deaf[i]->socket.bytesToWrite() < 16 * 1024)
                deaf[i]->Say(lines);
        }
        if (sample.elapsed() >= 100) {
            sample.restart();
            most = std::max(most, relay.RssKiB());
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    deaf.clear();
    Pump(2000);
    const long after = relay.RssKiB();
    std::printf(
        "  memory: ten players that never read, sending one-letter lines (%d connections): RSS %ld KiB "
        "before, at most %ld KiB (%+ld), %ld KiB 2 s after\n",
        connections, before, most, most - before, after);
}

void Churn(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    Peer player(relay.port, "Player");
    Pump(500);
    const long before = relay.RssKiB();
    QElapsedTimer t;
    t.start();
    const Cycled cycled = CycleConnections(relay, 20000, 8, 300000, before, [&relay](int n) {
        auto p = std::make_unique<Peer>(relay.port, "C" + std::to_string(n), Host(2 + n % 200));
        Peer* raw = p.get();
        raw->onMessage = [raw, n](const std::string& m) {
            if (m != "1004")
                return;
            if (n % 2 == 0) {
                raw->Say("1005Cya|");
                raw->socket.disconnectFromHost();
            } else {
                raw->socket.abort();
            }
        };
        return p;
    });
    const double seconds = static_cast<double>(t.elapsed()) / 1000;
    const int done = cycled.done;
    const long most = cycled.most;
    const long after = relay.RssKiB();
    Pump(2000);
    std::printf(
        "  churn: %d connect, name and leave cycles in %.1f s: RSS %ld KiB before, %ld KiB after (most %ld), "
        "%ld KiB 2 s later (%+ld)\n",
        done, seconds, before, after, std::max(most, after), relay.RssKiB(), relay.RssKiB() - before);
}

// Six workers join from one address after another, each naming itself, sending chat worth the
// budget's burst and leaving once its last line has come back (or after 3 s), over and over for
// 15 s, beside a player that reads all it gets and two that read 128 KiB/s: what reaches the first
// from the workers, a second on average, and whether the other two stay. The addresses are
// 127.0.0.30 and on, `addresses` of them in turn.
void RotateAddresses(const QString& binary, int addresses) {
    Relay relay(binary, {"--max-clients", "10"});
    Peer observer(relay.port, "Observer"), first(relay.port, "Reader1"), second(relay.port, "Reader2");
    qint64 got = 0;
    observer.onMessage = [&got](const std::string& m) {
        if (m.size() > 5 && m.compare(0, 5, "1006W") == 0)
            got += static_cast<qint64>(m.size()) + 1;
    };
    Peer* readers[] = {&first, &second};
    Pump(500);
    for (Peer* r : readers) r->PaceAt(128 * 1024);
    struct Worker {
        std::unique_ptr<Peer> peer;
        std::string name;
        bool accepted = false, said = false, echoed = false;
        QElapsedTimer since;
    };
    std::vector<Worker> workers(6);
    const std::string chat = ChatWorth(6, gFloodBurst) + "1006last|";
    int connections = 0;
    qint64 droppedAt[2] = {-1, -1};
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
        for (Worker& w : workers) {
            if (!w.peer) {
                w.name = "W" + std::to_string(10000 + connections);
                w.peer = std::make_unique<Peer>(relay.port, w.name, Host(30 + connections % addresses));
                ++connections;
                w.accepted = w.said = w.echoed = false;
                w.peer->onMessage = [&w](const std::string& m) {
                    w.accepted = w.accepted || m == "1004";
                    w.echoed = w.echoed || m == "1006" + w.name + ": last";
                };
                w.since.start();
            } else if (w.accepted && !w.said) {
                w.peer->Say(chat);
                w.said = true;
                w.since.restart();
            } else if (w.peer->Closed() || (!w.accepted && w.since.elapsed() > 2000) ||
                       (w.said && (w.echoed || w.since.elapsed() > 3000))) {
                w.peer->Say("1005Cya|");
                w.peer->socket.disconnectFromHost();
                w.peer.reset();
            }
        }
        for (int i = 0; i < 2; ++i)
            if (readers[i]->Closed() && droppedAt[i] < 0)
                droppedAt[i] = t.elapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    const double seconds = static_cast<double>(t.elapsed()) / 1000;
    const auto fate = [&](int i) {
        return droppedAt[i] < 0 ? std::string("stayed")
                                : "was dropped after " + std::to_string(droppedAt[i]) + " ms";
    };
    std::printf(
        "  rotate over %d addresses: %d connections in 15 s; from them a player got %.0f KiB/s; of the 128 "
        "KiB/s "
        "readers the first %s, the second %s\n",
        addresses, connections, static_cast<double>(got) / 1024 / seconds, fate(0).c_str(), fate(1).c_str());
    std::fflush(stdout);
}

void Rotate(const QString& binary) {
    RotateAddresses(binary, 171);  // 127.0.0.30 to 127.0.0.200: each one unseen for seconds
    RotateAddresses(binary, 20);
}

// Connections the recycling attack has opened.
int gAttackConnections = 0;

// Twenty addresses (127.0.0.10 to 127.0.0.29) keep connections without a name coming, as
// attack(port) does each turn. Once the attack has run for 3 s, a newcomer tries to get in twenty
// times, each try one connection from a further address that waits up to the relay's name
// time-out and 2 s: at how many tries it gets in, and how long those take.
void RecycleNameless(const QString& binary, const char* what,
                     const std::function<std::function<void()>(quint16)>& attack) {
    Relay relay(binary, {"--max-clients", "8"});
    Peer honest(relay.port, "Honest"), observer(relay.port, "Observer");
    const std::function<void()> keepUp = attack(relay.port);
    gAttackConnections = 0;
    QElapsedTimer attacking;
    attacking.start();
    const auto pump = [&keepUp](int milliseconds, const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < milliseconds) {
            keepUp();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
    };
    pump(3000, [] { return false; });
    std::vector<qint64> times;
    for (int i = 0; i < 20; ++i) {
        Peer newcomer(relay.port, "Newcomer" + std::to_string(i), Host(100 + i));
        bool in = false, answered = false;
        newcomer.onMessage = [&](const std::string& m) {
            in = in || m == "1004";
            answered = answered || m == "1004" || m == "1003" || m.rfind("1008", 0) == 0;
        };
        QElapsedTimer t;
        t.start();
        pump(12000, [&] { return answered || newcomer.Closed(); });
        if (in)
            times.push_back(t.elapsed());
        pump(300, [] { return false; });
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "  recycle, %s (%lld connections a second): a newcomer got in at %zu of 20 tries (in after p50 %lld "
        "ms, "
        "most %lld ms)\n",
        what, static_cast<long long>(gAttackConnections * 1000LL / std::max<qint64>(attacking.elapsed(), 1)),
        times.size(), static_cast<long long>(times.empty() ? -1 : times[times.size() / 2]),
        static_cast<long long>(times.empty() ? -1 : times.back()));
    std::fflush(stdout);
}

void Recycle(const QString& binary) {
    // One silent connection from each address, replaced before it is a second old, and opened
    // again 100 ms after the last try when the relay ends it.
    RecycleNameless(binary, "a silent connection an address, replaced within a second", [](quint16 port) {
        struct Silent {
            std::unique_ptr<Peer> peer;
            QElapsedTimer age;
        };
        auto silent = std::make_shared<std::vector<Silent>>(20);
        return [silent, port] {
            for (size_t a = 0; a < silent->size(); ++a) {
                Silent& s = (*silent)[a];
                if (!s.peer || (s.peer->Closed() && s.age.elapsed() >= 100) || s.age.elapsed() > 900) {
                    s.peer = std::make_unique<Peer>(port, "", Host(10 + static_cast<int>(a)));
                    s.age.start();
                    ++gAttackConnections;
                }
            }
        };
    });
    // Twenty connections from each address that send a name a byte every 2 s, each opened again
    // as soon as it ends.
    RecycleNameless(binary, "20 connections an address sending a name a byte every 2 s", [](quint16 port) {
        struct Trickler {
            std::unique_ptr<Peer> peer;
            std::string name;
            size_t sent = 0;
            QElapsedTimer since;
        };
        auto tricklers = std::make_shared<std::vector<Trickler>>(400);
        return [tricklers, port] {
            for (size_t i = 0; i < tricklers->size(); ++i) {
                Trickler& t = (*tricklers)[i];
                if (!t.peer || t.peer->Closed()) {
                    t.peer = std::make_unique<Peer>(port, "", Host(10 + static_cast<int>(i % 20)));
                    t.name = "1001T" + std::to_string(i) + "|";
                    t.sent = 0;
                    t.since.start();
                    ++gAttackConnections;
                }
                if (t.sent < t.name.size() && t.since.elapsed() >= static_cast<qint64>(t.sent) * 2000)
                    t.peer->Say(t.name.substr(t.sent++, 1));
            }
        };
    });
}

// A player from an address the relay has not seen names itself and sends a chat line as soon as
// it is accepted; then a second player from the same address does the same while the first is in.
// Twenty times, each from a further address: how long from connecting until the name is accepted,
// and until the chat line comes back.
void FirstLine(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    Pump(500);
    std::vector<qint64> accepted[2], echoed[2];
    for (int i = 0; i < 20; ++i) {
        std::unique_ptr<Peer> players[2];
        for (int k = 0; k < 2; ++k) {
            const std::string name = (k == 0 ? "First" : "Second") + std::to_string(i);
            QElapsedTimer t;
            t.start();
            players[k] = std::make_unique<Peer>(relay.port, name, Host(50 + i));
            Peer* p = players[k].get();
            qint64 in = -1, back = -1;
            p->onMessage = [&, p, name](const std::string& m) {
                if (m == "1004" && in < 0) {
                    in = t.elapsed();
                    p->Say("1006hello|");
                } else if (m == "1006" + name + ": hello" && back < 0) {
                    back = t.elapsed();
                }
            };
            Pump(3000, [&] { return back >= 0 || p->Closed(); });
            p->onMessage = nullptr;
            accepted[k].push_back(in);
            echoed[k].push_back(back);
        }
    }
    const auto print = [](const char* what, std::vector<qint64>& v) {
        std::sort(v.begin(), v.end());
        std::printf("  first line, %s: p50 %lld ms, most %lld ms%s\n", what,
                    static_cast<long long>(v[v.size() / 2]), static_cast<long long>(v.back()),
                    v.front() < 0 ? " (some never)" : "");
    };
    print("accepted, a player alone at its address", accepted[0]);
    print("chat line back, a player alone at its address", echoed[0]);
    print("accepted, a second player behind the same address", accepted[1]);
    print("chat line back, a second player behind the same address", echoed[1]);
}

// Ten players, each sending the game events of the busiest battle measured (144 a second, as 60
// turns a second send them) and a chat line a second, and reading all that comes, for 10 s: how
// late each game event reaches every player, the sender included, and how many never do.
void Room(const QString& binary) {
    Relay relay(binary, {"--max-clients", "10"});
    constexpr int kPlayers = 10;
    std::vector<std::unique_ptr<Peer>> players;
    std::vector<std::vector<qint64>> sentAt(kPlayers);  // in microseconds
    std::vector<qint64> late;
    const auto now = [] { return gClock.nsecsElapsed() / 1000; };
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(std::make_unique<Peer>(relay.port, "P" + std::to_string(i), Host(2 + i)));
        Peer* p = players.back().get();
        QObject::connect(&p->socket, &QTcpSocket::connected,
                         [p] { p->socket.setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        // The body's first two values are the sender and the event's number.
        p->onMessage = [&](const std::string& m) {
            if (m.size() != 48 || m.compare(0, 4, "1009") != 0)
                return;
            const auto from = static_cast<size_t>(std::stoi(m.substr(8, 4)));
            const auto n = static_cast<size_t>(std::stoi(m.substr(12, 4)));
            if (from < sentAt.size() && n < sentAt[from].size())
                late.push_back(now() - sentAt[from][n]);
        };
    }
    Pump(1000);
    char body[128];
    size_t due = 0;
    QElapsedTimer t;
    t.start();
    int turn = 0;
    while (t.elapsed() < 10000) {
        if (t.elapsed() * 60 >= turn * 1000) {
            ++turn;
            for (size_t i = 0; i < players.size(); ++i) {
                std::string wire;
                while (static_cast<qint64>(sentAt[i].size()) < 144LL * turn / 60) {
                    std::snprintf(body, sizeof body, "1009%04d%04zu%04zu%032d|", 2, i, sentAt[i].size(), 0);
                    wire += body;
                    sentAt[i].push_back(now());
                    due += players.size();
                }
                if (turn % 60 == static_cast<int>(i))
                    wire += "1006a chat line in the battle|";
                if (!wire.empty())
                    players[i]->Say(wire);
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    Pump(2000, [&] { return late.size() >= due; });
    int dropped = 0;
    for (const auto& p : players) dropped += p->Closed() ? 1 : 0;
    std::sort(late.begin(), late.end());
    const auto ms = [&](double q) {
        return late.empty() ? -1.0
                            : static_cast<double>(
                                  late[std::min(late.size() - 1, static_cast<size_t>(q * late.size()))]) /
                                  1000;
    };
    std::printf(
        "  room of ten players at 144 game events a second each: %zu of %zu deliveries, p50 %.2f ms, p99 "
        "%.2f ms, "
        "most %.2f ms; %d players dropped\n",
        late.size(), due, ms(0.5), ms(0.99), late.empty() ? -1.0 : static_cast<double>(late.back()) / 1000,
        dropped);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gClock.start();
    QStringList args = QCoreApplication::arguments();
    // --flood-rate N and --flood-burst N: the budget the link scenario's senders keep to.
    for (const auto& [option, value] :
         {std::pair<QString, qint64*>{"--flood-rate", &gFloodRate}, {"--flood-burst", &gFloodBurst}}) {
        const qsizetype at = args.indexOf(option);
        if (at > 0 && at + 1 < args.size()) {
            *value = args[at + 1].toLongLong();
            args.remove(at, 2);
        }
    }
    const std::map<QString, std::function<void(const QString&)>> run = {
        {"refusals", Refusals}, {"reader", Reader},       {"slow", Slow},       {"flood", FloodOnly},
        {"unnamed", Unnamed},   {"reconnect", Reconnect}, {"siege", Siege},     {"overlong", Overlong},
        {"events", Events},     {"link", Link},           {"stdout", Stdout},   {"memory", Memory},
        {"churn", Churn},       {"rotate", Rotate},       {"recycle", Recycle}, {"first", FirstLine},
        {"room", Room}};
    if (args.size() < 2) {
        std::fprintf(
            stderr,
            "usage: relay_flood_measure RELAY [--flood-rate N] [--flood-burst N] [SCENARIO...]\n"
            "scenarios: refusals reader slow flood unnamed reconnect siege overlong events link stdout "
            "memory churn rotate recycle first room\n");
        return 2;
    }
    QStringList scenarios = args.mid(2);
    if (scenarios.isEmpty())
        scenarios = {"refusals", "reader",   "slow",    "flood", "unnamed", "reconnect",
                     "siege",    "overlong", "events",  "link",  "stdout",  "memory",
                     "churn",    "rotate",   "recycle", "first", "room"};
    for (const QString& s : scenarios) {
        if (!run.count(s)) {
            std::fprintf(stderr, "no scenario %s\n", qPrintable(s));
            return 2;
        }
    }
    // A relay that goes away under a scenario ends writes with an error, not this program.
    std::signal(SIGPIPE, SIG_IGN);
    for (const QString& s : scenarios) {
        run.at(s)(args[1]);
        std::fflush(stdout);
    }
    return 0;
}
