/*
 * Builds a small test world whose drawing can be checked pixel by pixel. The constructor fills
 * library 1 with solid-coloured pictures and defines sprites and object definitions that name
 * them. Only then does it build the Drawing and WorldView over those tables. Tests put entities
 * into slots with Place, run one WorldView pass, and read the world surface back with At and
 * Count.
 */
#include "game/shell/render/tests/render_fixture.h"

#include "game/shell/graphics/testing/picture_defs.h"

namespace shell_test {

using namespace world;

// The screen is 40 rows taller than the view, so the default 64 x 48 view gives ScreenHeight 88.
// DrawObjects takes its lower cutoff from ScreenHeight, not from the view height.
RenderFixture::RenderFixture(int viewWidth, int viewHeight) {
    display.ScreenWidth = static_cast<int16_t>(viewWidth);
    display.ScreenHeight = static_cast<int16_t>(viewHeight + 40);
    display.WorldSurface = surface::Surface(viewWidth, viewHeight);
    display.BackBuffer = surface::Surface(viewWidth, viewHeight + 40);
    display.LayerRect = surface::Rect{0, 0, viewWidth, viewHeight};
    shell::ComputeScreenLayout(layout, viewWidth, viewHeight + 40);
    // Library 1 is 64 x 16 pixels. The pictures below sit side by side along its top rows, from x
    // 0 to 43, with the shadow placed under the turret at (16, 8).
    display.LibrarySurfaces[1] = surface::Surface(64, 16);
    graphics.GraphicsLibraries[1].InUse = true;
    AddPicture(kBlockPic, 0, 0, 8, 8);
    AddPicture(kOtherPic, 8, 0, 8, 8);
    AddPicture(kTurretPic, 16, 0, 4, 4);
    AddPicture(kShadowPic, 16, 8, 8, 4);
    AddPicture(kHullPic, 24, 0, 20, 8);
    AddPicture(kBlastPic, 44, 0, 4, 4);
    // The blast strip is four 4 x 4 cells from x 44 to 59. Cell 0 repaints the kBlastPic
    // rectangle, so that picture shows BlastCellColor(0) rather than PicColor(kBlastPic).
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                display.LibrarySurfaces[1].SetPixel(44 + 4 * c + x, y, BlastCellColor(c));
    AddSprite(kBlockSprite, kBlockPic);
    AddSprite(kOtherSprite, kOtherPic);
    AddSprite(kTurretSprite, kTurretPic);
    AddSprite(kBlastSprite, kBlastPic, 3);
    AddSprite(kHullSprite, kHullPic);

    // Every definition starts with sprite offsets (4, 4), the centre of an 8 x 8 picture. The
    // returned reference lets the tank change them afterwards.
    auto def = [&](int n, int sprite, int behaviour) -> ObjectDef& {
        ObjectDef& d = world.ObjectDefs[static_cast<size_t>(n)];
        d.Behaviour = behaviour;
        d.Attributes[attribute::kSprite] = sprite;
        d.Attributes[attribute::kSpritePositionX] = 4;
        d.Attributes[attribute::kSpritePositionY] = 4;
        return d;
    };
    def(kBlock, kBlockSprite, kBehaviourInanimate);
    def(kOther, kOtherSprite, kBehaviourInanimate);
    ObjectDef& tank = def(kTank, kHullSprite, kBehaviourTank);
    // 10 is half the hull's width of 20, so the hull is centred across the tank's x.
    tank.Attributes[attribute::kSpritePositionX] = 10;
    tank.Abilities[ability::kBodyIsBisected] = true;
    tank.Abilities[ability::kHasShadow] = true;
    tank.Attributes[attribute::kTopSpritePositionX] = 2;
    tank.Attributes[attribute::kTopSpritePositionY] = 2;
    tank.Attributes[attribute::kShadowPic] = kShadowPic;
    tank.Attributes[attribute::kHealth] = 100;
    def(kNoSpriteDef, kNoSprite, kBehaviourInanimate);
    world.ObjectDefCount = 4;
    // TakeOutOfPlay reports removals through this service, and tests read them back from
    // selection.removed.
    world.Services.selection = &selection;

    // These are built last because WorldView holds references to the members filled above.
    drawing = std::make_unique<shell::Drawing>(display, graphics);
    view = std::make_unique<shell::WorldView>(*drawing, world, scroll, layout, input, links);
}

void RenderFixture::AddPicture(int pic, int x, int y, int w, int h) {
    shell::testing::DefinePicture(graphics.PicDefs[static_cast<size_t>(pic)], 1, x, y, w, h);
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) display.LibrarySurfaces[1].SetPixel(xx, yy, PicColor(pic));
}

void RenderFixture::AddSprite(int sprite, int pic, int frames) {
    shell::SpriteDef& s = graphics.SpriteDefs[static_cast<size_t>(sprite)];
    s.InUse = true;
    s.GroupCount = 1;
    s.Groups[1].FrameCount = static_cast<int16_t>(frames);
    for (int f = 0; f < frames; ++f)
        s.Groups[1].Frames[static_cast<size_t>(f)].PicIndex = static_cast<int16_t>(pic);
}

// The slot is reset to a default Entity first, so nothing from an earlier Place in the same slot
// carries over. The cell is the whole-pixel position divided by 16 with truncation: x 20 gives
// cell 1, and x -10 gives 0.
Entity& RenderFixture::Place(int slot, int def, float x, float y, float z, int side) {
    Entity& e = world.Entities.EntityList[static_cast<size_t>(slot)];
    e = Entity{};
    e.Alive = true;
    e.Def = def;
    e.Side = side;
    e.X = x;
    e.Y = y;
    e.Z = z;
    e.CellX = static_cast<float>(static_cast<int>(x) / 16);
    e.CellY = static_cast<float>(static_cast<int>(y) / 16);
    const ObjectDef& d = world.ObjectDefs[static_cast<size_t>(def)];
    e.Sprite = d.Attr(attribute::kSprite);
    e.FrameGroup = 1;
    e.Frame = 1;
    if (d.Has(ability::kBodyIsBisected)) {
        e.TopSprite = kTurretSprite;
        e.TopFrameGroup = 1;
        e.TopFrame = 1;
    }
    // LastEntitySlot only grows, so DrawObjects, which scans up to it, reaches every placed slot.
    world.Entities.LastEntitySlot = std::max(world.Entities.LastEntitySlot, slot);
    return e;
}

// The rectangle is half-open: right and bottom are excluded, so (0, 0, 64, 48) covers exactly the
// default layer.
int RenderFixture::Count(int left, int top, int right, int bottom, uint16_t color) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += At(x, y) == color;
    return n;
}

}  // namespace shell_test
