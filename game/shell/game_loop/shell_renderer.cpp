#include "game/shell/game_loop/shell_renderer.h"

namespace shell {

ShellRenderer::ShellRenderer(const UiContext& ui, const ScreenLayout& layout, const ScrollState& scroll,
                             const CardState& card, TerrainLayer* terrainLayer)
    : terrain(terrainLayer), ui_(ui), layout_(layout), scroll_(scroll), card_(card) {}

void ShellRenderer::RenderFrame() {
    ComposeFrame();
    ui_.drawing->BeforeFlip();
    ui_.drawing->FlipScreen();
}

void ShellRenderer::ComposeFrame() {
    DisplayState& d = *ui_.display;
    if (d.PanelRedrawRequested) {
        d.PanelRedrawRequested = false;
        RedrawControlPanel();
        RedrawTerrainView();
    }
    BlitControlPanel();
    DrawGameView();
    if (painter)
        painter->DrawOverlays();
    if (card_.ShowingMessage)
        DrawMessageWindow(ui_, card_);
}

void ShellRenderer::RedrawControlPanel() {
    DisplayState& d = *ui_.display;
    auto copy = [&](int pic, int x, int y) {
        const PicDef* p = PictureOrNull(*ui_.graphics, pic);
        if (!p || p->LibraryIndex < 1 || p->LibraryIndex > kMaxLibraries)
            return p;
        d.PanelSurface.BltFast(x, y, d.LibrarySurfaces[static_cast<size_t>(p->LibraryIndex)],
                               surface::Rect{p->X, p->Y, p->X + p->Width, p->Y + p->Height},
                               surface::BlitMode::Opaque);
        return p;
    };
    const int background = ui_.Pic(kPicControlPanelBackground);
    const PicDef* p = PictureOrNull(*ui_.graphics, background);
    if (p && p->Width > 0) {
        const int n = d.ScreenWidth / p->Width;
        for (int i = 0, x = 0; i < n; ++i, x += p->Width) copy(background, x, 0);
    }
    copy(ui_.Pic(kPicRadarButton), layout_.RadarButtonRect.Left,
         layout_.RadarButtonRect.Top - layout_.PanelRect.Top);
    DrawBuildButtons();
}

void ShellRenderer::DrawBuildButtons() {
    if (painter)
        painter->DrawBuildButtons();
}

void ShellRenderer::RedrawTerrainView() {
    if (terrain)
        terrain->RedrawTerrainView();
}

void ShellRenderer::ScrollTerrainView(int direction, int step) {
    if (terrain)
        terrain->ScrollTerrainView(direction, step);
}

void ShellRenderer::BlitControlPanel() {
    DisplayState& d = *ui_.display;
    d.BackBuffer.BltFast(layout_.PanelRect.Left, layout_.PanelRect.Top, d.PanelSurface,
                         surface::Rect{0, 0, layout_.PanelRect.Width, layout_.PanelRect.Height},
                         surface::BlitMode::Opaque);
}

void ShellRenderer::DrawGameView() {
    DisplayState& d = *ui_.display;
    if (terrain && scroll_.ScrollVelocityX == 0 && scroll_.ScrollVelocityY == 0)
        terrain->AnimateWaterTiles();
    // Each copy takes only what may differ: the world layer differs from the terrain layer only
    // where either was written since the last copy, and the back buffer's view from the world
    // layer only where the world layer changed since or the back buffer was written over it.
    constexpr int kLayer = surface::Surface::kLayerDamage;
    const surface::Surface& terrainLayer = d.TerrainSurface;
    surface::Surface& world = d.WorldSurface;
    if (restored_.width() != world.width() || restored_.height() != world.height())
        restored_ = surface::Damage(world.width(), world.height());
    restored_.Clear();
    world.AddDamage(kLayer, this, restored_);
    if (terrainLayer.width() == world.width() && terrainLayer.height() == world.height())
        terrainLayer.AddDamage(kLayer, this, restored_);
    else
        restored_.MarkAll();
    world.CopyMarked(0, 0, terrainLayer, d.LayerRect, restored_);
    world.ClearDamage(kLayer, this);
    terrainLayer.ClearDamage(kLayer, this);
    if (painter)
        painter->DrawWorldLayer();
    // A world layer that is the back buffer's view needs no copy; its damage record, which is
    // the back buffer's, keeps what was drawn over the terrain on it for the next frame.
    if (world.SharesPixelsWith(d.BackBuffer) && layout_.ViewRect.Left == 0 && layout_.ViewRect.Top == 0)
        return;
    surface::Damage& changed = restored_;
    world.AddDamage(kLayer, this, changed);
    if (layout_.ViewRect.Left == 0 && layout_.ViewRect.Top == 0 && d.BackBuffer.width() == world.width() &&
        d.BackBuffer.height() >= world.height()) {
        d.BackBuffer.AddDamage(kLayer, this, changed);
    } else {
        changed.MarkAll();
    }
    d.BackBuffer.CopyMarked(layout_.ViewRect.Left, layout_.ViewRect.Top, world, d.LayerRect, changed);
    d.BackBuffer.ClearDamage(kLayer, this);
}

}  // namespace shell
