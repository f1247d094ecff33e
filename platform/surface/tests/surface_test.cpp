/*
 * Tests Surface and Damage: pixel access outside the surface, blits refused at every edge,
 * colour-keyed blits over runs of every length and offset, and the kept key runs being dropped by
 * each kind of write. They also test damage per record and reader, CopyMarked, Fill, overlapping
 * copies on one surface, colour conversion, FromImage and DrawText. Most tests compare every pixel
 * with what it should hold. Numbered surfaces give each pixel its own non-black value, so a
 * misplaced pixel shows up.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <array>
#include <functional>
#include <vector>

#include "platform/surface/surface.h"
#include "platform/surface/surface_image.h"

namespace {

using surface::BlitMode;
using surface::Damage;
using surface::Rect;
using surface::Surface;

// A surface whose pixel at (x, y) is 1 + x + 100 y, so every pixel is distinct and not black.
Surface Numbered(int w, int h) {
    // With 1 + x + 100y, pixel (3, 2) holds 204. The surfaces used here stay small enough that no
    // value reaches 0 or wraps past 16 bits.
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, static_cast<uint16_t>(1 + x + 100 * y));
    return s;
}

TEST(SurfaceTest, PixelsOutsideAreIgnoredAndReadAsZero) {
    Surface s(4, 3);
    s.SetPixel(-1, 0, 9);
    s.SetPixel(4, 0, 9);
    s.SetPixel(0, 3, 9);
    s.SetPixel(0, -1, 9);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.Pixel(x, y), 0);
    EXPECT_EQ(s.Pixel(10, 10), 0);
}

TEST(SurfaceTest, BlitThatLeavesEitherSurfaceIsRefusedOnEveryEdge) {
    const Surface src = Numbered(6, 6);
    struct Case {
        const char* what;
        int x, y;
        Rect r;
        bool ok;
    } cases[] = {
        {"fits exactly", 6, 6, {0, 0, 4, 4}, true},
        {"target one past the right", 7, 0, {0, 0, 4, 4}, false},
        {"target one past the bottom", 0, 7, {0, 0, 4, 4}, false},
        {"target left of 0", -1, 0, {0, 0, 4, 4}, false},
        {"target above 0", 0, -1, {0, 0, 4, 4}, false},
        {"source left of 0", 0, 0, {-1, 0, 3, 3}, false},
        {"source above 0", 0, 0, {0, -1, 3, 3}, false},
        {"source past its right", 0, 0, {3, 0, 7, 3}, false},
        {"source past its bottom", 0, 0, {0, 3, 3, 7}, false},
        {"empty source", 0, 0, {2, 2, 2, 4}, false},
        {"reversed source", 0, 0, {3, 3, 1, 1}, false},
        {"far-off target does not wrap", 2147483600, 0, {0, 0, 4, 4}, false},
    };
    for (const Case& c : cases) {
        Surface dst(10, 10);
        EXPECT_EQ(dst.BltFast(c.x, c.y, src, c.r, BlitMode::Opaque), c.ok) << c.what;
        // A new surface is all 0, so any written pixel would show.
        if (!c.ok) {
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) ASSERT_EQ(dst.Pixel(x, y), 0) << c.what;
        }
    }
    Surface dst(10, 10);
    // Copying source (1, 2) to (4, 5) onto (6, 6) to (9, 9): (6, 6) gets 1 + 1 + 200 = 202 and (9,
    // 9) gets 1 + 4 + 500 = 505.
    ASSERT_TRUE(dst.BltFast(6, 6, src, Rect{1, 2, 5, 6}, BlitMode::Opaque));
    EXPECT_EQ(dst.Pixel(6, 6), src.Pixel(1, 2));
    EXPECT_EQ(dst.Pixel(9, 9), src.Pixel(4, 5));
    EXPECT_EQ(dst.Pixel(5, 6), 0);
}

TEST(SurfaceTest, ColourKeyLeavesBlackOutOnlyWhenKeyed) {
    Surface src(3, 1);
    src.SetPixel(0, 0, 0x1234);
    src.SetPixel(1, 0, 0);
    src.SetPixel(2, 0, 0x0001);  // nearly black is still drawn
    for (BlitMode mode : {BlitMode::ColorKeyed, BlitMode::Opaque}) {
        Surface dst(3, 1);
        dst.Fill(0x7777);
        ASSERT_TRUE(dst.BltFast(0, 0, src, src.bounds(), mode));
        EXPECT_EQ(dst.Pixel(0, 0), 0x1234);
        // An opaque blit copies black like any other value.
        EXPECT_EQ(dst.Pixel(1, 0), mode == BlitMode::ColorKeyed ? 0x7777 : 0);
        EXPECT_EQ(dst.Pixel(2, 0), 0x0001);
    }
}

TEST(SurfaceTest, KeyedRowsOfEveryLengthAndOffsetKeepTheKeyOut) {
    // Rows are copied several pixels at a time with a rest one by one: every length and start
    // must give the same picture as pixel by pixel.
    Surface src(40, 2);
    for (int x = 0; x < 40; ++x) {
        // Row 0 is black every third pixel. Row 1 is black except every seventh pixel, which is
        // 0xFFFF.
        src.SetPixel(x, 0, x % 3 == 0 ? 0 : static_cast<uint16_t>(0x8000 + x));  // black every third
        src.SetPixel(x, 1, x % 7 == 0 ? static_cast<uint16_t>(0xFFFF) : 0);
    }
    // The widths fall below, at and past 8, 16 and 32, and the offsets move the start, so every
    // split between several-at-a-time copies and the pixel-by-pixel rest gets tried.
    for (int width : {1, 7, 8, 9, 15, 16, 17, 33}) {
        for (int offset : {0, 1, 3, 5}) {
            Surface dst(50, 2);
            dst.Fill(0x1111);
            ASSERT_TRUE(
                dst.BltFast(offset, 0, src, Rect{offset, 0, offset + width, 2}, BlitMode::ColorKeyed));
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 50; ++x) {
                    const bool inside = x >= offset && x < offset + width;
                    // Source and target share the offset, so target column x shows source column
                    // x. Outside the copied columns p is 0 and the fill must stay.
                    const uint16_t p = inside ? src.Pixel(x, y) : 0;
                    EXPECT_EQ(dst.Pixel(x, y), p != 0 ? p : 0x1111)
                        << "width " << width << " offset " << offset << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(SurfaceTest, KeyedRunsOfEveryLengthAreCopiedWhole) {
    // Opaque runs of 1 to 20 pixels, each followed by a black gap of 1 to 3, in rows that start
    // at different points of the pattern; blitted whole and cut at every side.
    Surface src(120, 4);
    for (int y = 0; y < 4; ++y) {
        // Row y starts at 3y with runs of 1 + y. After a run of length L comes a gap of 1 + L % 3,
        // and L then cycles through 1 to 20. Row 0: a run at 0, a gap of 2, a run at 3 and 4, a
        // gap of 3, then a run at 8 to 10.
        int x = y * 3, length = 1 + y;
        while (x < 120) {
            for (int i = 0; i < length && x < 120; ++i, ++x)
                src.SetPixel(x, y, static_cast<uint16_t>(1 + x + 200 * y));
            x += 1 + length % 3;
            length = length % 20 + 1;
        }
    }
    // These take the whole source, an inner rectangle, the single column 17, and part of one row,
    // so runs are cut on each side.
    for (const Rect& r : {Rect{0, 0, 120, 4}, Rect{5, 1, 61, 3}, Rect{17, 0, 18, 4}, Rect{100, 2, 120, 3}}) {
        Surface dst(130, 6);
        dst.Fill(0x1111);
        ASSERT_TRUE(dst.BltFast(3, 1, src, r, BlitMode::ColorKeyed));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 130; ++x) {
                // Maps a target pixel back to the source by taking away the origin (3, 1) and
                // adding r's corner.
                const int sx = x - 3 + r.Left, sy = y - 1 + r.Top;
                const bool inside = sx >= r.Left && sx < r.Right && sy >= r.Top && sy < r.Bottom;
                const uint16_t p = inside ? src.Pixel(sx, sy) : 0;
                ASSERT_EQ(dst.Pixel(x, y), p != 0 ? p : 0x1111)
                    << r.Left << "," << r.Top << " at " << x << "," << y;
            }
    }
}

// The first keyed blit makes the runs for src's bounds. Each write must drop them, or the second
// blit would copy the old opaque runs.
TEST(SurfaceTest, KeyedBlitsSeeEveryWriteToTheirSource) {
    // The runs kept for keyed blits from a surface must follow each way of writing to it.
    const Surface patch = Numbered(2, 2);
    const uint16_t row[3] = {0x2222, 0, 0x3333};
    const uint16_t mask[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    const struct {
        const char* what;
        std::function<void(Surface&)> write;
    } writes[] = {
        {"SetPixel", [](Surface& s) { s.SetPixel(1, 1, 0); }},
        {"Fill", [](Surface& s) { s.Fill(0x4444); }},
        {"BltFast onto it", [&](Surface& s) { s.BltFast(0, 0, patch, patch.bounds(), BlitMode::Opaque); }},
        {"CopyMarked onto it",
         [&](Surface& s) {
             Damage all(2, 2);
             all.MarkAll();
             s.CopyMarked(1, 1, patch, patch.bounds(), all);
         }},
        {"row()", [](Surface& s) { s.row(2)[0] = 0; }},
        {"data()", [](Surface& s) { s.data()[5] = 0; }},
        {"WriteRowMasked", [&](Surface& s) { s.WriteRowMasked(0, 3, row, mask, 3); }},
    };
    for (const auto& w : writes) {
        // Every third pixel black, so that each write turns some black pixel into colour or back.
        Surface src = Numbered(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x + y) % 3 == 0)
                    src.SetPixel(x, y, 0);
        Surface dst(4, 4);
        ASSERT_TRUE(dst.BltFast(0, 0, src, src.bounds(), BlitMode::ColorKeyed));
        w.write(src);
        // Refilling dst means only the second blit's result can match the expected pixels.
        dst.Fill(0x0101);
        ASSERT_TRUE(dst.BltFast(0, 0, src, src.bounds(), BlitMode::ColorKeyed));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint16_t p = src.Pixel(x, y);
                ASSERT_EQ(dst.Pixel(x, y), p != 0 ? p : 0x0101) << w.what << " at " << x << "," << y;
            }
    }
}

TEST(SurfaceTest, DamageRecordsWhatWasWrittenForEachReader) {
    using Spans = std::vector<std::array<int, 3>>;
    auto marked = [](const Damage& d) {
        Spans spans;
        d.ForEachSpan([&](int y, int x0, int x1) { spans.push_back({y, x0, x1}); });
        return spans;
    };
    // 100 pixels make seven 16-pixel blocks, the last cut at 100.
    const Spans everything{{0, 0, 100}, {1, 0, 100}, {2, 0, 100}, {3, 0, 100}, {4, 0, 100}, {5, 0, 100}};
    Surface s(100, 6);  // blocks of 16 pixels
    // Only the addresses of a and b are used, to name two readers.
    const int a = 0, b = 0;
    auto taken = [&](int record, const void* reader) {
        Damage d(100, 6);
        s.AddDamage(record, reader, d);
        return marked(d);
    };
    // A new surface counts as written all over, to every reader.
    EXPECT_EQ(taken(Surface::kLayerDamage, &a), everything);
    s.ClearDamage(Surface::kLayerDamage, &a);
    EXPECT_EQ(taken(Surface::kLayerDamage, &a), Spans{});
    // Column 20 is in block 1, which gives the span {1, 16, 32}.
    s.SetPixel(20, 1, 7);
    // Numbered has no black pixels, so all of x 40 to 69 on rows 3 and 4 is written, which is
    // blocks 2 to 4, or 32 to 80.
    s.BltFast(40, 3, Numbered(30, 2), Rect{0, 0, 30, 2}, BlitMode::ColorKeyed);
    const uint16_t px[2] = {1, 2}, keep[2] = {0xFFFF, 0xFFFF};
    s.WriteRowMasked(-1, 5, px, keep, 2);                                  // only x = 0 is on it
    // 98 + 4 passes the width of 100, so nothing is marked.
    s.BltFast(98, 0, Numbered(4, 4), Rect{0, 0, 4, 4}, BlitMode::Opaque);  // refused
    EXPECT_EQ(taken(Surface::kLayerDamage, &a), (Spans{{1, 16, 32}, {3, 32, 80}, {4, 32, 80}, {5, 0, 16}}));
    // The other record is kept apart, and to another reader the whole surface counts as written.
    EXPECT_EQ(taken(Surface::kPresentationDamage, &a), everything);
    EXPECT_EQ(taken(Surface::kLayerDamage, &b), everything);
    s.ClearDamage(Surface::kLayerDamage, &b);
    // b cleared the record last, so to a it now counts as written all over.
    EXPECT_EQ(taken(Surface::kLayerDamage, &a), everything);
    s.Fill(1);
    EXPECT_EQ(taken(Surface::kLayerDamage, &b), everything);
    // Writes that leave every pixel as it was count as none.
    s.ClearDamage(Surface::kLayerDamage, &b);
    // After Fill(1) this pixel already holds 1.
    s.SetPixel(3, 3, 1);
    // Only the second pixel changes, from 1 to 2, which marks block 0 of row 2; the repeated write
    // changes nothing.
    s.WriteRowMasked(0, 2, px, keep, 2);
    s.WriteRowMasked(0, 2, px, keep, 2);
    EXPECT_EQ(taken(Surface::kLayerDamage, &b), (Spans{{2, 0, 16}}));
    Surface ones(100, 6);
    ones.Fill(1);
    s.BltFast(0, 0, ones, ones.bounds(), BlitMode::Opaque);
    s.ClearDamage(Surface::kLayerDamage, &b);
    // s already holds all ones, so this copy changes no pixel and marks nothing.
    s.BltFast(0, 0, ones, ones.bounds(), BlitMode::Opaque);
    EXPECT_EQ(taken(Surface::kLayerDamage, &b), Spans{});
}

TEST(SurfaceTest, CopyMarkedCopiesTheMarkedPartsAndRefusesWhatBltFastRefuses) {
    const Surface src = Numbered(40, 4);
    Damage where(40, 4);
    where.Mark(Rect{20, 1, 21, 3});  // the block of 16 columns from 16, rows 1 and 2
    Surface dst(45, 6);
    // Source columns 16 to 31 land at target x 8 to 23, and source rows 1 and 2 land at target
    // rows 2 and 3; everything else stays 0.
    ASSERT_TRUE(dst.CopyMarked(2, 1, src, Rect{10, 0, 40, 4}, where));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 45; ++x) {
            const int sx = x - 2 + 10, sy = y - 1;
            const bool copied = sy >= 1 && sy <= 2 && sx >= 16 && sx < 32;
            ASSERT_EQ(dst.Pixel(x, y), copied ? src.Pixel(sx, sy) : 0) << x << "," << y;
        }
    // 20 + 30 = 50 passes the target's width of 45.
    EXPECT_FALSE(dst.CopyMarked(20, 0, src, Rect{10, 0, 40, 4}, where));  // leaves the target
    EXPECT_FALSE(dst.CopyMarked(0, 0, src, Rect{10, 0, 41, 4}, where));   // leaves the source
    // A damage map of another size counts as everything.
    Surface all(40, 4);
    ASSERT_TRUE(all.CopyMarked(0, 0, src, src.bounds(), Damage(8, 8)));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(all.Pixel(x, y), src.Pixel(x, y));
}

TEST(SurfaceTest, FillReachesEveryPixel) {
    // These widths fall on both sides of 8 and leave a remainder.
    for (int w : {1, 7, 8, 13}) {
        Surface s(w, 3);
        s.Fill(0xABCD);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(s.Pixel(x, y), 0xABCD) << w << " " << x << "," << y;
    }
}

TEST(SurfaceTest, OverlappingCopiesOnOneSurfaceActLikeMemmove) {
    // The terrain scroll copies a layer onto itself shifted in every direction.
    const int dirs[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 3}, {-3, -2}, {3, -1}};
    for (const auto& d : dirs) {
        Surface s = Numbered(8, 8);
        // A copy of the pixels before the blit, since the blit overwrites its own source.
        const Surface before = s;
        // The source loses the shifted-out edge so that the target stays inside. For (2, 3) the
        // source is {0, 0, 6, 5}, written at (2, 3); for (-3, -2) it is {3, 2, 8, 8}, written at
        // (0, 0).
        const Rect src{std::max(0, -d[0]), std::max(0, -d[1]), 8 - std::max(0, d[0]), 8 - std::max(0, d[1])};
        const int x = src.Left + d[0], y = src.Top + d[1];
        ASSERT_TRUE(s.BltFast(x, y, s, src, BlitMode::Opaque)) << d[0] << "," << d[1];
        for (int j = 0; j < src.Height(); ++j)
            for (int i = 0; i < src.Width(); ++i)
                ASSERT_EQ(s.Pixel(x + i, y + j), before.Pixel(src.Left + i, src.Top + j))
                    << d[0] << "," << d[1] << " at " << i << "," << j;
    }
}

TEST(SurfaceTest, KeyedOverlappingCopyReadsTheUntouchedSource) {
    Surface s(4, 1);
    s.SetPixel(0, 0, 5);
    s.SetPixel(1, 0, 0);
    s.SetPixel(2, 0, 7);
    s.SetPixel(3, 0, 9);
    // The target overlaps the source shifted one to the right, so each pixel must be read as it
    // was before the blit began.
    ASSERT_TRUE(s.BltFast(1, 0, s, Rect{0, 0, 3, 1}, BlitMode::ColorKeyed));
    EXPECT_EQ(s.Pixel(0, 0), 5);
    EXPECT_EQ(s.Pixel(1, 0), 5);
    EXPECT_EQ(s.Pixel(2, 0), 7);  // the black source pixel left the old 7 in place
    EXPECT_EQ(s.Pixel(3, 0), 7);
}

TEST(SurfaceTest, ColourConversionCutsChannelsToTheirTopBits) {
    EXPECT_EQ(surface::ToRgb565(surface::Rgb(255, 255, 255)), 0xFFFF);
    EXPECT_EQ(surface::ToRgb565(surface::Rgb(255, 0, 0)), 0xF800);
    EXPECT_EQ(surface::ToRgb565(surface::Rgb(0, 255, 0)), 0x07E0);
    EXPECT_EQ(surface::ToRgb565(surface::Rgb(0, 0, 255)), 0x001F);
    // 7 >> 3 and 3 >> 2 are both 0, so this colour turns black.
    EXPECT_EQ(surface::ToRgb565(surface::Rgb(7, 3, 7)), 0);  // turns black: transparent
    // Red 8 gives 0x0800, green 4 gives 0x20 and blue 8 gives 0x01, which adds up to 0x0821.
    EXPECT_EQ(surface::ToRgb565(surface::Rgb(8, 4, 8)), 0x0821);
}

TEST(SurfaceTest, FromImageKeepsSizeAndConvertsEveryFormat) {
    for (QImage::Format f :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_Indexed8}) {
        QImage img(3, 2, QImage::Format_RGB32);
        img.fill(Qt::black);
        img.setPixel(0, 0, qRgb(255, 0, 0));
        img.setPixel(2, 1, qRgb(0, 0, 255));
        img.setPixel(1, 0, qRgb(6, 2, 6));
        const Surface s = surface::FromImage(img.convertToFormat(f));
        ASSERT_EQ(s.width(), 3);
        ASSERT_EQ(s.height(), 2);
        EXPECT_EQ(s.Pixel(0, 0), 0xF800) << f;
        EXPECT_EQ(s.Pixel(2, 1), 0x001F) << f;
        // (6, 2, 6) loses all its bits and reads as black.
        EXPECT_EQ(s.Pixel(1, 0), 0) << f;
        EXPECT_EQ(s.Pixel(1, 1), 0) << f;
    }
    EXPECT_TRUE(surface::FromImage(QImage()).empty());
}

TEST(SurfaceTest, TextIsDrawnInItsColourOnATransparentBackground) {
    Surface s(60, 20);
    s.Fill(0x1111);
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    surface::DrawText(s, 2, 2, "写W", font, surface::Rgb(255, 255, 255));
    int white = 0, other = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            if (s.Pixel(x, y) == 0xFFFF)
                ++white;
            else if (s.Pixel(x, y) != 0x1111)
                ++other;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(white + other, 20);
    // The background stays: most pixels are untouched.
    EXPECT_LT(white + other, 60 * 20 / 2);
    // Text running off every edge is cut, not written outside.
    surface::DrawText(s, -30, -8, "写写写写写写写写写写", font, surface::Rgb(255, 0, 0));
    surface::DrawText(s, 50, 15, "写写写写", font, surface::Rgb(255, 0, 0));
    Surface none;
    // An empty surface returns before any wrapping or painting.
    surface::DrawText(none, 0, 0, "x", font, 0);
}

}  // namespace
