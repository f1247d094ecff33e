#include "platform/surface/surface.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace surface {

Surface::Surface(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

uint16_t Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Surface::SetPixel(int x, int y, uint16_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<size_t>(y) * width_ + x] = value;
}

void Surface::Fill(uint16_t value) {
    uint16_t* p = pixels_.data();
    const size_t n = pixels_.size();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(static_cast<short>(value));
    for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    for (; i < n; ++i) p[i] = value;
}

void Surface::Release() {
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

bool RectInside(const Rect& r, int width, int height) {
    return r.Left >= 0 && r.Top >= 0 && r.Right <= width && r.Bottom <= height && r.Left < r.Right &&
           r.Top < r.Bottom;
}

namespace {

#if defined(__SSE2__)
// Eight pixels from i on.
inline void CopyKeyed8(uint16_t* __restrict dst, const uint16_t* __restrict src, int i) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i keep = _mm_cmpeq_epi16(p, _mm_setzero_si128());  // all ones where the source is the key
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(p, _mm_and_si128(keep, d)));
}
#endif

// Source pixels of value 0 leave the target as it is. Eight pixels at a time where SSE2 is there
// (every x86-64); a row of eight or more ends with the eight last pixels, which may go over
// pixels already copied (copying a pixel twice gives the same result); shorter rows go one by one.
void CopyRowKeyed(uint16_t* __restrict dst, const uint16_t* __restrict src, int n) {
    int i = 0;
#if defined(__SSE2__)
    if (n >= 8) {
        for (; i + 8 <= n; i += 8) CopyKeyed8(dst, src, i);
        if (i < n)
            CopyKeyed8(dst, src, n - 8);
        return;
    }
#endif
    for (; i < n; ++i) {
        const uint16_t p = src[i];
        const uint16_t keep = static_cast<uint16_t>((p == 0) * 0xFFFF);
        dst[i] = static_cast<uint16_t>(p | (dst[i] & keep));
    }
}

}  // namespace

bool Surface::BltFast(int x, int y, const Surface& src, const Rect& srcRect, BlitMode mode) {
    if (!RectInside(srcRect, src.width_, src.height_))
        return false;
    const int w = srcRect.Width();
    const int h = srcRect.Height();
    // 64-bit sums: a far-off target must not wrap round into the surface.
    if (x < 0 || y < 0 || int64_t{x} + w > width_ || int64_t{y} + h > height_)
        return false;

    if (&src == this) {
        // Same surface: copy through a scratch buffer when the rectangles overlap, so the
        // result is that of a copy of the untouched source (memmove).
        const bool overlap =
            x < srcRect.Right && srcRect.Left < x + w && y < srcRect.Bottom && srcRect.Top < y + h;
        if (overlap) {
            Surface scratch(w, h);
            scratch.BltFast(0, 0, *this, srcRect, BlitMode::Opaque);
            return BltFast(x, y, scratch, scratch.bounds(), mode);
        }
    }
    for (int j = 0; j < h; ++j) {
        uint16_t* d = row(y + j) + x;
        const uint16_t* s = src.row(srcRect.Top + j) + srcRect.Left;
        if (mode == BlitMode::Opaque) {
            std::memcpy(d, s, static_cast<size_t>(w) * 2);
        } else {
            CopyRowKeyed(d, s, w);
        }
    }
    return true;
}

}  // namespace surface
