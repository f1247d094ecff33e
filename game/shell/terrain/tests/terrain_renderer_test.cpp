#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/shell/terrain/terrain_renderer.h"

namespace shell {
namespace {

constexpr int kTile = 16;
constexpr int kGrassSprites = 3;  // sprites 1 to 3: grass, three frames each
constexpr int kWaterSprite = 4;   // four frames
constexpr int kShoreSprite = 5;   // one frame, colour-keyed
constexpr int kLibrary = 1;

// The pixel every picture holds at (px, py): its number and the offset, never 0.
uint16_t PicturePixel(int pic, int px, int py) {
    return static_cast<uint16_t>((pic << 8) | (py << 4) | px);
}
// The shore overlay is transparent except on its diagonal.
bool ShoreOpaque(int px, int py) {
    return px == py;
}

// A display with a view of the given size, one library holding every terrain picture side by
// side, the sprites that list them, and a map whose tiles name those sprites.
class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override { Build(100, 70, 4); }

    void Build(int viewWidth, int viewHeight, int margin) {
        display.TerrainSurface = surface::Surface(viewWidth, viewHeight);
        display.LayerRect = surface::Rect{0, 0, viewWidth, viewHeight};
        layout.ViewRect.Width = static_cast<int16_t>(viewWidth);
        layout.ViewRect.Height = static_cast<int16_t>(viewHeight);
        scroll.ViewWidth = viewWidth;
        scroll.ViewHeight = viewHeight;
        scroll.ScrollMargin = margin;
        MakePictures();
        for (int x = 0; x <= 40; ++x)
            for (int y = 0; y <= 40; ++y) SetTile(x, y, (x * 7 + y * 3) % 11 == 0);
        drawing = std::make_unique<Drawing>(display, graphics);
        terrain = std::make_unique<TerrainRenderer>(*drawing, w, scroll, layout);
    }

    void MakePictures() {
        // Pictures 1..9 grass (sprite s frame f is picture 3(s-1)+f), 10..13 water, 14 shore.
        const int pictures = 14;
        display.LibrarySurfaces[kLibrary] = surface::Surface(pictures * kTile, kTile);
        graphics.GraphicsLibraries[kLibrary].InUse = true;
        for (int pic = 1; pic <= pictures; ++pic) {
            PicDef& p = graphics.PicDefs[static_cast<size_t>(pic)];
            p.InUse = true;
            p.LibraryIndex = kLibrary;
            p.X = (pic - 1) * kTile;
            p.Width = p.Height = kTile;
            p.Right = p.X + kTile;
            p.Bottom = kTile;
            p.HalfWidth = p.HalfHeight = kTile / 2;
            for (int py = 0; py < kTile; ++py)
                for (int px = 0; px < kTile; ++px) {
                    const bool keyed = pic == 14 && !ShoreOpaque(px, py);
                    display.LibrarySurfaces[kLibrary].SetPixel(p.X + px, py,
                                                               keyed ? 0 : PicturePixel(pic, px, py));
                }
        }
        for (int s = 1; s <= kGrassSprites; ++s) Sprite(s, 3, (s - 1) * 3 + 1);
        Sprite(kWaterSprite, 4, 10);
        Sprite(kShoreSprite, 1, 14);
    }

    void Sprite(int s, int frames, int firstPic) {
        SpriteDef& d = graphics.SpriteDefs[static_cast<size_t>(s)];
        d.InUse = true;
        d.GroupCount = 1;
        d.Groups[1].FrameCount = static_cast<int16_t>(frames);
        for (int f = 0; f < frames; ++f)
            d.Groups[1].Frames[static_cast<size_t>(f)].PicIndex = static_cast<int16_t>(firstPic + f);
    }

    // Grass with a sprite and frame that vary by tile, or water with a shore overlay.
    void SetTile(int x, int y, bool water, int shift = 0) {
        world::MapTile& t = w.MapTiles(x, y);
        if (water) {
            t.Terrain = world::kTerrainWater;
            t.LayerCount = 2;
            t.LayerSprites[1] = kWaterSprite;
            t.LayerFrames[1] = 1 + (x + y) % 4;
            t.LayerSprites[2] = kShoreSprite;
            t.LayerFrames[2] = 1;
        } else {
            t.Terrain = world::kTerrainGrass;
            t.LayerCount = 1;
            t.LayerSprites[1] = 1 + (x + 2 * y + shift) % kGrassSprites;
            t.LayerFrames[1] = 1 + (3 * x + y + shift) % 3;
        }
    }

    int GroundPicture(int tx, int ty) const {
        const world::MapTile& t = w.MapTiles(tx, ty);
        if (t.LayerSprites[1] == kWaterSprite)
            return 9 + t.LayerFrames[1];
        return (t.LayerSprites[1] - 1) * 3 + t.LayerFrames[1];
    }

    // What the layer must show at view pixel (vx, vy): each tile's pictures are centred on its
    // centre pixel (16t + 7), so a tile covers map pixels 16t - 1 to 16t + 14.
    uint16_t Expected(int vx, int vy) const {
        const int mx = vx + scroll.ScrollX + 1, my = vy + scroll.ScrollY + 1;
        const int tx = mx / kTile, ty = my / kTile, px = mx % kTile, py = my % kTile;
        if (w.MapTiles(tx, ty).LayerCount == 2 && ShoreOpaque(px, py))
            return PicturePixel(14, px, py);
        return PicturePixel(GroundPicture(tx, ty), px, py);
    }

    // The first view pixel that differs from what the map says, or "" when none.
    std::string FirstWrongPixel() const {
        const surface::Surface& layer = display.TerrainSurface;
        for (int y = 0; y < layer.height(); ++y)
            for (int x = 0; x < layer.width(); ++x)
                if (layer.Pixel(x, y) != Expected(x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") at scroll (" +
                           std::to_string(scroll.ScrollX) + ", " + std::to_string(scroll.ScrollY) + ")";
        return "";
    }

    DisplayState display;
    GraphicsTables graphics;
    world::World w;
    ScreenLayout layout;
    ScrollState scroll;
    std::unique_ptr<Drawing> drawing;
    std::unique_ptr<TerrainRenderer> terrain;
};

TEST_F(TerrainTest, ARedrawPlacesEveryTileOnItsCentrePixelWithOverlaysKeyed) {
    for (auto [x, y] : {std::pair{0, 0}, {37, 21}, {15, 15}, {16, 32}, {300, 200}}) {
        scroll.ScrollX = x;
        scroll.ScrollY = y;
        display.TerrainSurface.Fill(0xFFFF);
        terrain->RedrawTerrainView();
        EXPECT_EQ(FirstWrongPixel(), "");
    }
    // At the map's corner the view starts with tile 0's second pixel; the last visible column,
    // PixelToTileX(ViewWidth) = 6, shows only its first pixel column.
    scroll.ScrollX = scroll.ScrollY = 0;
    terrain->RedrawTerrainView();
    EXPECT_EQ(display.TerrainSurface.Pixel(0, 1), PicturePixel(GroundPicture(0, 0), 1, 2));
    EXPECT_EQ(display.TerrainSurface.Pixel(99, 0), PicturePixel(GroundPicture(6, 0), 4, 1));
}

TEST_F(TerrainTest, ShiftingWhileScrollingGivesTheSamePictureAsAWholeRedraw) {
    for (const auto& [margin, maxStep] : {std::pair{1, 11}, {4, 21}}) {
        scroll.ScrollMargin = margin;
        scroll.ScrollX = 160;
        scroll.ScrollY = 160;
        terrain->RedrawTerrainView();
        // Steps in every direction, of every size up to the fastest scroll.
        int turn = 0;
        for (int step = 1; step <= maxStep; ++step) {
            for (int direction = 1; direction <= 4; ++direction) {
                ++turn;
                const int d = (step * 5 + turn) % maxStep + 1;
                switch (direction) {
                    case kScrollUp:
                        scroll.ScrollY -= d;
                        break;
                    case kScrollRight:
                        scroll.ScrollX += d;
                        break;
                    case kScrollDown:
                        scroll.ScrollY += d;
                        break;
                    default:
                        scroll.ScrollX -= d;
                        break;
                }
                terrain->ScrollTerrainView(direction, d);
                ASSERT_EQ(FirstWrongPixel(), "")
                    << "margin " << margin << " direction " << direction << " step " << d;
            }
        }
    }
}

TEST_F(TerrainTest, ScrollingRedrawsOnlyTheBandOnTheUncoveredSide) {
    scroll.ScrollX = 40;
    scroll.ScrollY = 40;
    terrain->RedrawTerrainView();
    const surface::Surface before = display.TerrainSurface;
    // Every tile changes, so a pixel shows the new map only where its tile was drawn again.
    for (int x = 0; x <= 40; ++x)
        for (int y = 0; y <= 40; ++y) SetTile(x, y, false, 1);

    scroll.ScrollX += 20;  // right by 20 with a margin of 4: columns 6 to 11 are drawn
    terrain->ScrollTerrainView(kScrollRight, 20);
    const surface::Surface& layer = display.TerrainSurface;
    const int firstNew = 6 * kTile - 1 - scroll.ScrollX;  // tile 6's left edge on the layer
    for (int y = 0; y < 70; y += 7) {
        for (int x = 0; x < 100; ++x) {
            if (x < firstNew)
                ASSERT_EQ(layer.Pixel(x, y), before.Pixel(x + 20, y)) << x << "," << y;
            else
                ASSERT_EQ(layer.Pixel(x, y), Expected(x, y)) << x << "," << y;
        }
    }

    const surface::Surface right = display.TerrainSurface;
    scroll.ScrollY -= 13;  // up by 13: rows 1 to 5 are drawn
    terrain->ScrollTerrainView(kScrollUp, 13);
    const int lastNew = 6 * kTile - 1 - scroll.ScrollY;  // tile 6's top edge
    for (int x = 0; x < 100; x += 9) {
        for (int y = 0; y < 70; ++y) {
            if (y >= lastNew)
                ASSERT_EQ(layer.Pixel(x, y), right.Pixel(x, y - 13)) << x << "," << y;
            else
                ASSERT_EQ(layer.Pixel(x, y), Expected(x, y)) << x << "," << y;
        }
    }
}

TEST_F(TerrainTest, WaterMovesOneFrameEverySixthStillFrameAndWrapsToTheFirst) {
    const int wx = 11, wy = 1;  // made water here; tile (7, 2) in view is water too
    SetTile(wx, wy, true);
    w.MapTiles(wx, wy).LayerFrames[1] = 4;  // the water sprite's last frame
    scroll.ScrollX = 100;
    scroll.ScrollY = 0;
    display.TerrainSurface.Fill(0xFFFF);
    for (int call = 1; call <= 5; ++call) terrain->AnimateWaterTiles();
    EXPECT_EQ(terrain->WaterClock, 5);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(display.TerrainSurface.Pixel(x, y), 0xFFFF);

    terrain->AnimateWaterTiles();
    EXPECT_EQ(terrain->WaterClock, 0);
    // The tile shows the frame it had; its layers then move on (the last frame wraps to 1, the
    // one-frame shore stays on 1).
    const int left = wx * kTile - 1 - scroll.ScrollX, top = wy * kTile - 1;
    EXPECT_EQ(display.TerrainSurface.Pixel(left + 3, top + 2), PicturePixel(13, 3, 2));
    EXPECT_EQ(display.TerrainSurface.Pixel(left + 5, top + 5), PicturePixel(14, 5, 5));
    EXPECT_EQ(w.MapTiles(wx, wy).LayerFrames[1], 1);
    EXPECT_EQ(w.MapTiles(wx, wy).LayerFrames[2], 1);
    // Grass is left alone and keeps its frames.
    EXPECT_EQ(display.TerrainSurface.Pixel(left - 3, top + 2), 0xFFFF);
    // Water out of view does not move.
    const int farFrame = w.MapTiles(0, 0).LayerFrames[1];
    ASSERT_EQ(w.MapTiles(0, 0).Terrain, world::kTerrainWater);
    for (int call = 1; call <= 6; ++call) terrain->AnimateWaterTiles();
    EXPECT_EQ(w.MapTiles(wx, wy).LayerFrames[1], 2);
    EXPECT_EQ(display.TerrainSurface.Pixel(left + 3, top + 2), PicturePixel(10, 3, 2));
    EXPECT_EQ(w.MapTiles(0, 0).LayerFrames[1], farFrame);
}

TEST_F(TerrainTest, TilesTheTablesCannotDrawAreSkipped) {
    display.TerrainSurface.Fill(0xFFFF);
    scroll.ScrollX = scroll.ScrollY = 0;
    terrain->DrawTerrainTile(-1, 0);
    terrain->DrawTerrainTile(0, -1);
    terrain->DrawTerrainTile(163, 0);
    w.MapTiles(1, 1).LayerSprites[1] = -999;  // an unknown sprite
    w.MapTiles(2, 1).LayerFrames[1] = 9;      // past the group's frames: an empty entry
    w.MapTiles(3, 1).LayerSprites[1] = 200;   // past the table
    w.MapTiles(4, 1).SpriteGroup = 10;        // past the groups
    for (int x = 1; x <= 4; ++x) terrain->DrawTerrainTile(x, 1);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(display.TerrainSurface.Pixel(x, y), 0xFFFF);
    terrain->ScrollTerrainView(5, 10);  // not a direction
    terrain->ScrollTerrainView(0, 10);
    EXPECT_EQ(display.TerrainSurface.Pixel(50, 50), 0xFFFF);
}

TEST_F(TerrainTest, AStepAsLargeAsTheViewRedrawsItWhole) {
    scroll.ScrollX = 0;
    terrain->RedrawTerrainView();
    scroll.ScrollX += 100;
    terrain->ScrollTerrainView(kScrollRight, 100);
    EXPECT_EQ(FirstWrongPixel(), "");
}

}  // namespace
}  // namespace shell
