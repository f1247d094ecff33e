#pragma once
// What the battle's caller chooses besides the program folder and the trainer's hand-over: the
// command line, the display and event pump to use, the message service and random sequence, the end
// of the process, the settings folder and the clock. The defaults are the real ones; tests and tools
// give their own.
#include <functional>
#include <string>
#include <vector>

#include "game/shell/input/event_pump.h"
#include "platform/basic/vb.h"
#include "platform/display/presenter.h"
#include "platform/messages/messages.h"

namespace shell {

struct BattleOptions {
    // The command line after the program's own name ("-game <name>" picks a game package).
    std::vector<std::string> arguments;
    // Where the frames go; the full-screen game window when null.
    display::Presenter* presenter = nullptr;
    // The event pump; Qt's event delivery when null.
    EventPump* pump = nullptr;
    // The message boxes and beep; the process's message service when null.
    messages::MessageService* messages = nullptr;
    // The random sequence every draw of the battle takes, and that razevezo.Ini's seed re-seeds; the
    // process's, which the trainer draws from too, when null.
    vb::Random* random = nullptr;
    // Ends the process with the given status; std::exit when unset. Tests pass one that throws.
    std::function<void(int)> endProcess;
    // The folder of "razevezo.Ini" and "Patch.txt" ("" is the current folder, else ends in "/").
    std::string settingsFolder;
    // The system timer (seconds since midnight) that the battle director reads: the second level's
    // waves, the word battle's start and its report. The clock's when unset; tests pass their own.
    std::function<double()> systemTimer;
};

}  // namespace shell
