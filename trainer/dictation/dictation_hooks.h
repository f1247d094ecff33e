#pragma once
// What the dictation needs of the main window and the character code, as replaceable hooks so
// the dictation does not depend on the main window. The main window installs them at start-up;
// tests install recorders. An empty hook does nothing.
#include <functional>
#include <string>

namespace dictation {

struct DictationHooks {
    // Switches the main window's reading timer off (the dictation opens).
    std::function<void()> StopReadingTimer;
    // Shows the main window again (the dictation ends).
    std::function<void()> ShowMainWindow;
    // Plays a named animation of the current character ("read" while dictating).
    std::function<void(std::string& name)> PlayAgentAnimation;
};

DictationHooks& Hooks();

}  // namespace dictation
