#pragma once
// What the battle draws into each frame around the shell's layers: the build buttons of the
// control panel, the world layer (WorldView), and over the game view the HUD texts, the network
// message lines, the chat line and the radar box.
#include "game/shell/game_loop/game_links.h"
#include "game/shell/game_loop/shell_renderer.h"
#include "game/shell/menus/ui_context.h"
#include "game/shell/render/frame_links.h"
#include "game/shell/render/hud.h"
#include "game/shell/render/world_view.h"
#include "game/shell/sound/sound_effects.h"

namespace shell {

class BattleFrame final : public FramePainter {
public:
    BattleFrame(const UiContext& ui, world::World& world, const ScreenLayout& layout,
                const ScrollState& scroll, const MessageLines& lines, FrameLinks links = {});

    void DrawBuildButtons() override;
    void DrawWorldLayer() override { view.DrawWorldLayer(); }
    void DrawOverlays() override;

    void DrawHud();
    void DrawRadarBox();
    // The values the HUD shows this frame.
    HudValues CurrentHudValues() const;

    // The parts the frame reads; point an entry at a part to plug it in.
    FrameLinks links;
    WorldView view;

private:
    // Copies picture pic to (x, y) of target; false when pic is not a picture in use.
    bool CopyPicture(surface::Surface& target, int pic, int x, int y, surface::BlitMode mode);

    const UiContext& ui_;
    world::World& world_;
    const ScreenLayout& layout_;
    const MessageLines& lines_;
};

// The laser's sounds through the battle's sound table: the entry gets the file, then plays.
class ShellFrameSounds final : public FrameSounds {
public:
    ShellFrameSounds(SoundState& sound, const bool& soundOn) : sound_(sound), soundOn_(soundOn) {}
    void PlayFile(int soundSlot, const std::string& path) override;

private:
    SoundState& sound_;
    const bool& soundOn_;
};

}  // namespace shell
