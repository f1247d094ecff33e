/*
 * Draws map tiles into the display's terrain surface at their scrolled positions, taking sprite
 * pictures from the graphics tables through Drawing and tile layers from World. RedrawTerrainView
 * paints every visible tile. ScrollTerrainView copies the surface onto itself by the step and
 * repaints only the uncovered band, or redraws the whole view when the copy fails.
 * AnimateWaterTiles repaints and advances visible water every sixth call. The visible range comes
 * from ScrollState, which the caller must have moved to the new position before scrolling or
 * animating.
 */
#include "game/shell/terrain/terrain_renderer.h"

#include "game/world/map/tile_coords.h"

namespace shell {

namespace {

// Layer index of the ground; overlays are layers 2 up to the tile's LayerCount.
constexpr int kGround = 1;
// Modes passed to DrawPicToTerrain: the ground covers the whole tile, while overlays are
// colour-keyed.
constexpr int kOpaque = 2;
constexpr int kColourKeyed = 1;

}  // namespace

TerrainRenderer::TerrainRenderer(Drawing& drawing, world::World& world, const ScrollState& scroll,
                                 const ScreenLayout& layout)
    : drawing_(drawing), world_(world), scroll_(scroll), layout_(layout) {}

// Groups is indexed from 1 directly while Frames is indexed from 0, hence frame - 1: group 1,
// frame 3 reads Groups[1].Frames[2]. An out-of-range sprite, group or frame yields picture 0.
int TerrainRenderer::FramePicture(int sprite, int group, int frame) const {
    const GraphicsTables& g = drawing_.graphics();
    if (sprite < 0 || sprite >= static_cast<int>(g.SpriteDefs.size()))
        return 0;
    const SpriteDef& s = g.SpriteDefs[static_cast<size_t>(sprite)];
    if (group < 1 || group > kMaxGroups || frame < 1 || frame > kMaxFrames)
        return 0;
    return s.Groups[static_cast<size_t>(group)].Frames[static_cast<size_t>(frame - 1)].PicIndex;
}

// Frame count of a sprite group, or 0 when the sprite or group is out of range; AnimateWaterTiles
// wraps frames that go past it.
int TerrainRenderer::FrameCount(int sprite, int group) const {
    const GraphicsTables& g = drawing_.graphics();
    if (sprite < 0 || sprite >= static_cast<int>(g.SpriteDefs.size()) || group < 1 || group > kMaxGroups)
        return 0;
    return g.SpriteDefs[static_cast<size_t>(sprite)].Groups[static_cast<size_t>(group)].FrameCount;
}

void TerrainRenderer::DrawTerrainTile(int tx, int ty) {
    if (tx < 0 || ty < 0 || !world::MapTileGrid::Contains(tx, ty))
        return;
    const world::MapTile& t = world_.MapTiles(tx, ty);
    const double x = world::TileToPixelX(tx) - scroll_.ScrollX;
    const double y = world::TileToPixelY(ty) - scroll_.ScrollY;
    // Tiles store a 0-based group while the tables are 1-based, so SpriteGroup 0 selects
    // Groups[1].
    const int group = t.SpriteGroup + 1;
    // Layers run from 1, so a LayerCount of 0 draws nothing, and a count above kMaxTileLayers is
    // clamped.
    const int layers = std::min(t.LayerCount, world::kMaxTileLayers);
    for (int l = kGround; l <= layers; ++l) {
        const size_t i = static_cast<size_t>(l);
        const int pic = FramePicture(t.LayerSprites[i], group, t.LayerFrames[i]);
        // The ground is drawn first, so the overlays drawn after it sit on top.
        drawing_.DrawPicToTerrain(x, y, pic, 0, l == kGround ? kOpaque : kColourKeyed);
    }
}

// The visible tile range, inclusive at both ends, taken from the current scroll. With 16-pixel
// tiles, scroll 0 and a 100-pixel view, the columns are 0 to 6, the last only partly in view.
int TerrainRenderer::FirstColumn() const {
    return world::PixelToTileX(scroll_.ScrollX);
}
int TerrainRenderer::LastColumn() const {
    return world::PixelToTileX(scroll_.ScrollX + scroll_.ViewWidth);
}
int TerrainRenderer::FirstRow() const {
    return world::PixelToTileY(scroll_.ScrollY);
}
int TerrainRenderer::LastRow() const {
    return world::PixelToTileY(scroll_.ScrollY + scroll_.ViewHeight);
}

// Column by column, with both bounds inclusive; DrawTerrainTile skips tiles outside the map, so
// bands may reach past its edges.
void TerrainRenderer::DrawTiles(int firstColumn, int lastColumn, int firstRow, int lastRow) {
    for (int tx = firstColumn; tx <= lastColumn; ++tx)
        for (int ty = firstRow; ty <= lastRow; ++ty) DrawTerrainTile(tx, ty);
}

void TerrainRenderer::RedrawTerrainView() {
    DrawTiles(FirstColumn(), LastColumn(), FirstRow(), LastRow());
}

// ScrollState must already hold the new position, because the band bounds come from FirstRow,
// LastColumn and the rest. Example: moving right by 20 from scroll X 40 to 60 with margin 4 shifts
// the picture left by 20 and draws columns LastColumn() - 4 to LastColumn() + 1, which here are 6
// to 11.
void TerrainRenderer::ScrollTerrainView(int direction, int step) {
    surface::Surface& layer = drawing_.display().TerrainSurface;
    const int w = layout_.ViewRect.Width;
    const int h = layout_.ViewRect.Height;
    const int d = step;
    const int m = scroll_.ScrollMargin;
    bool shifted = false;
    switch (direction) {
        case kScrollUp:
            // Up: the picture moves down by d, leaving the top d rows for the band drawn at the
            // top.
            shifted = layer.BltFast(0, d, layer, surface::Rect{0, 0, w, h - d}, surface::BlitMode::Opaque);
            DrawTiles(FirstColumn(), LastColumn(), FirstRow(), FirstRow() + m);
            break;
        case kScrollRight:
            // Right: the picture moves left by d, uncovering the right-hand columns.
            shifted = layer.BltFast(0, 0, layer, surface::Rect{d, 0, w, h}, surface::BlitMode::Opaque);
            DrawTiles(LastColumn() - m, LastColumn() + 1, FirstRow(), LastRow());
            break;
        case kScrollDown:
            shifted = layer.BltFast(0, 0, layer, surface::Rect{0, d, w, h}, surface::BlitMode::Opaque);
            DrawTiles(FirstColumn(), LastColumn(), LastRow() - m, LastRow());
            break;
        case kScrollLeft:
            shifted = layer.BltFast(d, 0, layer, surface::Rect{0, 0, w - d, h}, surface::BlitMode::Opaque);
            DrawTiles(FirstColumn(), FirstColumn() + m, FirstRow(), LastRow());
            break;
        default:
            return;
    }
    // A step the layer cannot be shifted by (none left of it, or not a step at all) would leave
    // stale terrain outside the band: draw the whole view instead.
    if (!shifted)
        RedrawTerrainView();
}

// WaterClock counts calls from 1 to 6; only the sixth call draws and advances, then the count
// restarts at 0.
void TerrainRenderer::AnimateWaterTiles() {
    if (++WaterClock != 6)
        return;
    WaterClock = 0;
    for (int tx = FirstColumn(); tx <= LastColumn(); ++tx) {
        for (int ty = FirstRow(); ty <= LastRow(); ++ty) {
            // Contains is tested before MapTiles is read, because the visible range can reach past
            // the map.
            if (!world::MapTileGrid::Contains(tx, ty) ||
                world_.MapTiles(tx, ty).Terrain != world::kTerrainWater)
                continue;
            // Drawn before the frames advance, so the picture shown is the frame the tile has held
            // until now.
            DrawTerrainTile(tx, ty);
            world::MapTile& t = world_.MapTiles(tx, ty);
            const int layers = std::min(t.LayerCount, world::kMaxTileLayers);
            for (int l = 1; l <= layers; ++l) {
                const size_t i = static_cast<size_t>(l);
                // Wraps past the group's frame count: a four-frame water layer goes from 4 to 5
                // and back to 1, and a one-frame shore stays on 1. A sprite the table lacks has a
                // count of 0, so its frame is always reset to 1.
                if (++t.LayerFrames[i] > FrameCount(t.LayerSprites[i], t.SpriteGroup + 1))
                    t.LayerFrames[i] = 1;
            }
        }
    }
}

}  // namespace shell
