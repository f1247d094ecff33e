#pragma once
// A full screen (a card, a menu, the lobby) that is drawn on the back buffer once and then only
// flipped, while nothing it is drawn from changes.
#include <array>
#include <cstdint>
#include <optional>

#include "game/shell/menus/ui_context.h"

namespace shell {

// What every screen is drawn over and from, besides what it shows: the back buffer as the last
// drawing left it, the display's phase and the graphics libraries the pictures come from. Each
// is told apart by its version, which moves on at every write.
class DrawingSources {
public:
    static DrawingSources Of(const UiContext& ui);
    bool operator==(const DrawingSources&) const = default;

private:
    const surface::Surface* back_ = nullptr;
    uint64_t backVersion_ = 0;
    DisplayPhase phase_ = DisplayPhase::NotSet;
    std::array<uint64_t, kMaxLibraries + 1> libraries_{};
};

// Remembers what a screen was last drawn from: the sources and what it shows (its texts, its
// controls). While all of them stay the same, the back buffer still holds the screen pixel for
// pixel, and drawing it again would change nothing. The interface's other inputs (the picture
// tables, the interface pictures, the version text) stay the same while a screen is up.
template <class Shown>
class DrawnScreen {
public:
    bool Holds(const UiContext& ui, const Shown& shown) const {
        return shown_ && *shown_ == shown && sources_ == DrawingSources::Of(ui);
    }
    // Called right after the screen was drawn from shown.
    void Remember(const UiContext& ui, const Shown& shown) {
        sources_ = DrawingSources::Of(ui);
        shown_ = shown;
    }

private:
    DrawingSources sources_;
    std::optional<Shown> shown_;
};

}  // namespace shell
