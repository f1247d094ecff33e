/*
 * Checks Drawing against a tiny fixture in which Lib can recompute every source pixel, so each
 * expected value traces back to a source coordinate. Each test builds a Drawing over the fixture's
 * DisplayState d and GraphicsTables t, draws, and then reads the back buffer, the terrain surface
 * or the world surface. Changed counts non-zero pixels, which shows that nothing beyond the
 * expected pixels was written. The cases cover centring and clipping of pictures, refused pictures
 * and modes, keyed against opaque copies, terrain and sprite frames, centred pictures, layer
 * tests, pixel runs, boxes, lines, particle colours and text centring.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <array>
#include <cstdlib>

#include "game/shell/drawing/drawing.h"
#include "game/shell/graphics/testing/picture_defs.h"

namespace {

using shell::Drawing;

// A 40 x 30 screen (view 40 x 20 above a 10-pixel panel) and one library of 12 x 4 pixels whose
// pixel (x, y) is 1 + x + 16 y, except column 1, which is black (transparent when keyed).
class DrawingTest : public ::testing::Test {
protected:
    // The half sizes are set by hand and must stay half the screen, because later tests rely on
    // them: DrawPicCentred(2) lands its source (0, 0) at (20 - 2, 15 - 2) = (18, 13). LayerRect
    // and both layers are 40 x 20, the view without the panel, and that is where terrain and
    // sprite clipping stops.
    void SetUp() override {
        d.ScreenWidth = 40;
        d.ScreenHeight = 30;
        d.HalfScreenWidth = 20;
        d.HalfScreenHeight = 15;
        d.BackBuffer = surface::Surface(40, 30);
        d.LayerRect = surface::Rect{0, 0, 40, 20};
        d.TerrainSurface = surface::Surface(40, 20);
        d.WorldSurface = surface::Surface(40, 20);
        // Column 1 is left 0 so that a keyed copy visibly skips it. Every other pixel is distinct:
        // for example (4, 0) is 5 and (5, 1) is 1 + 5 + 16 = 22.
        surface::Surface lib(12, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x)
                lib.SetPixel(x, y, x == 1 ? 0 : static_cast<uint16_t>(1 + x + 16 * y));
        d.LibrarySurfaces[1] = lib;
        t.GraphicsLibraries[1].InUse = true;
        Pic(1, 0, 0, 5, 3);  // odd sizes: halves 2 and 1
        Pic(2, 0, 0, 4, 4);
        Pic(3, 0, 0, 12, 4);
        // Picture 4 is picture 1 pointing at library -1, which is the case of a picture whose
        // library does not exist.
        t.PicDefs[4] = t.PicDefs[1];
        t.PicDefs[4].LibraryIndex = -1;
    }
    void Pic(int n, int x, int y, int w, int h) {
        shell::testing::DefinePicture(t.PicDefs[n], 1, x, y, w, h);
    }
    // Repeats the formula of SetUp, so expected colours are computed rather than read back from
    // the surface under test.
    static uint16_t Lib(int x, int y) { return x == 1 ? 0 : static_cast<uint16_t>(1 + x + 16 * y); }
    // Counts pixels that are not 0. Tests clear a surface with Fill(0) before drawing, so the
    // count is just what the draw wrote.
    static int Changed(const surface::Surface& s) {
        int n = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += s.Pixel(x, y) != 0;
        return n;
    }
    shell::DisplayState d;
    shell::GraphicsTables t;
};

TEST_F(DrawingTest, PictureIsCentredAndCutAtEveryEdgeByItsTrueEdges) {
    struct Case {
        const char* what;
        double x, y;
        int left, top;   // where source (0, 0) lands
        int cols, rows;  // visible size
    } cases[] = {
        {"inside", 10, 10, 8, 9, 5, 3},
        {"right edge, odd width", 38, 10, 36, 9, 4, 3},
        {"bottom edge, odd height", 10, 29, 8, 28, 5, 2},
        {"left edge", 0, 10, -2, 9, 3, 3},
        {"top edge", 10, 0, 8, -1, 5, 2},
        {"halves round to even", 10.5, 10.5, 8, 10, 5, 3},
        {"one column left", -2, 10, -4, 9, 1, 3},
    };
    // Cases traced with picture 1 (5 x 3, halves 2 and 1): at x 38 the left column is 36, so
    // columns 36 to 39 show, 4 of 5. At y 0 the top is -1, so rows 0 and 1 show. At 10.5 the left
    // is 8.5 and the top 9.5, rounded to even as 8 and 10. At x -2 only source column 4 lands, at
    // screen column 0.
    for (const Case& c : cases) {
        // Each case starts from a black buffer, since the last case's pixels would otherwise
        // remain and break the per-pixel check.
        d.BackBuffer.Fill(0);
        Drawing draw(d, t);
        // Mode 2 copies opaquely, so source column 1 is written as 0 as well and the check need
        // not treat it apart.
        draw.DrawPic(c.x, c.y, 1, 2);
        int drawn = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // Every screen pixel is checked, so a stray non-zero pixel outside the visible
                // rectangle fails just as a wrong one inside does.
                const int sx = x - c.left, sy = y - c.top;
                const bool inside = sx >= 0 && sx < 5 && sy >= 0 && sy < 3;
                ASSERT_EQ(d.BackBuffer.Pixel(x, y), inside ? Lib(sx, sy) : 0)
                    << c.what << " at " << x << "," << y;
                drawn += inside;
            }
        // The count checks the expected visible size independently of the per-pixel comparison.
        EXPECT_EQ(drawn, c.cols * c.rows) << c.what;
    }
}

// Off positions traced with picture 1: x -3 puts the columns at -5 to -1 and x 42 at 40 to 44; y
// -2 puts the rows at -3 to -1 and y 31 at 30 to 32. All of these lie wholly outside the 40 x 30
// screen.
TEST_F(DrawingTest, NothingIsDrawnForBadPicturesModesOrWhollyOffPositions) {
    Drawing draw(d, t);
    const struct {
        const char* what;
        double x, y;
        int pic, mode;
    } cases[] = {
        {"mode 3", 10, 10, 1, 3},         {"mode 0", 10, 10, 1, 0},          {"picture 0", 10, 10, 0, 1},
        {"picture -1", 10, 10, -1, 1},    {"sprite none", 10, 10, -999, 1},  {"picture 201", 10, 10, 201, 1},
        {"unused picture", 10, 10, 9, 1}, {"unknown library", 10, 10, 4, 1}, {"off left", -3, 10, 1, 1},
        {"off right", 42, 10, 1, 1},      {"off top", 10, -2, 1, 1},         {"off bottom", 10, 31, 1, 1},
    };
    for (const auto& c : cases) {
        draw.DrawPic(c.x, c.y, c.pic, c.mode);
        // The terrain call is made for every case too; the final check after the loop covers the
        // world and terrain surfaces as well as the back buffer.
        draw.DrawPicToTerrain(c.x, c.y, c.pic, 0, c.mode);
        ASSERT_EQ(Changed(d.BackBuffer), 0) << c.what;
    }
    // Sprite -999 with a non-empty label must draw neither the picture nor the label.
    draw.DrawSpriteFrame(10, 10, -999, 0, 0, 0, "x");
    draw.DrawPicCentred(0);
    EXPECT_EQ(Changed(d.BackBuffer) + Changed(d.WorldSurface) + Changed(d.TerrainSurface), 0);
}

// The buffer is filled with a non-zero colour so that a skipped pixel can be told apart from a
// written black one; (9, 9) is source column 1.
TEST_F(DrawingTest, KeyedModeLeavesBlackOut) {
    Drawing draw(d, t);
    d.BackBuffer.Fill(0x5555);
    draw.DrawPic(10, 10, 1, 1);
    EXPECT_EQ(d.BackBuffer.Pixel(8, 9), Lib(0, 0));
    EXPECT_EQ(d.BackBuffer.Pixel(9, 9), 0x5555);
    draw.DrawPic(10, 10, 1, 2);
    EXPECT_EQ(d.BackBuffer.Pixel(9, 9), 0);
}

TEST_F(DrawingTest, TerrainTakesTheColumnAndItsOwnBounds) {
    Drawing draw(d, t);
    // Picture 2 is 4 x 4 with halves 2, so the point (2, 2) puts the first drawn pixel at (0, 0).
    // Column index 2 times width 4 offsets the source by 8.
    draw.DrawPicToTerrain(2, 2, 2, 2, 2);  // third 4 x 4 frame: source columns 8 to 11
    EXPECT_EQ(d.TerrainSurface.Pixel(0, 0), Lib(8, 0));
    EXPECT_EQ(d.TerrainSurface.Pixel(3, 3), Lib(11, 3));
    // With y 19 the top is 17, so rows 17 to 19 fit inside the 20-row layer, and screen row 19
    // holds source row 2.
    draw.DrawPicToTerrain(10, 19, 2, 0, 2);  // cut at the layer's bottom (20), not the screen's
    EXPECT_EQ(d.TerrainSurface.Pixel(8, 19), Lib(0, 2));
    // Terrain drawing writes only the terrain surface.
    EXPECT_EQ(Changed(d.BackBuffer), 0);
}

TEST_F(DrawingTest, SpriteFrameIsClippedToTheLayerAndLabelled) {
    Drawing draw(d, t);
    // Unlike DrawPic, the frame's source (0, 0) lands at the given point itself, so (38, 18) holds
    // the frame's first pixel. The 40 x 20 layer then leaves only columns 38 to 39 and rows 18 to
    // 19.
    draw.DrawSpriteFrame(38, 18, 2, 1, 0, 0, "");  // frame 1: source columns 4 to 7, cut to 2 x 2
    EXPECT_EQ(d.WorldSurface.Pixel(38, 18), Lib(4, 0));
    EXPECT_EQ(d.WorldSurface.Pixel(39, 19), Lib(5, 1));
    EXPECT_EQ(Changed(d.WorldSurface), 4);
    d.WorldSurface.Fill(0);
    draw.DrawSpriteFrame(20, 15, 2, 0, 0, 0, "敌");
    // Only rows 0 to 14 are scanned, above the sprite's top at 15, so any ink found there belongs
    // to the label.
    int above = 0, white = 0, dark = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 40; ++x) {
            above += d.WorldSurface.Pixel(x, y) != 0;
            white += d.WorldSurface.Pixel(x, y) == surface::ToRgb565(shell::kSpriteLabelColor);
            dark += d.WorldSurface.Pixel(x, y) == surface::ToRgb565(surface::kTextOutlineColor);
        }
    EXPECT_GT(above, 0);  // the label, white with a dark outline that reads on any ground
    EXPECT_GT(white, 0);
    EXPECT_GT(dark, white / 2);
    EXPECT_EQ(d.WorldSurface.Pixel(20, 15), Lib(0, 0));  // the picture over it
    // A label at a picture cut at the top lies above the layer: only its lower part shows.
    draw.DrawSpriteFrame(5, -2, 2, 0, 0, 0, "敌");
    EXPECT_EQ(d.WorldSurface.Pixel(5, 0), Lib(0, 2));
}

TEST_F(DrawingTest, CentredPictureIsOpaqueAndRefusedWhenTooLarge) {
    Drawing draw(d, t);
    // Centred on the 40 x 30 screen with halves 2, source (0, 0) lands at (18, 13).
    draw.DrawPicCentred(2);
    EXPECT_EQ(d.BackBuffer.Pixel(18, 13), Lib(0, 0));
    EXPECT_EQ(d.BackBuffer.Pixel(19, 13), 0);  // black drawn opaque
    // Picture 5 copies picture 3, which is 12 pixels wide and so wider than the 10-pixel screen
    // set below.
    t.PicDefs[5] = t.PicDefs[3];
    d.BackBuffer.Fill(0);
    // These changes go to d itself after draw was built, and the test expects draw to see them.
    d.ScreenWidth = 10;  // a screen narrower than the picture
    d.HalfScreenWidth = 5;
    d.BackBuffer = surface::Surface(10, 30);
    draw.DrawPicCentred(5);
    EXPECT_EQ(Changed(d.BackBuffer), 0);
}

TEST_F(DrawingTest, WorldLayerClipTests) {
    Drawing draw(d, t);
    // x is taken as the picture's left edge. 141 minus the view's 100 gives 41, past the 40-wide
    // layer, while 140 is still on it. 95 plus width 4 minus 100 is -1, left of the layer. 111
    // minus 90 is 21, below the 20-row layer.
    EXPECT_FALSE(draw.PicOffWorldLayer(100, 100, 2, 90, 90));
    EXPECT_TRUE(draw.PicOffWorldLayer(141, 100, 2, 100, 90));  // 41 > 40
    EXPECT_FALSE(draw.PicOffWorldLayer(140, 100, 2, 100, 90));
    EXPECT_TRUE(draw.PicOffWorldLayer(95, 100, 2, 100, 90));  // 95 + 4 - 100 < 0
    EXPECT_FALSE(draw.PicOffWorldLayer(96, 100, 2, 100, 90));
    EXPECT_TRUE(draw.PicOffWorldLayer(100, 111, 2, 100, 90));
    EXPECT_TRUE(draw.PointOffWorldLayer(-1, 0));
    // Both far edges are inclusive: (40, 20) is on the layer, while 40.5 is past it.
    EXPECT_FALSE(draw.PointOffWorldLayer(40, 20));
    EXPECT_TRUE(draw.PointOffWorldLayer(40.5, 0));
}

TEST_F(DrawingTest, PixelRunsFollowTheirDirection) {
    Drawing draw(d, t);
    // Runs draw only between GetBackBufferDC and ReleaseBackBufferDC; the last call comes after
    // the release and must write nothing.
    draw.GetBackBufferDC();
    const uint16_t c = surface::ToRgb565(surface::Rgb(255, 255, 255));
    // Directions 1 to 4 step up, right, down and left, and 7 draws only the start pixel. A length
    // of 3 writes 4 pixels, the start included.
    const struct { int dir, dx, dy; } cases[] = {{1, 0, -1}, {2, 1, 0}, {3, 0, 1}, {4, -1, 0}, {7, 0, 0}};
    for (const auto& k : cases) {
        d.BackBuffer.Fill(0);
        draw.DrawPixelRun(20, 15, 3, 255, 255, 255, k.dir);
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(d.BackBuffer.Pixel(20 + i * k.dx, 15 + i * k.dy), c) << k.dir;
        EXPECT_EQ(Changed(d.BackBuffer), k.dir == 7 ? 1 : 4) << k.dir;
    }
    d.BackBuffer.Fill(0);
    // Starting at column 38 and going right, only columns 38 and 39 are on the 40-wide screen.
    draw.DrawPixelRun(38, 0, 5, 255, 255, 255, 2);  // runs off the edge: the rest is ignored
    EXPECT_EQ(Changed(d.BackBuffer), 2);
    draw.ReleaseBackBufferDC();
    draw.DrawPixelRun(5, 5, 1, 255, 0, 0, 2);  // no drawing surface: nothing
    EXPECT_EQ(d.BackBuffer.Pixel(5, 5), 0);
}

TEST_F(DrawingTest, BoxModeOneIsTheSameOutlineWithCornersSwapped) {
    Drawing draw(d, t);
    draw.GetBackBufferDC();
    // With corners (5, 4) and (12, 9), the top and bottom rows are 8 pixels each and the sides add
    // the 4 rows between them: 24 in all.
    draw.DrawBox(5, 4, 12, 9, 0, 255, 0, 0, 0, 0, 1);
    const surface::Surface a = d.BackBuffer;
    EXPECT_EQ(Changed(a), 2 * 8 + 2 * 4);
    EXPECT_EQ(a.Pixel(6, 5), 0);  // only the outline
    d.BackBuffer.Fill(0);
    draw.DrawBox(12, 9, 5, 4, 0, 255, 0, 0, 0, 0, 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(d.BackBuffer.Pixel(x, y), a.Pixel(x, y));
    // Mode 2 draws the outline with lines: the same pixels here.
    d.BackBuffer.Fill(0);
    draw.DrawBox(5, 4, 12, 9, 0, 255, 0, 0, 255, 0, 2);
    EXPECT_EQ(Changed(d.BackBuffer), Changed(a));
}

TEST_F(DrawingTest, ShadedLineRisesItsRedByRoundedSteps) {
    Drawing draw(d, t);
    draw.GetBackBufferDC();
    draw.DrawLine(0, 0, 10, 0, 0, 0, 0, 255, 0, 0, 2);
    // Red rises by 255 / 10 = 25.5 per pixel and halves round to even: 25.5 gives 26, 76.5 gives
    // 76, 127.5 gives 128 and 229.5 gives 230.
    const int reds[] = {0, 26, 51, 76, 102, 128, 153, 178, 204, 230, 255};
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(d.BackBuffer.Pixel(i, 0), surface::ToRgb565(reds[i], 0, 0)) << i;
    // The end point is the last pixel drawn, so column 11 stays black.
    EXPECT_EQ(d.BackBuffer.Pixel(11, 0), 0);
}

TEST_F(DrawingTest, LinesStepAlongTheirLongerAxis) {
    Drawing draw(d, t);
    draw.GetBackBufferDC();
    const uint16_t w = 0xFFFF;
    struct Case {
        double x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    } cases[] = {
        {3, 3, 3, 3, {{3, 3}}},
        {5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}}},
        {1, 5, 1, 2, {{1, 5}, {1, 4}, {1, 3}, {1, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}},  // 0.5 and 1.5 round to even
        {2, 6, 0, 0, {{2, 6}, {2, 5}, {1, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
    };
    // Each line has one pixel per unit of its longer axis, ends included. Going from (2, 6) to (0,
    // 0) takes 6 steps of -1/3 in x: 2, 1.67, 1.33, 1, 0.67, 0.33, 0, which round to 2, 2, 1, 1,
    // 1, 0, 0.
    for (const Case& c : cases) {
        d.BackBuffer.Fill(0);
        draw.DrawLine(c.x1, c.y1, c.x2, c.y2, 255, 255, 255, 0, 0, 0, 1);
        for (auto [x, y] : c.pixels)
            EXPECT_EQ(d.BackBuffer.Pixel(x, y), w) << c.x1 << "," << c.y1 << " " << x << "," << y;
        EXPECT_EQ(Changed(d.BackBuffer), static_cast<int>(c.pixels.size())) << c.x1 << "," << c.y1;
    }
    // Another mode: the first pixel in the colour, the rest black.
    d.BackBuffer.Fill(0x1111);
    draw.DrawLine(0, 0, 3, 0, 255, 255, 255, 0, 0, 0, 5);
    EXPECT_EQ(d.BackBuffer.Pixel(0, 0), w);
    EXPECT_EQ(d.BackBuffer.Pixel(1, 0), 0);
    EXPECT_EQ(d.BackBuffer.Pixel(3, 0), 0);
    EXPECT_EQ(d.BackBuffer.Pixel(4, 0), 0x1111);
    // Far outside: nothing written, no endless loop.
    draw.DrawLine(-500, -500, -400, -100, 255, 255, 255, 0, 0, 0, 1);
}

TEST_F(DrawingTest, ParticleColours) {
    // Modes 1 to 3 give one channel, 4 grey, 5 red with green, and 6 half green with full blue.
    // Values round half to even and clamp at 255, and modes 0 and 7 give no colour.
    EXPECT_EQ(shell::ParticleColor(100, 1), surface::Rgb(100, 0, 0));
    EXPECT_EQ(shell::ParticleColor(100, 2), surface::Rgb(0, 100, 0));
    EXPECT_EQ(shell::ParticleColor(100, 3), surface::Rgb(0, 0, 100));
    EXPECT_EQ(shell::ParticleColor(100, 4), surface::Rgb(100, 100, 100));
    EXPECT_EQ(shell::ParticleColor(100, 5), surface::Rgb(100, 100, 0));
    EXPECT_EQ(shell::ParticleColor(100, 6), surface::Rgb(0, 50, 100));
    EXPECT_EQ(shell::ParticleColor(100.5, 1), surface::Rgb(100, 0, 0));
    EXPECT_EQ(shell::ParticleColor(101, 6), surface::Rgb(0, 50, 101));  // 50.5 to even
    EXPECT_EQ(shell::ParticleColor(300, 1), surface::Rgb(255, 0, 0));
    EXPECT_EQ(shell::ParticleColor(100, 0), std::nullopt);
    EXPECT_EQ(shell::ParticleColor(100, 7), std::nullopt);
}

TEST_F(DrawingTest, TextTakesTheDefaultColourAndCentresByItsDrawnWidth) {
    d.BackBuffer = surface::Surface(200, 60);
    d.ScreenWidth = 200;
    d.HalfScreenWidth = 100;
    Drawing draw(d, t);
    // A colour of 0 is replaced by kDefaultTextColor, and WriteText returns the colour it actually
    // used.
    EXPECT_EQ(draw.WriteText("A", 0, 0, 0), shell::kDefaultTextColor);
    EXPECT_EQ(draw.WriteText("A", 0, 0, surface::Rgb(1, 2, 3), 2), surface::Rgb(1, 2, 3));
    // The ink's left and right columns and its top and bottom rows.
    auto ink = [&] {
        std::array<int, 4> box{1000, 1000, -1, -1};
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                if (d.BackBuffer.Pixel(x, y) != 0)
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
        return box;
    };
    d.BackBuffer.Fill(0);
    draw.DrawTextCentred("ABCD", 20);
    auto box = ink();
    // On the 200-wide screen the ink of ABCD must start 84 to 87 pixels in.
    EXPECT_GE(box[0], 84);
    EXPECT_LE(box[0], 87);
    EXPECT_GE(box[1], 20);
    // Chinese and mixed captions sit on the centre too: a Chinese character is two cells wide.
    for (const char* caption : {"写字", "开始新游戏", "OK", "军费: 0075", "退出游戏"}) {
        d.BackBuffer.Fill(0);
        draw.DrawTextCentredAt(caption, 100, 30);
        box = ink();
        // TextWidth is the drawn width, counting a Chinese character as two cells. The ink must
        // stay within half of it on either side of x 100, with its own centre within 2 pixels of
        // 100.
        const int half = shell::Drawing::TextWidth(caption) / 2;
        EXPECT_GE(box[0], 100 - half) << caption;
        EXPECT_LE(box[2], 100 + half - 1) << caption;
        EXPECT_LE(std::abs((box[0] + box[2] + 1) / 2 - 100), 2) << caption;
        // The ink must lie in rows 24 to 35, around the given y of 30.
        EXPECT_GE(box[1], 24) << caption;
        EXPECT_LE(box[3], 35) << caption;
    }
}

}  // namespace
