#include "game/shell/menus/drawn_screen.h"

namespace shell {

// Takes a snapshot of the back buffer's address and version, the display phase and the versions of
// every library surface, so that two equal snapshots mean nothing a screen draws from was written
// in between.
DrawingSources DrawingSources::Of(const UiContext& ui) {
    const DisplayState& d = *ui.display;
    DrawingSources s;
    s.back_ = &d.BackBuffer;
    s.backVersion_ = d.BackBuffer.version();
    s.phase_ = d.Phase;
    for (size_t i = 0; i < s.libraries_.size(); ++i) s.libraries_[i] = d.LibrarySurfaces[i].version();
    return s;
}

}  // namespace shell
