#pragma once
// The battle's display: the mode the trainer chose, the back buffer every screen draw goes to,
// the three off-screen layers (terrain, world, panel), one surface per graphics library, and
// the presenter that shows the back buffer full screen.
#include <array>
#include <cstdint>

#include "platform/display/presenter.h"
#include "platform/messages/messages.h"
#include "platform/surface/surface.h"

namespace launch {
struct DisplayMode;
}

namespace shell {

enum class DisplayPhase {
    NotSet,    // only the mode values exist; nothing may draw
    Active,    // after InitDirectDraw and after RestoreDisplay
    Released,  // between ReleaseDisplay and RestoreDisplay (window minimised)
    ShutDown,  // after ShutdownGraphics
};

inline constexpr int kPanelHeight = 40;
inline constexpr int kMaxLibraries = 100;

struct DisplayState {
    int16_t ScreenWidth = 800;
    int16_t ScreenHeight = 600;
    int16_t HalfScreenWidth = 400;
    int16_t HalfScreenHeight = 300;
    int16_t ColorDepth = 16;

    surface::Surface BackBuffer;
    surface::Surface TerrainSurface;
    surface::Surface WorldSurface;
    surface::Surface PanelSurface;
    // Entries 1 to 100, one per graphics library; entry 0 is never used.
    std::array<surface::Surface, kMaxLibraries + 1> LibrarySurfaces;
    // (0, 0, view width, view height): the layers' source rectangle and the sprite bounds.
    surface::Rect LayerRect;
    // The surface the pixel primitives draw on (set by the GetDC calls of the drawing module).
    surface::Surface* CurrentDC = nullptr;
    // Set after the display was restored: the next frame redraws the panel and terrain layers.
    bool PanelRedrawRequested = false;

    bool UsesSystemMemoryForBackBuffer = false;
    DisplayPhase Phase = DisplayPhase::NotSet;
    display::Presenter* Presenter = nullptr;
};

// Takes the mode stored by SetDisplayResolution.
void TakeDisplayMode(DisplayState& d, const launch::DisplayMode& mode);
// The current mode's values (CurrentDisplayMode()).
void TakeCurrentDisplayMode(DisplayState& d);

// Opens the presenter full screen for the mode and makes the back buffer and the layers (the
// view is the screen less the 40-pixel panel at the bottom). When the display cannot be set
// up, shows a message saying so through messages and returns false; the caller then ends the
// battle.
bool InitDirectDraw(DisplayState& d, display::Presenter& presenter, bool usesSystemMemoryForBackBuffer,
                    messages::MessageService& messages);

// Minimises the game window and gives the desktop back; the surfaces stay.
void ReleaseDisplay(DisplayState& d);
// Shows the game window full screen again and clears the layers (their contents count as
// lost): the caller must request a redraw of panel and terrain.
void RestoreDisplay(DisplayState& d);
// Frees the library surfaces and the layers, gives the display back and closes the window.
void ShutdownGraphics(DisplayState& d);

// Shows the back buffer (one frame) and waits for the display.
void FlipScreen(DisplayState& d);

}  // namespace shell
