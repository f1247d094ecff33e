#pragma once
// The terrain layer: the visible map tiles drawn once into TerrainSurface and kept there between
// frames. A scroll of a few pixels shifts the layer and draws only the band of tiles that came
// into view; while the view stands still, the visible water tiles advance a frame every sixth
// frame.
#include "game/shell/drawing/drawing.h"
#include "game/shell/game_loop/game_links.h"
#include "game/shell/game_loop/screen_layout.h"
#include "game/shell/game_loop/scrolling.h"
#include "game/world/state/world.h"

namespace shell {

class TerrainRenderer final : public TerrainLayer {
public:
    TerrainRenderer(Drawing& drawing, world::World& world, const ScrollState& scroll,
                    const ScreenLayout& layout);

    // Draws tile (tx, ty)'s layers centred on its centre pixel: the ground opaque, the overlays
    // colour-keyed. A negative column or row, a tile outside the grid, and a layer whose sprite,
    // group or frame the sprite table does not have draw nothing.
    void DrawTerrainTile(int tx, int ty);
    // Every visible tile; the layer is not cleared first.
    void RedrawTerrainView() override;
    // After the view moved step pixels (1 up, 2 right, 3 down, 4 left): the layer is shifted by
    // the step and the band of ScrollMargin + 1 tiles on the uncovered side is drawn (+ 2 on
    // the right). Any other direction does nothing.
    void ScrollTerrainView(int direction, int step) override;
    // Every sixth call: the visible water tiles drawn with their current frames, then each of
    // their layers moved on one frame (back to 1 past the group's last frame).
    void AnimateWaterTiles() override;

    // Calls of AnimateWaterTiles since the water last moved (0 to 5).
    int WaterClock = 0;

private:
    // The picture of sprite s, group g (from 1), frame f (from 1); 0 when the table lacks it.
    int FramePicture(int sprite, int group, int frame) const;
    int FrameCount(int sprite, int group) const;
    void DrawTiles(int firstColumn, int lastColumn, int firstRow, int lastRow);
    int FirstColumn() const;
    int LastColumn() const;
    int FirstRow() const;
    int LastRow() const;

    Drawing& drawing_;
    world::World& world_;
    const ScrollState& scroll_;
    const ScreenLayout& layout_;
};

}  // namespace shell
