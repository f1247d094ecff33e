#pragma once
// What the dictation needs of the main window and the character code. The trainer hands one to
// the dictation when it opens it, so the dictation does not depend on the main window.
#include <string>

namespace dictation {

class DictationHost {
public:
    virtual ~DictationHost() = default;
    // Switches the main window's reading timer off (the dictation opens).
    virtual void StopReadingTimer() = 0;
    // Shows the main window again (the dictation ends).
    virtual void ShowMainWindow() = 0;
    // Plays a named animation of the current character ("read" while dictating).
    virtual void PlayAgentAnimation(std::string& name) = 0;
};

}  // namespace dictation
