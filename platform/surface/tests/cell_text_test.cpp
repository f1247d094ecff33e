/*
 * Tests CellText, which turns text into masks of 12-row cells, 16 pixels wide for Chinese glyphs
 * and symbols and 8 for Latin ones, and draws them in a colour with an optional dark outline.
 * InkBox finds each mask's ink bounds, so the tests can check which cells and rows a glyph uses.
 * Other tests compare every pixel of a drawn surface with the mask, with and without the outline,
 * in several colours, and draw text at positions that leave the surface on each side.
 */
#include "platform/surface/cell_text.h"

#include <gtest/gtest.h>
#include <QFontInfo>

namespace {

using surface::CellText;

// The ink's bounding box of a mask: {left, top, right, bottom}, inclusive; all -1 when empty.
std::array<int, 4> InkBox(const CellText::Mask& m) {
    // Starting at -1 lets the first ink pixel set all four edges at once; a single ink pixel at
    // (3, 5) gives {3, 5, 3, 5}.
    std::array<int, 4> box{-1, -1, -1, -1};
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!m.ink[static_cast<size_t>(y * m.width + x)])
                continue;
            if (box[0] < 0) {
                box = {x, y, x, y};
                continue;
            }
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
    return box;
}

TEST(CellText, TheBattleFontIsInstalled) {
    // QFontInfo reports the family actually matched, not the one asked for, so this fails when the
    // font is missing; the mask sizes below depend on it.
    EXPECT_EQ(QFontInfo(surface::CellFont()).family(), QStringLiteral("WenQuanYi Micro Hei Mono"));
}

TEST(CellText, EachGlyphStaysInsideItsCells) {
    CellText text;
    // Chinese glyphs leave the last row free, so that lines 12 pixels apart never touch; Latin
    // descenders may use it.
    const struct {
        const char* glyph;
        int width;
        int lastRow;
    } cases[] = {
        {"钢", 16, 10}, {"翼", 16, 10}, {"军", 16, 10}, {"★", 16, 10}, {"》", 16, 10}, {"：", 16, 10},
        {"W", 8, 11},   {"M", 8, 11},   {"g", 8, 11},   {"j", 8, 11},  {"0", 8, 11},   {"(", 8, 11},
    };
    for (const auto& c : cases) {
        const CellText::Mask& m = text.MaskOf(c.glyph);
        EXPECT_EQ(m.width, c.width) << c.glyph;
        EXPECT_EQ(m.height, 12) << c.glyph;
        const auto box = InkBox(m);
        EXPECT_GE(box[0], 0) << c.glyph << " has ink";
        EXPECT_LT(box[2], c.width) << c.glyph;
        EXPECT_LE(box[3], c.lastRow) << c.glyph;
    }
    // A text is as wide as its cells, whatever its characters.
    EXPECT_EQ(text.MaskOf("军费: 0075").width, 80);
    EXPECT_EQ(text.MaskOf("").width, 0);
}

TEST(CellText, OutlineRingsTheInkInTheDarkColour) {
    const uint16_t grass = surface::ToRgb565(40, 120, 40);
    const uint16_t yellow = surface::ToRgb565(193, 209, 3);
    const uint16_t dark = surface::ToRgb565(surface::kTextOutlineColor);
    surface::Surface s(60, 30);
    s.Fill(grass);
    CellText text;
    text.Draw(s, 10, 8, "钢W", surface::Rgb(193, 209, 3), true);
    const CellText::Mask& m = text.MaskOf("钢W");
    // Maps surface coordinates to mask coordinates by taking away the draw origin (10, 8);
    // anything outside the mask counts as no ink.
    auto ink = [&](int x, int y) {
        x -= 10;
        y -= 8;
        return x >= 0 && y >= 0 && x < m.width && y < m.height && m.ink[static_cast<size_t>(y * m.width + x)];
    };
    int outlined = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) near = near || ink(x + dx, y + dy);
            // A pixel with no ink but with ink in its 3 × 3 neighbourhood must take the outline
            // colour, which gives a ring one pixel wide; all other pixels keep the grass.
            const uint16_t expected = ink(x, y) ? yellow : near ? dark : grass;
            ASSERT_EQ(s.Pixel(x, y), expected) << x << "," << y;
            outlined += expected == dark;
        }
    // Makes sure the outline was drawn at all, not just that no wrong pixel appeared.
    EXPECT_GT(outlined, 20);
    // Without the outline only the ink changes.
    surface::Surface plain(60, 30);
    plain.Fill(grass);
    text.Draw(plain, 10, 8, "钢W", surface::Rgb(193, 209, 3));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(plain.Pixel(x, y), ink(x, y) ? yellow : grass) << x << "," << y;
}

TEST(CellText, TheSameTextTakesEachColourItIsDrawnIn) {
    CellText text;
    const CellText::Mask& m = text.MaskOf("钢W");
    // The first colour comes back last, so a draw in that colour after white and black must still
    // use it; black (0) is drawn as ink like any other colour.
    for (uint32_t color : {surface::Rgb(193, 209, 3), 0xFFFFFFu, 0u, surface::Rgb(193, 209, 3)}) {
        surface::Surface s(40, 20);
        s.Fill(0x1234);
        text.Draw(s, 3, 4, "钢W", color);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const int mx = x - 3, my = y - 4;
                const bool ink = mx >= 0 && my >= 0 && mx < m.width && my < m.height &&
                                 m.ink[static_cast<size_t>(my * m.width + mx)];
                ASSERT_EQ(s.Pixel(x, y), ink ? surface::ToRgb565(color) : 0x1234)
                    << color << " " << x << "," << y;
            }
    }
}

TEST(CellText, TextOffTheEdgesIsCut) {
    surface::Surface s(20, 10);
    CellText text;
    // These origins straddle each edge and corner, or lie far off. The test has no assertions: it
    // passes when the draws finish without writing outside the 20 × 10 pixels.
    for (auto [x, y] : {std::pair{-30, -8}, {15, 5}, {-1, -1}, {19, 9}, {500, 500}, {-500, 0}})
        text.Draw(s, x, y, "写写写写 gj", 0xFFFFFF, true);
    surface::Surface none;
    // A default surface is empty, and drawing on it must do nothing.
    text.Draw(none, 0, 0, "x", 0xFFFFFF, true);
}

}  // namespace
