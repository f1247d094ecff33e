#include "platform/surface/surface.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace surface {

Damage::Damage(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      block_(std::max(16, (width_ + 63) / 64)),
      rows_(static_cast<size_t>(height_), 0) {}

void Damage::MarkAll() {
    if (width_ > 0)
        std::fill(rows_.begin(), rows_.end(), Blocks(0, width_));
}

void Damage::Mark(const Rect& r) {
    const int x0 = std::max(r.Left, 0), x1 = std::min(r.Right, width_);
    const int y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    const uint64_t blocks = Blocks(x0, x1);
    for (int y = y0; y < y1; ++y) rows_[static_cast<size_t>(y)] |= blocks;
}

void Damage::Add(const Damage& other) {
    if (other.width_ != width_) {
        MarkAll();
        return;
    }
    const size_t n = std::min(rows_.size(), other.rows_.size());
    for (size_t i = 0; i < n; ++i) rows_[i] |= other.rows_[i];
}

void Damage::Clear() {
    std::fill(rows_.begin(), rows_.end(), 0);
}

bool Damage::Any() const {
    return std::any_of(rows_.begin(), rows_.end(), [](uint64_t m) { return m != 0; });
}

Surface::Surface(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, 0) {
    for (Damage& d : damage_) d = Damage(width_, height_);
}

void Surface::MarkDamaged(const Rect& r) {
    keyRunsValid_ = false;
    const int x0 = std::max(r.Left, 0), x1 = std::min(r.Right, width_);
    const int y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Every record has the surface's size, and so the same blocks.
    const uint64_t blocks = damage_[0].Blocks(x0, x1);
    for (int y = y0; y < y1; ++y)
        for (Damage& d : damage_) d.MarkBlocks(y, blocks);
}

void Surface::AddDamage(int record, const void* reader, Damage& out) const {
    if (record < 0 || record >= kDamageRecords)
        return;
    if (readers_[static_cast<size_t>(record)] != reader || reader == nullptr)
        out.MarkAll();
    else
        out.Add(damage_[static_cast<size_t>(record)]);
}

void Surface::ClearDamage(int record, const void* reader) const {
    if (record < 0 || record >= kDamageRecords)
        return;
    damage_[static_cast<size_t>(record)].Clear();
    readers_[static_cast<size_t>(record)] = reader;
}

uint16_t Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Surface::SetPixel(int x, int y, uint16_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint16_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
    if (p == value)
        return;
    keyRunsValid_ = false;
    for (Damage& d : damage_) d.MarkRow(y, x, x + 1);
    p = value;
}

void Surface::WriteRowMasked(int x, int y, const uint16_t* pixels, const uint16_t* mask, int n) {
    if (y < 0 || y >= height_)
        return;
    const int x0 = std::max(x, 0), x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + n, width_));
    if (x0 >= x1)
        return;
    uint16_t* __restrict dst = Row(y) + x0;
    const uint16_t* __restrict src = pixels + (x0 - x);
    const uint16_t* __restrict keep = mask + (x0 - x);
    const int count = x1 - x0;
    int i = 0;
    // Counted as written only where a pixel changed.
    uint16_t changed = 0;
#if defined(__SSE2__)
    __m128i diff = _mm_setzero_si128();
    for (; i + 8 <= count; i += 8) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + i));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i out = _mm_or_si128(_mm_and_si128(m, p), _mm_andnot_si128(m, d));
        diff = _mm_or_si128(diff, _mm_xor_si128(out, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    changed = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) != 0xFFFF);
#endif
    for (; i < count; ++i) {
        const auto out = static_cast<uint16_t>((src[i] & keep[i]) | (dst[i] & ~keep[i]));
        changed = static_cast<uint16_t>(changed | (out ^ dst[i]));
        dst[i] = out;
    }
    if (!changed)
        return;
    keyRunsValid_ = false;
    for (Damage& d : damage_) d.MarkRow(y, x0, x1);
}

void Surface::Fill(uint16_t value) {
    MarkDamaged(bounds());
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
    for (Damage& d : damage_) d = Damage();
    keyRunsValid_ = false;
    keyRuns_.clear();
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

// n pixels, n > 0, between surfaces that do not overlap there: eight at a time, with short runs
// and the last few pixels copied as overlapping blocks.
inline void CopyRun(uint16_t* __restrict dst, const uint16_t* __restrict src, int n) {
#if defined(__SSE2__)
    if (n >= 8) {
        int i = 0;
        for (; i + 8 <= n; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        if (i < n)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 8),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 8)));
        return;
    }
#endif
    if (n >= 4) {
        uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 4, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 4, &b, 8);
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = src[i];
}

}  // namespace

const Surface::Runs& Surface::KeyRunsOf(const Rect& r) const {
    // Sprites come from a bounded set of cells, but clipped blits add rectangles of their own.
    constexpr size_t kMaxKeptRectangles = 4096;
    if (!keyRunsValid_ || keyRuns_.size() >= kMaxKeptRectangles) {
        keyRuns_.clear();
        keyRunsValid_ = true;
    }
    // The rectangle lies inside the surface, whose sides are below 65536.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint16_t>(r.Left)) << 48) |
                         (static_cast<uint64_t>(static_cast<uint16_t>(r.Top)) << 32) |
                         (static_cast<uint64_t>(static_cast<uint16_t>(r.Right)) << 16) |
                         static_cast<uint16_t>(r.Bottom);
    auto [it, made] = keyRuns_.try_emplace(key);
    if (!made)
        return it->second;
    Runs& runs = it->second;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const uint16_t* p = row(y);
        for (int x = r.Left; x < r.Right;) {
            if (p[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < r.Right && p[x] != 0) ++x;
            runs.push_back(Run{static_cast<int16_t>(y - r.Top), static_cast<int16_t>(start - r.Left),
                               static_cast<int16_t>(x - start)});
        }
    }
    return runs;
}

// The opaque runs of src's rectangle, each copied whole.
void Surface::CopyKeyedRuns(int x, int y, const Surface& src, const Rect& srcRect) {
    const uint16_t* s = src.row(srcRect.Top) + srcRect.Left;
    uint16_t* d = Row(y) + x;
    const size_t srcStride = static_cast<size_t>(src.width_), dstStride = static_cast<size_t>(width_);
    for (const Run& r : src.KeyRunsOf(srcRect))
        CopyRun(d + r.dy * dstStride + r.dx, s + r.dy * srcStride + r.dx, r.n);
}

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
    // Runs are kept for rectangles of sides up to 32767 on surfaces of sides below 65536.
    const bool runs = src.width_ < 65536 && src.height_ < 65536 && w <= 32767 && h <= 32767;
    if (mode == BlitMode::ColorKeyed && &src != this && runs) {
        CopyKeyedRuns(x, y, src, srcRect);
    } else if (mode == BlitMode::Opaque && &src != this) {
        // A row that already holds the source's pixels is left as it is and not counted as
        // written: a picture drawn again where it stands (a menu redrawn every frame) changes
        // nothing.
        const uint64_t blocks = damage_[0].Blocks(x, x + w);
        bool any = false;
        for (int j = 0; j < h; ++j) {
            uint16_t* d = Row(y + j) + x;
            const uint16_t* s = src.row(srcRect.Top + j) + srcRect.Left;
            if (std::memcmp(d, s, static_cast<size_t>(w) * 2) == 0)
                continue;
            any = true;
            // Short rows (tiles, panel pictures) without a call each.
            if (w <= 64)
                CopyRun(d, s, w);
            else
                std::memcpy(d, s, static_cast<size_t>(w) * 2);
            for (Damage& dm : damage_) dm.MarkBlocks(y + j, blocks);
        }
        if (any)
            keyRunsValid_ = false;
        return true;
    } else {
        for (int j = 0; j < h; ++j) {
            uint16_t* d = Row(y + j) + x;
            const uint16_t* s = src.row(srcRect.Top + j) + srcRect.Left;
            if (mode == BlitMode::Opaque)
                std::memcpy(d, s, static_cast<size_t>(w) * 2);
            else
                CopyRowKeyed(d, s, w);
        }
    }
    MarkDamaged(Rect{x, y, x + w, y + h});
    return true;
}

bool Surface::CopyMarked(int x, int y, const Surface& src, const Rect& srcRect, const Damage& where) {
    if (&src == this || where.width() != src.width_ || where.height() != src.height_)
        return BltFast(x, y, src, srcRect, BlitMode::Opaque);
    if (!RectInside(srcRect, src.width_, src.height_))
        return false;
    if (x < 0 || y < 0 || int64_t{x} + srcRect.Width() > width_ || int64_t{y} + srcRect.Height() > height_)
        return false;
    const int dx = x - srcRect.Left, dy = y - srcRect.Top;
    const int block = where.blockWidth();
    const uint64_t columns = where.Blocks(srcRect.Left, srcRect.Right);
    // The blocks map straight onto the target's when both have the same blocks and no shift.
    const bool sameBlocks = dx == 0 && damage_[0].blockWidth() == block && width_ == src.width_;
    for (int sy = srcRect.Top; sy < srcRect.Bottom; ++sy) {
        uint64_t m = where.RowBlocks(sy) & columns;
        if (!m)
            continue;
        const uint16_t* from = src.row(sy);
        uint16_t* to = Row(sy + dy) + dx;
        while (m) {
            // A run of marked blocks, taking in gaps of one block: copying pixels that are
            // already the same costs less than another copy.
            const int first = std::countr_zero(m);
            int end = first + std::countr_one(m >> first);
            while (end < 63 && ((m >> (end + 1)) & 1)) end += 1 + std::countr_one(m >> (end + 1));
            const int x0 = std::max<int>(first * block, srcRect.Left);
            const int x1 = std::min<int>(end * block, srcRect.Right);
            m = end >= 64 ? 0 : m & (~uint64_t{0} << end);
            if (x0 >= x1)
                continue;
            if (x1 - x0 <= 64)
                CopyRun(to + x0, from + x0, x1 - x0);
            else
                std::memcpy(to + x0, from + x0, static_cast<size_t>(x1 - x0) * 2);
            if (!sameBlocks)
                for (Damage& d : damage_) d.MarkRow(sy + dy, x0 + dx, x1 + dx);
        }
        if (sameBlocks)
            for (Damage& d : damage_) d.MarkBlocks(sy + dy, where.RowBlocks(sy) & columns);
    }
    keyRunsValid_ = false;
    return true;
}

}  // namespace surface
