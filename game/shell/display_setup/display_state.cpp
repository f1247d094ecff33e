/*
 * Moves the battle's display through its lifecycle: taking the chosen mode's sizes, opening the
 * presenter and building the back buffer and layers, minimising and restoring the window, flipping
 * frames and shutting down. Every call works on one DisplayState, and its Phase decides which
 * calls do anything: InitDirectDraw moves NotSet to Active, ReleaseDisplay moves Active to
 * Released, RestoreDisplay moves Released back to Active, and ShutdownGraphics moves any other
 * phase to ShutDown. Calls made in the wrong phase return without effect, so callers may repeat or
 * mis-order them.
 */
#include "game/shell/display_setup/display_state.h"

#include <QCoreApplication>

#include "game/shell/launch/launch.h"
#include "platform/basic/vb.h"

namespace shell {

// Copies the mode's sizes and also keeps the half sizes, which centred drawing uses, so it need
// not divide each frame; for 800x600 the halves are 400 and 300.
void TakeDisplayMode(DisplayState& d, const launch::DisplayMode& mode) {
    d.ScreenWidth = mode.ScreenWidth;
    d.ScreenHeight = mode.ScreenHeight;
    d.HalfScreenWidth = static_cast<int16_t>(vb::Round(mode.ScreenWidth / 2.0));
    d.HalfScreenHeight = static_cast<int16_t>(vb::Round(mode.ScreenHeight / 2.0));
    d.ColorDepth = static_cast<int16_t>(mode.ColorDepth);
}

void TakeCurrentDisplayMode(DisplayState& d) {
    TakeDisplayMode(d, launch::CurrentDisplayMode());
}

namespace {

// Lets the Qt event loop handle pending events once, and only when an application object exists,
// so this also runs in tests that have none.
void PumpEventsOnce() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void ClearLayers(DisplayState& d) {
    d.TerrainSurface.Fill(0);
    d.WorldSurface.Fill(0);
    d.PanelSurface.Fill(0);
}

}  // namespace

// The view is the screen less the panel: for 640x480 the back buffer is 640x480, the terrain and
// world layers are 640x440, the panel is 640x40, and LayerRect is (0, 0, 640, 440).
bool InitDirectDraw(DisplayState& d, display::Presenter& presenter, bool usesSystemMemoryForBackBuffer,
                    messages::MessageService& messages) {
    const int w = d.ScreenWidth;
    const int h = d.ScreenHeight;
    // Bad sizes are refused before Open is called, so a height of 40 or less never reaches the
    // presenter; if the presenter gives no error text, the message names the size instead, for
    // example "0x600".
    if (w <= 0 || h <= kPanelHeight || !presenter.Open(w, h)) {
        std::string reason = presenter.error();
        if (reason.empty())
            reason = std::to_string(w) + "x" + std::to_string(h);
        messages.ShowPlain("无法打开游戏画面（" + reason + "），游戏将退出。");
        return false;
    }
    d.Presenter = &presenter;
    d.UsesSystemMemoryForBackBuffer = usesSystemMemoryForBackBuffer;
    d.BackBuffer = surface::Surface(w, h);
    const int viewHeight = h - kPanelHeight;
    d.LayerRect = surface::Rect{0, 0, w, viewHeight};
    d.TerrainSurface = surface::Surface(w, viewHeight);
    // The world layer is the back buffer's top rows, where the game view lies: what is drawn on
    // it is on the back buffer at once.
    d.WorldSurface = surface::Surface::TopRowsOf(d.BackBuffer, viewHeight);
    d.PanelSurface = surface::Surface(w, kPanelHeight);
    d.CurrentDC = nullptr;
    d.Phase = DisplayPhase::Active;
    return true;
}

// Only an active display is released, so a second call or a call before set-up does nothing.
void ReleaseDisplay(DisplayState& d) {
    if (d.Phase != DisplayPhase::Active)
        return;
    PumpEventsOnce();
    d.Presenter->Minimise();
    d.Phase = DisplayPhase::Released;
}

// Restores only a released display; CurrentDC is cleared, so pixel drawing needs a new GetDC call
// before it draws again.
void RestoreDisplay(DisplayState& d) {
    if (d.Phase != DisplayPhase::Released)
        return;
    d.Presenter->Restore();
    // The order of a real restoration: mode, primary and back buffer, then the layers, whose
    // contents are lost.
    d.BackBuffer.Fill(0);
    ClearLayers(d);
    d.CurrentDC = nullptr;
    d.Phase = DisplayPhase::Active;
}

// Runs once: after the first call the phase is ShutDown and later calls return at once.
void ShutdownGraphics(DisplayState& d) {
    if (d.Phase == DisplayPhase::ShutDown)
        return;
    for (surface::Surface& lib : d.LibrarySurfaces) lib.Release();
    d.TerrainSurface.Release();
    d.PanelSurface.Release();
    // The world layer is released before the back buffer whose top rows it covers.
    d.WorldSurface.Release();
    PumpEventsOnce();
    d.BackBuffer.Release();
    d.CurrentDC = nullptr;
    if (d.Presenter)
        d.Presenter->Close();
    d.Presenter = nullptr;
    d.Phase = DisplayPhase::ShutDown;
}

// Frames are shown only while the display is active and has a presenter, so flips while released
// or shut down are dropped.
void FlipScreen(DisplayState& d) {
    if (d.Phase != DisplayPhase::Active || !d.Presenter)
        return;
    d.Presenter->Flip(d.BackBuffer);
}

}  // namespace shell
