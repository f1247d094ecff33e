/*
 * Draws the battle's pictures, pixels, lines, boxes and text onto the surfaces held in a shared
 * DisplayState, with the picture definitions taken from GraphicsTables. Picture calls first pass
 * through Drawable, which resolves a picture and its library surface or refuses it. They then test
 * whether the picture touches its target at all and cut the rectangles in ClippedBlit before
 * blitting. Pixel calls go through SetPixel, which draws on whatever surface CurrentDC points to,
 * so a GetDC call must come first; with no current surface, nothing is drawn.
 */
#include "game/shell/drawing/drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/basic/vb.h"

namespace shell {
namespace {

// A rounded coordinate, kept to half the int range so sums of two stay in range.
int Coordinate(double v) {
    return std::clamp(vb::RoundInt(v), INT32_MIN / 2, INT32_MAX / 2);
}

int Channel(double v) {
    // Rounds, then holds the channel to 0-255: 300 gives 255 and -3 gives 0, so a gradient that
    // overshoots stays a valid colour.
    return static_cast<int>(std::clamp<int64_t>(vb::Round(v), 0, 255));
}

}  // namespace

uint32_t RgbColor(double r, double g, double b) {
    return surface::Rgb(Channel(r), Channel(g), Channel(b));
}

std::optional<uint32_t> ParticleColor(double Intensity, int Scheme) {
    // The intensity is rounded once, before the scheme picks channels; scheme 6 halves it for
    // green only, so intensity 200 gives RGB(0, 100, 200).
    const double i = static_cast<double>(vb::Round(Intensity));
    switch (Scheme) {
        case 1:
            return RgbColor(i, 0, 0);
        case 2:
            return RgbColor(0, i, 0);
        case 3:
            return RgbColor(0, 0, i);
        case 4:
            return RgbColor(i, i, i);
        case 5:
            return RgbColor(i, i, 0);
        case 6:
            return RgbColor(0, i / 2, i);
        default:
            return std::nullopt;
    }
}

Drawing::Drawing(DisplayState& display, const GraphicsTables& graphics)
    : display_(display), graphics_(graphics) {}

// Refuses an index outside 1 to kMaxPictures, a picture not in use, a library index outside 1 to
// kMaxLibraries, or a library that has not been loaded. It writes library only when it returns a
// picture.
const PicDef* Drawing::Drawable(int Pic, const surface::Surface** library) const {
    if (Pic < 1 || Pic > kMaxPictures)
        return nullptr;
    const PicDef& p = graphics_.PicDefs[Pic];
    if (!p.InUse || p.LibraryIndex < 1 || p.LibraryIndex > kMaxLibraries)
        return nullptr;
    const surface::Surface& lib = display_.LibrarySurfaces[p.LibraryIndex];
    if (lib.empty())
        return nullptr;
    *library = &lib;
    return &p;
}

// Cuts dst (and src with it) to (0, 0, width, height), in the order top, bottom, left, right,
// then blits. dst and src have the same size on entry.
void Drawing::ClippedBlit(surface::Surface& target, int width, int height, surface::Rect dst,
                          surface::Rect src, const surface::Surface& library, surface::BlitMode mode) {
    // Each edge moves src by the amount it moves dst, so the same pixels land in the same places.
    // For example, a dst top of -5 moves src.Top down by 5 rows, and a right edge of 820 on an
    // 800-wide target takes 20 columns off src.
    if (dst.Top < 0) {
        src.Top -= dst.Top;
        dst.Top = 0;
    }
    if (dst.Bottom > height) {
        src.Bottom -= dst.Bottom - height;
        dst.Bottom = height;
    }
    if (dst.Left < 0) {
        src.Left -= dst.Left;
        dst.Left = 0;
    }
    if (dst.Right > width) {
        src.Right -= dst.Right - width;
        dst.Right = width;
    }
    target.BltFast(dst.Left, dst.Top, library, src, mode);
}

void Drawing::DrawPic(double X, double Y, int Pic, int Mode) {
    const surface::Surface* lib = nullptr;
    const PicDef* p = Drawable(Pic, &lib);
    if (!p || (Mode != 1 && Mode != 2))
        return;
    // The picture is centred on (X, Y) by its half sizes. Coordinate clamps each corner to half
    // the int range, so adding Width or Height cannot overflow.
    const int left = Coordinate(X - p->HalfWidth);
    const int top = Coordinate(Y - p->HalfHeight);
    const surface::Rect dst{left, top, left + p->Width, top + p->Height};
    const surface::Rect src{p->X, p->Y, p->X + p->Width, p->Y + p->Height};
    const int w = display_.ScreenWidth, h = display_.ScreenHeight;
    // A picture wholly off the screen is dropped before clipping. For example, a 32-wide picture
    // with left at -40 has its right at -8 and draws nothing.
    if (!(dst.Bottom >= 1 && dst.Top < h && dst.Right >= 1 && dst.Left < w))
        return;
    ClippedBlit(display_.BackBuffer, w, h, dst, src, *lib,
                Mode == 1 ? surface::BlitMode::ColorKeyed : surface::BlitMode::Opaque);
}

void Drawing::DrawPicCentred(int Pic) {
    const surface::Surface* lib = nullptr;
    const PicDef* p = Drawable(Pic, &lib);
    if (!p)
        return;
    // No visibility test or clipping is done here, so the blit is placed at the screen centre less
    // the picture's half sizes as they stand.
    const int x = display_.HalfScreenWidth - p->HalfWidth;
    const int y = display_.HalfScreenHeight - p->HalfHeight;
    display_.BackBuffer.BltFast(x, y, *lib, surface::Rect{p->X, p->Y, p->X + p->Width, p->Y + p->Height},
                                surface::BlitMode::Opaque);
}

void Drawing::DrawPicToTerrain(double X, double Y, int Pic, int Column, int Mode) {
    const surface::Surface* lib = nullptr;
    const PicDef* p = Drawable(Pic, &lib);
    if (!p || (Mode != 1 && Mode != 2))
        return;
    const int left = Coordinate(X - p->HalfWidth);
    const int top = Coordinate(Y - p->HalfHeight);
    // Column picks a frame to the right in the library. With Width 16 and Column 2, src starts 32
    // pixels right of the picture's X.
    const int shift = Column * p->Width;
    const surface::Rect dst{left, top, left + p->Width, top + p->Height};
    const surface::Rect src{p->X + shift, p->Y, p->X + shift + p->Width, p->Y + p->Height};
    // Terrain pictures are clipped to the view (LayerRect), not the screen, because the terrain
    // layer lacks the panel rows.
    const int w = display_.LayerRect.Right, h = display_.LayerRect.Bottom;
    if (!(dst.Bottom > 0 && dst.Top < h && dst.Right >= 1 && dst.Left < w))
        return;
    ClippedBlit(display_.TerrainSurface, w, h, dst, src, *lib,
                Mode == 1 ? surface::BlitMode::ColorKeyed : surface::BlitMode::Opaque);
}

void Drawing::DrawSpriteFrame(double X, double Y, int Pic, int Column, double OffsetX, double OffsetY,
                              std::string_view Label) {
    const surface::Surface* lib = nullptr;
    const PicDef* p = Drawable(Pic, &lib);
    if (!p)
        return;
    // Here the offsets place the top-left corner directly, instead of centring by the picture's
    // half sizes.
    const int top = Coordinate(Y - OffsetY);
    const int left = Coordinate(X - OffsetX);
    surface::Rect dst{left, top, left + p->Width, top + p->Height};
    surface::Rect src{p->X + Column * p->Width, p->Y, p->X + (Column + 1) * p->Width, p->Y + p->Height};
    const int w = display_.LayerRect.Right, h = display_.LayerRect.Bottom;
    if (!(dst.Bottom > 0 && dst.Top < h && dst.Right > 0 && dst.Left < w))
        return;
    surface::Surface& world = display_.WorldSurface;
    ClippedBlit(world, w, h, dst, src, *lib, surface::BlitMode::ColorKeyed);
    if (Label.empty())
        return;
    // The label's position comes from the unclipped dst: a sprite with its top at -4 puts the
    // label at -10, and one at 50 puts it at 40.
    const int labelX = std::max(dst.Left, 0);
    const int labelY = std::max(dst.Top, 0) - 10;
    text_.Draw(world, labelX, labelY, Label, kSpriteLabelColor, true);
    // The picture is blitted again so that where the label and the sprite overlap, the sprite
    // stays on top.
    ClippedBlit(world, w, h, dst, src, *lib, surface::BlitMode::ColorKeyed);
}

bool Drawing::PicOffWorldLayer(double X, double Y, int Pic, double ViewX, double ViewY) const {
    // Picture 0 passes this range test and is measured like any other. Any index outside 0 to
    // kMaxPictures counts as off the layer.
    if (Pic < 0 || Pic > kMaxPictures)
        return true;
    const PicDef& p = graphics_.PicDefs[Pic];
    // (X, Y) is the picture's top-left corner in world space; subtracting the view origin puts it
    // in layer space, where it is off the layer only when it lies wholly past one edge.
    return X - ViewX > display_.LayerRect.Right || Y - ViewY > display_.LayerRect.Bottom ||
           X + p.Width - ViewX < 0 || Y + p.Height - ViewY < 0;
}

bool Drawing::PointOffWorldLayer(double X, double Y) const {
    // The right and bottom edges count as on the layer, so a point at exactly (Right, Bottom) is
    // not off.
    return X < 0 || Y < 0 || X > display_.LayerRect.Right || Y > display_.LayerRect.Bottom;
}

void Drawing::SetPixel(double x, double y, uint32_t color) {
    // Pixel drawing needs a current surface; without one, the call is silently ignored. The colour
    // is converted to the surface's 16-bit RGB565 format.
    if (display_.CurrentDC)
        display_.CurrentDC->SetPixel(Coordinate(x), Coordinate(y), surface::ToRgb565(color));
}

// Draws Length + 1 pixels: the start, then one per step. Directions 1 to 4 move up, right, down
// and left. Any other direction repeats the start pixel.
void Drawing::DrawPixelRun(double X, double Y, int Length, int R, int G, int B, int Direction) {
    const uint32_t color = RgbColor(R, G, B);
    int x = Coordinate(X), y = Coordinate(Y);
    SetPixel(x, y, color);
    for (int i = 0; i < Length; ++i) {
        switch (Direction) {
            case 1:
                --y;
                break;
            case 2:
                ++x;
                break;
            case 3:
                ++y;
                break;
            case 4:
                --x;
                break;
            default:
                break;
        }
        SetPixel(x, y, color);
    }
}

void Drawing::DrawBox(double X1, double Y1, double X2, double Y2, int R, int G, int B, int R2, int G2, int B2,
                      int Mode) {
    // Modes other than 1 draw the four edges as lines, passing the mode on, so mode 2 shades each
    // edge from the first colour to the second.
    if (Mode != 1) {
        DrawLine(X1, Y1, X2, Y1, R, G, B, R2, G2, B2, Mode);
        DrawLine(X1, Y1, X1, Y2, R, G, B, R2, G2, B2, Mode);
        DrawLine(X2, Y2, X2, Y1, R, G, B, R2, G2, B2, Mode);
        DrawLine(X2, Y2, X1, Y2, R, G, B, R2, G2, B2, Mode);
        return;
    }
    int x1 = Coordinate(X1), y1 = Coordinate(Y1), x2 = Coordinate(X2), y2 = Coordinate(Y2);
    // The corners are sorted so the loops run even when the second corner lies above or left of
    // the first.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const uint32_t color = RgbColor(R, G, B);
    for (int x = x1; x <= x2; ++x) SetPixel(x, y1, color);
    for (int x = x1; x <= x2; ++x) SetPixel(x, y2, color);
    for (int y = y1; y <= y2; ++y) SetPixel(x1, y, color);
    for (int y = y1; y <= y2; ++y) SetPixel(x2, y, color);
}

void Drawing::DrawLine(double X1, double Y1, double X2, double Y2, int R, int G, int B, int R2, int G2,
                       int B2, int Mode) {
    // The longer axis sets the number of steps, and the other axis moves by a fraction each step.
    // Take (0, 0) to (4, 2): steps is 4, xStep becomes -1 and yStep -0.5, so subtracting them each
    // step visits (1, 0.5), (2, 1), (3, 1.5) and (4, 2).
    double dx = X1 - X2, dy = Y1 - Y2;
    const bool down = dy < 0;
    const bool right = dx < 0;
    dx = std::fabs(dx);
    dy = std::fabs(dy);
    double steps, xStep = 0, yStep = 0;
    if (dy > dx) {
        steps = dy;
        xStep = dx / dy;
        yStep = 1;
    } else {
        steps = dx;
        if (dx != 0)
            yStep = dy / dx;  // a zero-length line: the division is skipped
        xStep = 1;
    }
    if (down)
        yStep = -yStep;
    if (right)
        xStep = -xStep;
    double incR = 0, incG = 0, incB = 0;
    // In mode 2, each channel moves an equal share of its change per step. For example, R from 0
    // to 200 over 4 steps adds 50 each step, giving 50, 100, 150, 200.
    if (Mode == 2 && steps != 0) {
        incR = (R2 - R) / steps;
        incG = (G2 - G) / steps;
        incB = (B2 - B) / steps;
    }
    // Never more steps than pixels a surface can hold.
    const int64_t count = static_cast<int64_t>(std::min(std::floor(steps), 1.0e7));
    double x = X1, y = Y1;
    SetPixel(X1, Y1, RgbColor(R, G, B));
    for (int64_t i = 1; i <= count; ++i) {
        x -= xStep;
        y -= yStep;
        uint32_t color = 0;
        if (Mode == 1)
            color = RgbColor(R, G, B);
        if (Mode == 2)
            color = RgbColor(R + i * incR, G + i * incG, B + i * incB);
        SetPixel(x, y, color);
    }
}

uint32_t Drawing::WriteText(std::string_view Text, double X, double Y, uint32_t Color, int) {
    // A colour of 0 cannot be asked for, because it selects the default colour. Callers get back
    // the colour actually used.
    if (Color == 0)
        Color = kDefaultTextColor;
    text_.Draw(display_.BackBuffer, Coordinate(X), Coordinate(Y), Text, Color);
    return Color;
}

uint32_t Drawing::WriteOutlinedText(std::string_view Text, double X, double Y, uint32_t Color) {
    if (Color == 0)
        Color = kDefaultTextColor;
    text_.Draw(display_.BackBuffer, Coordinate(X), Coordinate(Y), Text, Color, true);
    return Color;
}

void Drawing::DrawTextCentred(std::string_view Text, double Y) {
    // The text is centred on the screen's half width, using the width that TextWidth reports.
    WriteText(Text, display_.HalfScreenWidth - TextWidth(Text) / 2.0, Y);
}

void Drawing::DrawTextCentredAt(std::string_view Text, double X, double Y) {
    // The text is centred on (X, Y) both ways, going up by half of kLineHeight.
    WriteText(Text, X - TextWidth(Text) / 2.0, Y - kLineHeight / 2.0);
}

}  // namespace shell
