#pragma once
// The shell's part of a battle frame: the control panel layer (redrawn on request), the game
// view's layers copied to the back buffer, the message window while a card is up, and the flip.
// The terrain layer is drawn by the TerrainLayer given to it; what the battle draws into the
// frame (the world layer's objects and effects, the build buttons, the HUD) comes from the
// FramePainter given to it.
#include "game/shell/cards/message_window.h"
#include "game/shell/game_loop/game_links.h"
#include "game/shell/game_loop/scrolling.h"

namespace shell {

// What the battle draws into a frame around the shell's layers.
class FramePainter {
public:
    virtual ~FramePainter() = default;
    // The build buttons on the panel layer, after its background and radar button.
    virtual void DrawBuildButtons() = 0;
    // Everything on the world layer between the terrain copy and the copy to the back buffer.
    virtual void DrawWorldLayer() = 0;
    // What lies over the game view on the back buffer: HUD texts, message lines, chat line and
    // radar box.
    virtual void DrawOverlays() = 0;
};

// Draws nothing over the shell's layers.
class NullFramePainter : public FramePainter {
public:
    void DrawBuildButtons() override {}
    void DrawWorldLayer() override {}
    void DrawOverlays() override {}
};

class ShellRenderer : public FrameRenderer {
public:
    ShellRenderer(const UiContext& ui, const ScreenLayout& layout, const ScrollState& scroll,
                  const CardState& card, TerrainLayer* terrainLayer = nullptr);

    // ComposeFrame, then the flip.
    void RenderFrame() override;
    // The panel background tiled along the panel layer, the radar button and the build buttons.
    void RedrawControlPanel() override;
    void DrawBuildButtons() override;
    void RedrawTerrainView() override;
    void ScrollTerrainView(int direction, int step) override;

    // Draws, shifts and animates the terrain layer; nothing is drawn there when unset.
    TerrainLayer* terrain = nullptr;
    // The battle's drawing; nothing is drawn over the layers when unset.
    FramePainter* painter = nullptr;

    // The whole frame on the back buffer, without the flip: the panel and terrain redrawn when
    // the display asked for it, the panel layer, the game view, the overlays and the message
    // window while a card is up.
    void ComposeFrame();
    void BlitControlPanel();
    // The water animated when the view stands still, the terrain layer copied to the world
    // layer, the battle's drawing on it, and the world layer to the back buffer.
    void DrawGameView();

private:
    // Where the world layer may differ from the layers it is copied from or to, this frame, with
    // where the back buffer was written over it since the last frame.
    surface::Damage restored_;
    const UiContext& ui_;
    const ScreenLayout& layout_;
    const ScrollState& scroll_;
    const CardState& card_;
};

}  // namespace shell
