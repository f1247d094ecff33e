/*
 * Makes the benchmark's QApplication and process root on the first call that finds no application
 * object, and keeps how long that took for ApplicationMs.
 */
#include "platform/testing/bench_process.h"

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <string>

namespace bench {
namespace {
double g_applicationMs = 0;
}

process::ProcessRoot& EnsureApplication(const char* name, Screen screen) {
    static std::string programName = name;
    static int argc = 1;
    // Static, as QApplication keeps argc and argv for its whole life.
    static char* argv[] = {programName.data(), nullptr};
    static process::ProcessRoot* root = nullptr;
    if (!QCoreApplication::instance()) {
        if (screen == Screen::kOffscreen)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The last argument 0 keeps an SDL_AUDIODRIVER the environment already sets.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto start = std::chrono::steady_clock::now();
        static QApplication app(argc, argv);
        static process::ProcessRoot made;
        root = &made;
        g_applicationMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    return *root;
}

double ApplicationMs() {
    return g_applicationMs;
}

}  // namespace bench
