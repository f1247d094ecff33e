// wordtank_relay [--listen ADDRESS] [--max-clients N] [--max-unnamed N] [PORT]
// The relay server of network battles. Listens on PORT (default 4000) at ADDRESS (default
// 127.0.0.1, this machine only; give 0.0.0.0 to let other machines in) and runs until stopped.
// --help prints the options and exits; a wrong option prints the usage and ends with status 2.
// The log goes to standard output without ever holding up the relay: what cannot be written in
// time is dropped and counted.
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "game/world/state/player_tables.h"
#include "tools/relay/log_writer.h"
#include "tools/relay/relay_server.h"

namespace {

constexpr char kUsage[] =
    "Usage: wordtank_relay [options] [PORT]\n"
    "Relay server of the battle's network games. Runs until stopped.\n"
    "\n"
    "Arguments:\n"
    "  PORT                TCP port to listen on (default 4000)\n"
    "\n"
    "Options:\n"
    "  --listen ADDRESS    address to listen on (default 127.0.0.1, this machine only;\n"
    "                      0.0.0.0: every address)\n"
    "  --max-clients N     most players at once, 1 to 10 (default 8)\n"
    "  --max-unnamed N     most connections from one address that have not yet given a\n"
    "                      name, from 1 (default 3)\n"
    "  -h, --help          print this and exit\n";

// What was wrong, then the usage, on stderr; the status of a wrong command line.
int Wrong(const QString& error) {
    std::fprintf(stderr, "%s\n\n%s", qPrintable(error), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("wordtank_relay");
    relay::RelayOptions options;
    QCommandLineParser parser;
    // The usage above describes these.
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption listen("listen", "", "address", options.address.toString());
    const QCommandLineOption maxClients("max-clients", "", "n", QString::number(options.maxClients));
    const QCommandLineOption maxUnnamed("max-unnamed", "", "n",
                                        QString::number(options.maxUnnamedPerAddress));
    parser.addOptions({help, listen, maxClients, maxUnnamed});
    if (!parser.parse(QCoreApplication::arguments()))
        return Wrong(parser.errorText());
    if (parser.isSet(help)) {
        std::printf("%s", kUsage);
        return 0;
    }

    const QStringList args = parser.positionalArguments();
    if (args.size() > 1)
        return Wrong("more than one port: " + args.join(' '));
    if (!args.isEmpty()) {
        bool ok = false;
        const uint port = args[0].toUInt(&ok);
        if (!ok || port > 65535)
            return Wrong("not a port: " + args[0]);
        options.port = static_cast<uint16_t>(port);
    }
    if (!options.address.setAddress(parser.value(listen)))
        return Wrong("not an address: " + parser.value(listen));
    bool ok = false;
    options.maxClients = parser.value(maxClients).toInt(&ok);
    // The battle has player slots 1 to 10 and refuses any other.
    if (!ok || options.maxClients < 1 || options.maxClients > world::kPlayerSlots)
        return Wrong(QString("--max-clients takes 1 to %1").arg(world::kPlayerSlots));
    options.maxUnnamedPerAddress = parser.value(maxUnnamed).toInt(&ok);
    if (!ok || options.maxUnnamedPerAddress < 1)
        return Wrong("--max-unnamed takes a whole number from 1");

    // A log reader that has gone away makes writes fail instead of ending the relay.
    std::signal(SIGPIPE, SIG_IGN);
    relay::LogWriter out(STDOUT_FILENO);
    relay::RelayServer server(options);
    server.log = [&out](const std::string& line) { out.Write(line); };
    if (!server.Listen()) {
        std::fprintf(stderr, "cannot listen on %s:%u: %s\n", qPrintable(options.address.toString()),
                     options.port, qPrintable(server.ErrorString()));
        return 1;
    }
    out.Write("relay listening on " + options.address.toString().toStdString() + ":" +
              std::to_string(server.Port()));
    return QCoreApplication::exec();
}
