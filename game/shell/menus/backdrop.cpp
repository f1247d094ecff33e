/*
 * Fills the back buffer with the screen backdrop: the program-background picture tiled edge to
 * edge, or a plain fill with 0 when that picture is missing. PictureOrNull is the one check, used
 * here and by the menus, that a picture index names a usable entry.
 */
#include "game/shell/menus/ui_context.h"

namespace shell {

// Index 0 and anything above kMaxPictures give null, as does an entry not in use.
const PicDef* PictureOrNull(const GraphicsTables& graphics, int pic) {
    if (pic < 1 || pic > kMaxPictures)
        return nullptr;
    const PicDef& p = graphics.PicDefs[static_cast<size_t>(pic)];
    return p.InUse ? &p : nullptr;
}

void TilePicOverScreen(const UiContext& ui, int pic) {
    const PicDef* p = PictureOrNull(*ui.graphics, pic);
    // A zero or negative size would divide by zero below, and a bad library index would read
    // outside LibrarySurfaces.
    if (!p || p->Width <= 0 || p->Height <= 0 || p->LibraryIndex < 1 || p->LibraryIndex > kMaxLibraries)
        return;
    DisplayState& d = *ui.display;
    const surface::Surface& lib = d.LibrarySurfaces[static_cast<size_t>(p->LibraryIndex)];
    // Whole tiles only: a 20 x 20 tile on 800 x 600 gives 40 x 30 copies. When the size doesn't
    // divide the screen, the strip at the right or bottom keeps its old pixels.
    const int cols = d.ScreenWidth / p->Width;
    const int rows = d.ScreenHeight / p->Height;
    const surface::Rect src{0, 0, p->Width, p->Height};
    for (int i = 0; i < cols; ++i) {
        for (int j = 0; j < rows; ++j)
            d.BackBuffer.BltFast(i * p->Width, j * p->Height, lib, src, surface::BlitMode::Opaque);
    }
}

void DrawProgramBackground(const UiContext& ui) {
    const int pic = ui.Pic(kPicProgramBackground);
    if (!PictureOrNull(*ui.graphics, pic)) {
        ui.display->BackBuffer.Fill(0);
        return;
    }
    TilePicOverScreen(ui, pic);
}

}  // namespace shell
