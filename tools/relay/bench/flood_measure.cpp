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
// Chat lines go out every 50 ms for 10 s; latencies are given as p50, p99 and the most.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QElapsedTimer gClock;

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
    long RssKiB() const {
        QFile status(QString("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ')[0].toLong();
        return -1;
    }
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
    void Take(qint64 most) {
        const QByteArray data = socket.read(most);
        partial += data.toStdString();
        size_t start = 0;
        for (size_t bar; (bar = partial.find('|', start)) != std::string::npos; start = bar + 1)
            if (onMessage)
                onMessage(partial.substr(start, bar - start));
        partial.erase(0, start);
    }
    void Say(const std::string& wire) { socket.write(wire.data(), static_cast<qint64>(wire.size())); }
    bool Closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;
    QTimer timer;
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

void Refusals(const QString& binary) {
    Relay relay(binary, {"--max-clients", "1"});
    Peer player(relay.port, "Player");
    Pump(500);
    const long before = relay.RssKiB();
    long most = before;
    int done = 0;
    std::vector<std::unique_ptr<Peer>> open;
    while (done < 20000) {
        while (open.size() < 100 && done + static_cast<int>(open.size()) < 20000) {
            auto p = std::make_unique<Peer>(relay.port, "");
            Peer* raw = p.get();
            raw->onMessage = [raw](const std::string&) { raw->socket.close(); };
            open.push_back(std::move(p));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const auto gone = std::remove_if(open.begin(), open.end(), [](const auto& p) { return p->Closed(); });
        done += static_cast<int>(open.end() - gone);
        open.erase(gone, open.end());
        if (done % 1000 == 0)
            most = std::max(most, relay.RssKiB());
    }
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

void Unnamed(const QString& binary) {
    Relay relay(binary, {"--max-clients", "8"});
    const QHostAddress attackerHost("127.0.0.2"), playerHost("127.0.0.3");
    std::vector<std::unique_ptr<Peer>> silent;
    auto refill = [&] {
        silent.erase(std::remove_if(silent.begin(), silent.end(), [](const auto& p) { return p->Closed(); }),
                     silent.end());
        while (silent.size() < 12) silent.push_back(std::make_unique<Peer>(relay.port, "", attackerHost));
    };
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000) {
        refill();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    QElapsedTimer waiting;
    waiting.start();
    int tries = 0;
    bool in = false;
    while (!in && waiting.elapsed() < 30000) {
        ++tries;
        Peer player(relay.port, "Player", playerHost);
        bool answered = false;
        player.onMessage = [&](const std::string& m) {
            if (m == "1004")
                in = true;
            if (m == "1004" || m.rfind("1008", 0) == 0 || m == "1003")
                answered = true;
        };
        QElapsedTimer each;
        each.start();
        while (!answered && !player.Closed() && each.elapsed() < 2000) {
            refill();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        if (!in) {
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 100) {
                refill();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            }
        }
    }
    if (in)
        std::printf("  unnamed: the player got in after %lld ms (%d tries)\n",
                    static_cast<long long>(waiting.elapsed()), tries);
    else
        std::printf("  unnamed: the player was still kept out after 30 s (%d tries)\n", tries);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gClock.start();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: relay_flood_measure RELAY [refusals|reader|slow|flood|unnamed...]\n");
        return 2;
    }
    QStringList scenarios = args.mid(2);
    if (scenarios.isEmpty())
        scenarios = {"refusals", "reader", "slow", "flood", "unnamed"};
    const std::map<QString, std::function<void(const QString&)>> run = {{"refusals", Refusals},
                                                                        {"reader", Reader},
                                                                        {"slow", Slow},
                                                                        {"flood", FloodOnly},
                                                                        {"unnamed", Unnamed}};
    for (const QString& s : scenarios) {
        if (!run.count(s)) {
            std::fprintf(stderr, "no scenario %s\n", qPrintable(s));
            return 2;
        }
        run.at(s)(args[1]);
        std::fflush(stdout);
    }
    return 0;
}
