#pragma once
// 16-bit RGB565 software surfaces and the blit rules the battle's drawing relies on:
// - no clipping: a blit whose source leaves its surface, or whose target leaves the target
//   surface, is refused and changes nothing;
// - a colour-keyed blit leaves out source pixels of value 0 (black);
// - a copy onto the same surface behaves like memmove, whatever the overlap.
// Plain C++: the text and image helpers that need Qt live in surface_image.h.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace surface {

// A rectangle with exclusive right and bottom edges.
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
};

// Colours as the game states them: red + 256 x green + 65536 x blue.
inline uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           (static_cast<uint32_t>(b & 0xFF) << 16);
}
// The RGB565 pixel of a 24-bit colour (each channel cut to its top bits).
inline uint16_t ToRgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xFF) >> 3));
}
inline uint16_t ToRgb565(uint32_t color) {
    return ToRgb565(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

enum class BlitMode { Opaque, ColorKeyed };

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Rect bounds() const { return Rect{0, 0, width_, height_}; }

    uint16_t* data() { return pixels_.data(); }
    const uint16_t* data() const { return pixels_.data(); }
    uint16_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint16_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    // Bytes per line.
    int stride() const { return width_ * 2; }

    // The pixel at (x, y); 0 outside the surface.
    uint16_t Pixel(int x, int y) const;
    // Sets one pixel; a pixel outside the surface is ignored.
    void SetPixel(int x, int y, uint16_t value);
    void Fill(uint16_t value);
    // Drops the pixels (the surface becomes empty).
    void Release();

    // Copies src's rectangle to (x, y). False, with nothing changed, when the source rectangle
    // is empty or leaves src, or the target leaves this surface.
    bool BltFast(int x, int y, const Surface& src, const Rect& srcRect, BlitMode mode);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> pixels_;
};

// True when r lies wholly inside (0, 0, width, height) and is not empty.
bool RectInside(const Rect& r, int width, int height);

}  // namespace surface
