#pragma once
// The game view's world layer of one frame: the objects in depth order with their shadows,
// bodies, turrets and the Chinese meaning over each enemy word tank; the particles and effect
// sprites; the selection marks with their health line; the building preview and the drag box;
// and the word laser, which also takes the tank it hit out of play after eleven frames.
#include <string>
#include <vector>

#include "game/shell/drawing/drawing.h"
#include "game/shell/game_loop/screen_layout.h"
#include "game/shell/game_loop/scrolling.h"
#include "game/shell/input/input_state.h"
#include "game/shell/render/frame_links.h"
#include "game/world/state/world.h"

namespace shell {

// The separator between a word tank's meaning and its word in the selection prompt.
inline constexpr const char* kPromptSeparator = "-》-》-》";
// Frames the laser is drawn; the target leaves play on the last one.
inline constexpr int kLaserFrames = 11;

class WorldView {
public:
    WorldView(Drawing& drawing, world::World& world, const ScrollState& scroll, const ScreenLayout& layout,
              const InputState& input, const FrameLinks& links);

    // Everything drawn on the world layer after the terrain copy, in this order.
    void DrawWorldLayer();

    void DrawObjects();
    // Scatter particles and particles under one held drawing context, then the effect sprites.
    void DrawEffectsPass();
    void DrawScatterParticles();
    void DrawParticles();
    void DrawEffectSprites();
    void DrawSelectionMarks();
    void DrawMouseOverlays();
    void DrawWordShot();

    // The picture of sprite s, group g (from 1), frame f (from 1); 0 when the table lacks it.
    int FramePicture(int sprite, int group, int frame) const;

    // Frames the current laser shot has been drawn; 0 while none is under way.
    int ShotFrameCounter = 0;
    // The prompt of the last selected enemy word tank (the HUD shows it); never cleared.
    std::string SelectedWordPrompt;
    // The slots DrawObjects drew last, in drawing order (tests look at it).
    std::vector<int> LastDrawOrder;

private:
    int MapToViewX(double x) const;
    int MapToViewY(double y) const;
    void DrawObject(int slot, float layerX, float layerY);
    void TakeOutOfPlay(int slot);

    Drawing& drawing_;
    world::World& world_;
    const ScrollState& scroll_;
    const ScreenLayout& layout_;
    const InputState& input_;
    const FrameLinks& links_;
};

}  // namespace shell
