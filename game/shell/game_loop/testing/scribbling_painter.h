#pragma once
// A frame painter that writes random things to the layers by every way a surface can be written,
// and checks that each frame's drawing starts from the layer beneath as a whole copy would leave it.
#include <algorithm>
#include <cstdint>
#include <random>

#include "game/shell/display_setup/display_state.h"
#include "game/shell/game_loop/shell_renderer.h"
#include "platform/surface/surface.h"

namespace shell::testing {

// Draws a few random things on the world layer and over the view on the back buffer, and checks
// that each frame's drawing starts from the terrain layer and its overlays from the world layer.
class ScribblingPainter : public FramePainter {
public:
    ScribblingPainter(DisplayState& d, std::mt19937& rng) : d_(d), rng_(rng) {}
    void DrawBuildButtons() override {}
    void DrawWorldLayer() override {
        worldWasTerrain = worldWasTerrain && Same(d_.WorldSurface, d_.TerrainSurface, d_.LayerRect);
        Scribble(d_.WorldSurface);
    }
    void DrawOverlays() override {
        backWasWorld = backWasWorld && Same(d_.BackBuffer, d_.WorldSurface, d_.LayerRect);
        if (rng_() % 2)
            Scribble(d_.BackBuffer);
    }
    // Writes to s by one of the ways a surface can be written.
    void Scribble(surface::Surface& s) {
        const int n = 1 + static_cast<int>(rng_() % 4);
        for (int i = 0; i < n; ++i) {
            const int x = static_cast<int>(rng_() % static_cast<unsigned>(s.width()));
            const int y = static_cast<int>(rng_() % static_cast<unsigned>(s.height()));
            const auto value = static_cast<uint16_t>(rng_());
            switch (rng_() % 5) {
                case 0:
                    s.SetPixel(x, y, value);
                    break;
                case 1: {
                    surface::Surface patch(1 + static_cast<int>(rng_() % 40),
                                           1 + static_cast<int>(rng_() % 20));
                    patch.Fill(value);
                    patch.SetPixel(0, 0, 0);
                    s.BltFast(std::min(x, s.width() - patch.width()),
                              std::min(y, s.height() - patch.height()), patch, patch.bounds(),
                              rng_() % 2 ? surface::BlitMode::Opaque : surface::BlitMode::ColorKeyed);
                    break;
                }
                case 2:
                    s.row(y)[x] = value;
                    break;
                case 3: {
                    const uint16_t px[3] = {value, value, value}, mask[3] = {0xFFFF, 0, 0xFFFF};
                    s.WriteRowMasked(x - 1, y, px, mask, 3);
                    break;
                }
                default:
                    if (rng_() % 8 == 0)
                        s.Fill(value);
                    break;
            }
        }
    }
    static bool Same(const surface::Surface& a, const surface::Surface& b, const surface::Rect& r) {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y))
                    return false;
        return true;
    }
    bool worldWasTerrain = true;
    bool backWasWorld = true;

private:
    DisplayState& d_;
    std::mt19937& rng_;
};

}  // namespace shell::testing
