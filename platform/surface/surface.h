#pragma once
// 16-bit RGB565 software surfaces and the blit rules the battle's drawing relies on:
// - no clipping: a blit whose source leaves its surface, or whose target leaves the target
//   surface, is refused and changes nothing;
// - a colour-keyed blit leaves out source pixels of value 0 (black);
// - a copy onto the same surface behaves like memmove, whatever the overlap.
// Plain C++: the text and image helpers that need Qt live in surface_image.h.
//
// A surface remembers where it has been written (its damage), so that layers copied onto each
// other every frame need only copy what changed, and a frame that is the same as the last one
// need not be shown again. A write that leaves every pixel as it was (an opaque blit, a masked
// row or a pixel) may count as no write. It also keeps, for each rectangle that colour-keyed blits take from
// it, the runs of opaque pixels in that rectangle: made on the first such blit and dropped by any
// write to the surface.
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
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

// The parts of a surface written: for each row, which blocks of columns (a block is at least
// 16 pixels wide, and a row has at most 64 of them).
class Damage {
public:
    Damage() = default;
    // Nothing marked.
    Damage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    void MarkAll();
    // Marks r, cut to the surface.
    void Mark(const Rect& r);
    // Marks columns x0 to x1 - 1 of row y (already inside the surface).
    void MarkRow(int y, int x0, int x1) { rows_[static_cast<size_t>(y)] |= Blocks(x0, x1); }
    // The same in two steps, for marking many rows: the blocks of the columns, then a row.
    uint64_t Blocks(int x0, int x1) const {
        const int b0 = x0 / block_, b1 = (x1 - 1) / block_;
        const uint64_t upTo = b1 >= 63 ? ~uint64_t{0} : (uint64_t{1} << (b1 + 1)) - 1;
        return upTo & (~uint64_t{0} << b0);
    }
    void MarkBlocks(int y, uint64_t blocks) { rows_[static_cast<size_t>(y)] |= blocks; }
    uint64_t RowBlocks(int y) const { return rows_[static_cast<size_t>(y)]; }
    int blockWidth() const { return block_; }
    // Adds what other marks in the rows both have; other must be of the same width.
    void Add(const Damage& other);
    void Clear();
    bool Any() const;

    // Calls f(y, x0, x1) for each run of marked columns x0 to x1 - 1 of the rows firstRow to
    // endRow - 1 (cut to the surface).
    template <class F>
    void ForEachSpan(F&& f, int firstRow = 0, int endRow = INT_MAX) const {
        const int end = endRow < height_ ? endRow : height_;
        for (int y = firstRow < 0 ? 0 : firstRow; y < end; ++y) {
            uint64_t m = rows_[static_cast<size_t>(y)];
            while (m) {
                const int first = std::countr_zero(m);
                const int count = std::countr_one(m >> first);
                const int x1 = (first + count) * block_;
                f(y, first * block_, x1 < width_ ? x1 : width_);
                m = count + first >= 64 ? 0 : m & (~uint64_t{0} << (first + count));
            }
        }
    }

private:
    int width_ = 0;
    int height_ = 0;
    int block_ = 16;
    std::vector<uint64_t> rows_;
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Rect bounds() const { return Rect{0, 0, width_, height_}; }

    // Writable pixels: taking them counts as writing all of them (or the whole row).
    uint16_t* data() {
        MarkDamaged(bounds());
        return pixels_.data();
    }
    const uint16_t* data() const { return pixels_.data(); }
    uint16_t* row(int y) {
        MarkDamaged(Rect{0, y, width_, y + 1});
        return Row(y);
    }
    const uint16_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    // Bytes per line.
    int stride() const { return width_ * 2; }

    // The pixel at (x, y); 0 outside the surface.
    uint16_t Pixel(int x, int y) const;
    // Sets one pixel; a pixel outside the surface is ignored.
    void SetPixel(int x, int y, uint16_t value);
    void Fill(uint16_t value);
    // Writes the n pixels at (x, y) onwards along row y where their mask is 0xFFFF, leaving the
    // others (mask 0) as they are; pixels outside the surface are cut.
    void WriteRowMasked(int x, int y, const uint16_t* pixels, const uint16_t* mask, int n);
    // Drops the pixels (the surface becomes empty).
    void Release();

    // Copies src's rectangle to (x, y). False, with nothing changed, when the source rectangle
    // is empty or leaves src, or the target leaves this surface.
    bool BltFast(int x, int y, const Surface& src, const Rect& srcRect, BlitMode mode);
    // The opaque BltFast limited to the parts of srcRect that `where` (of src's size) marks: the
    // same result as the whole copy when the pixels outside those parts are already the same
    // on both surfaces. Refused, like BltFast, when the whole copy would be; src must be
    // another surface.
    bool CopyMarked(int x, int y, const Surface& src, const Rect& srcRect, const Damage& where);

    // Damage is kept in kDamageRecords separate records, each cleared by its own reader; every
    // write marks all of them. A reader names itself (any address of its own) when it reads or
    // clears a record; to a reader other than the one that cleared the record last, the whole
    // surface counts as written. A new surface counts as written all over.
    static constexpr int kDamageRecords = 2;
    // The records' readers: the copies between a frame's layers, and the presentation.
    static constexpr int kLayerDamage = 0;
    static constexpr int kPresentationDamage = 1;
    // Counts r as written.
    void MarkDamaged(const Rect& r);
    // Adds to out (of this surface's size) the parts written since reader last cleared record.
    void AddDamage(int record, const void* reader, Damage& out) const;
    // Empties record for reader.
    void ClearDamage(int record, const void* reader) const;

private:
    struct Run {
        int16_t dy, dx, n;  // n opaque pixels from (dx, dy) of the rectangle on
    };
    using Runs = std::vector<Run>;
    uint16_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Runs& KeyRunsOf(const Rect& r) const;
    void CopyKeyedRuns(int x, int y, const Surface& src, const Rect& srcRect);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> pixels_;
    mutable std::array<Damage, kDamageRecords> damage_;
    mutable std::array<const void*, kDamageRecords> readers_{};
    // The opaque runs of the rectangles keyed blits have taken, by rectangle; emptied before
    // use when keyRunsValid_ is false.
    mutable bool keyRunsValid_ = false;
    mutable std::unordered_map<uint64_t, Runs> keyRuns_;
};

// True when r lies wholly inside (0, 0, width, height) and is not empty.
bool RectInside(const Rect& r, int width, int height);

}  // namespace surface
