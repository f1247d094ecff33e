#pragma once
// Every drawing operation of the battle: picture blits onto the back buffer and the two view
// layers, pixel runs, boxes and lines on the current drawing surface, the clip tests of the
// world layer, the particle colour ramp, and text.
//
// Pictures are checked before they are drawn: an index outside 1 to 200, a picture not in use,
// the sentinels -1 and -999 and picture 0 draw nothing. Clipping uses a picture's true edges
// (its left or top plus its full width or height), so no blit leaves its target; pixels outside
// a surface are ignored.
#include <QFont>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/shell/display_setup/display_state.h"
#include "game/shell/graphics/graphics_tables.h"
#include "platform/surface/surface_image.h"

namespace shell {

// The text colour used when a caller passes 0: RGB(193, 209, 3).
inline constexpr uint32_t kDefaultTextColor = 193 + 256 * 209 + 65536 * 3;
// The colour of the labels written over sprites on the world layer (white).
inline constexpr uint32_t kSpriteLabelColor = 0xFFFFFF;

// RGB(r, g, b) with each channel rounded half to even and held to 0-255.
uint32_t RgbColor(double r, double g, double b);

class Drawing {
public:
    Drawing(DisplayState& display, const GraphicsTables& graphics);

    // The fonts of the two text styles (the application's default font unless set).
    void SetFonts(const QFont& style1, const QFont& style2);

    // --- back buffer
    void GetBackBufferDC() { display_.CurrentDC = &display_.BackBuffer; }
    void ReleaseBackBufferDC() { display_.CurrentDC = nullptr; }
    // Pixel drawing on another surface (the world layer).
    void GetSurfaceDC(surface::Surface& s) { display_.CurrentDC = &s; }
    void ReleaseSurfaceDC() { display_.CurrentDC = nullptr; }

    // Picture centred on (X, Y), clipped to the screen. Mode 1 colour-keyed, 2 opaque, any
    // other mode draws nothing.
    void DrawPic(double X, double Y, int Pic, int Mode);
    // Picture centred on the screen, opaque and unclipped: a picture larger than the screen is
    // refused and nothing is drawn.
    void DrawPicCentred(int Pic);
    void BeforeFlip() {}
    void FlipScreen() { shell::FlipScreen(display_); }

    // --- layers
    // Picture centred on (X, Y) on the terrain layer, source moved right by Column widths.
    void DrawPicToTerrain(double X, double Y, int Pic, int Column, int Mode);
    // Picture with its top-left at (X - OffsetX, Y - OffsetY) on the world layer, colour-keyed,
    // clipped to the layer; a non-empty label is written 10 pixels above the (clipped) corner,
    // then the picture is drawn again over it.
    void DrawSpriteFrame(double X, double Y, int Pic, int Column, double OffsetX, double OffsetY,
                         std::string_view Label);
    bool PicOffWorldLayer(double X, double Y, int Pic, double ViewX, double ViewY) const;
    bool PointOffWorldLayer(double X, double Y) const;

    // --- pixels on CurrentDC
    void DrawPixelRun(double X, double Y, int Length, int R, int G, int B, int Direction);
    void DrawBox(double X1, double Y1, double X2, double Y2, int R, int G, int B, int R2, int G2, int B2,
                 int Mode);
    void DrawLine(double X1, double Y1, double X2, double Y2, int R, int G, int B, int R2, int G2, int B2,
                  int Mode);

    // --- text on the back buffer (8 pixels a character and 12 a line for centring)
    // Returns the colour drawn in (the default when Color is 0).
    uint32_t WriteText(std::string_view Text, double X, double Y, uint32_t Color = 0, int Style = 0);
    void DrawTextCentred(std::string_view Text, double Y);
    void DrawTextCentredAt(std::string_view Text, double X, double Y);

    DisplayState& display() { return display_; }
    const GraphicsTables& graphics() const { return graphics_; }

private:
    // The picture and its library surface when Pic can be drawn, else null.
    const PicDef* Drawable(int Pic, const surface::Surface** library) const;
    void ClippedBlit(surface::Surface& target, int width, int height, surface::Rect dst, surface::Rect src,
                     const surface::Surface& library, surface::BlitMode mode);
    void SetPixel(double x, double y, uint32_t color);

    DisplayState& display_;
    const GraphicsTables& graphics_;
    QFont font1_;
    QFont font2_;
    surface::TextCanvas backText_;
    surface::TextCanvas worldText_;
};

// The particle colour ramp: schemes 1 red, 2 green, 3 blue, 4 grey, 5 yellow, 6 blue-green;
// any other scheme gives no colour.
std::optional<uint32_t> ParticleColor(double Intensity, int Scheme);

}  // namespace shell
