#pragma once
// The shell's part of a battle frame: the control panel layer, the game view's layers copied to
// the back buffer, the message window while a card is up, and the flip. The terrain layer is
// drawn by the TerrainLayer given to it; the world's drawing (objects, effects, HUD) is added by
// the renderer that replaces this one.
#include "game/shell/cards/message_window.h"
#include "game/shell/game_loop/game_links.h"
#include "game/shell/game_loop/scrolling.h"

namespace shell {

class ShellRenderer : public FrameRenderer {
public:
    ShellRenderer(const UiContext& ui, const ScreenLayout& layout, const ScrollState& scroll,
                  const CardState& card);

    void RenderFrame() override;
    // The panel background tiled along the panel layer and the radar button.
    void RedrawControlPanel() override;
    void RedrawTerrainView() override;
    void ScrollTerrainView(int direction, int step) override;

    // Draws, shifts and animates the terrain layer; nothing is drawn there when unset.
    TerrainLayer* terrain = nullptr;

    void BlitControlPanel();
    // The water animated when the view stands still, the terrain layer copied to the world
    // layer, and the world layer to the back buffer.
    void DrawGameView();

private:
    const UiContext& ui_;
    const ScreenLayout& layout_;
    const ScrollState& scroll_;
    const CardState& card_;
};

}  // namespace shell
