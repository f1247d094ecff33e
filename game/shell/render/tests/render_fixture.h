#pragma once
// A small world layer for the frame's tests: one library whose pictures are each filled with a
// colour of their own, sprites that name them, a few object definitions and entities placed by
// hand.
#include <memory>
#include <string>
#include <vector>

#include "game/shell/render/world_view.h"
#include "game/world/testing/recording_links.h"

namespace shell_test {

// Pictures (all in library 1) and their fill colours.
enum Pic : int {
    kBlockPic = 1,   // 8 x 8
    kOtherPic = 2,   // 8 x 8
    kTurretPic = 3,  // 4 x 4
    kShadowPic = 4,  // 8 x 4
    kBlastPic = 5,   // 4 x 4, the first of a strip of four cells
    kHullPic = 6,    // 20 x 8
};
inline uint16_t PicColor(int pic) {
    return static_cast<uint16_t>(0x1000 * pic + 0x0841);
}
// The colour of cell c of the blast strip.
inline uint16_t BlastCellColor(int c) {
    return static_cast<uint16_t>(0xF000 + 0x0100 * c + 0x21);
}

// Sprites: each names one picture in group 1 frame 1; the blast sprite lists kBlastPic in three
// frames.
enum Sprite : int { kBlockSprite = 1, kOtherSprite, kTurretSprite, kBlastSprite, kHullSprite };

// Definitions.
enum Def : int {
    kBlock = 1,  // sprite offsets (4, 4): centred on its position
    kOther = 2,  // like kBlock in another colour
    kTank = 3,   // hull offsets (10, 4); a turret (offsets 2, 2) and a shadow; full health 100
    kNoSpriteDef = 4,
};

class RenderFixture {
public:
    explicit RenderFixture(int viewWidth = 64, int viewHeight = 48);

    // An entity placed by hand in slot, alive, at map pixels (x, y) and height z.
    world::Entity& Place(int slot, int def, float x, float y, float z = 0, int side = 1);
    uint16_t At(int x, int y) const { return display.WorldSurface.Pixel(x, y); }
    // Pixels of the world layer inside the rectangle equal to color.
    int Count(int left, int top, int right, int bottom, uint16_t color) const;

    shell::DisplayState display;
    shell::GraphicsTables graphics;
    std::unique_ptr<shell::Drawing> drawing;
    world::World world;
    shell::ScrollState scroll;
    shell::ScreenLayout layout;
    shell::InputState input;
    shell::FrameLinks links;
    world::testing::RecordingSelection selection;
    std::unique_ptr<shell::WorldView> view;

private:
    void AddPicture(int pic, int x, int y, int w, int h);
    void AddSprite(int sprite, int pic, int frames = 1);
};

}  // namespace shell_test
