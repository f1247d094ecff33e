#pragma once
// The application object and the process root of a benchmark, made on first use as the
// application's main() makes them: the QApplication, then the mixer and the speech session. Sound
// goes to SDL's dummy driver (a real mixer that plays in silence) unless the environment names one.
#include "platform/process/process_root.h"

namespace bench {

enum class Screen {
    kAsTheEnvironmentSays,  // a display, or whatever QT_QPA_PLATFORM names
    kOffscreen,             // QT_QPA_PLATFORM=offscreen, whatever the environment says
};

// Makes them on the first call, with `name` as the program's name; returns the root.
process::ProcessRoot& EnsureApplication(const char* name, Screen screen);

// How long the first call took to make the application object and the process root, in
// milliseconds; 0 before it.
double ApplicationMs();

}  // namespace bench
