// wordtank_relay [--listen ADDRESS] [--max-clients N] [PORT]
// The relay server of network battles. Listens on PORT (default 4000) at ADDRESS (default
// 127.0.0.1, this machine only; give 0.0.0.0 to let other machines in) and runs until stopped.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "game/world/state/player_tables.h"
#include "tools/relay/relay_server.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("wordtank_relay");
    QCommandLineParser parser;
    parser.setApplicationDescription("Relay server of the battle's network games.");
    parser.addHelpOption();
    parser.addPositionalArgument("port", "TCP port to listen on (default 4000).");
    QCommandLineOption listen("listen", "Address to listen on (default 127.0.0.1).", "address", "127.0.0.1");
    QCommandLineOption maxClients("max-clients", "Most players at once, 1 to 10 (default 8).", "n", "8");
    parser.addOption(listen);
    parser.addOption(maxClients);
    parser.process(app);

    relay::RelayOptions options;
    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty()) {
        bool ok = false;
        const uint port = args[0].toUInt(&ok);
        if (!ok || port > 65535) {
            std::fprintf(stderr, "not a port: %s\n", qPrintable(args[0]));
            return 2;
        }
        options.port = static_cast<uint16_t>(port);
    }
    if (!options.address.setAddress(parser.value(listen))) {
        std::fprintf(stderr, "not an address: %s\n", qPrintable(parser.value(listen)));
        return 2;
    }
    bool ok = false;
    options.maxClients = parser.value(maxClients).toInt(&ok);
    // The battle has player slots 1 to 10 and refuses any other.
    if (!ok || options.maxClients < 1 || options.maxClients > world::kPlayerSlots) {
        std::fprintf(stderr, "--max-clients takes 1 to %d\n", world::kPlayerSlots);
        return 2;
    }

    relay::RelayServer server(options);
    server.log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    if (!server.Listen()) {
        std::fprintf(stderr, "cannot listen on %s:%u: %s\n", qPrintable(options.address.toString()),
                     options.port, qPrintable(server.ErrorString()));
        return 1;
    }
    std::printf("relay listening on %s:%u\n", qPrintable(options.address.toString()), server.Port());
    std::fflush(stdout);
    return QCoreApplication::exec();
}
