/*
 * Draws the world layer onto the display's WorldSurface in a fixed order: objects sorted by screen
 * row, then particles and effect sprites, then selection marks, then the drag box or placement
 * preview, and last the word-shot laser. Map positions become layer pixels by subtracting the
 * scroll and rounding. Height lifts objects by a third of z and particles by half of it.
 * Pixel-level passes hold the surface's context between GetSurfaceDC and ReleaseSurfaceDC, while
 * pictures go through DrawSpriteFrame. DrawWordShot keeps ShotFrameCounter across frames and takes
 * its target out of play when the shot ends.
 */
#include "game/shell/render/world_view.h"

#include <algorithm>
#include <cmath>

#include "game/shell/menus/ui_context.h"
#include "game/shell/sound/sound_effects.h"
#include "game/world/effects/visual_effects.h"
#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/tile_coords.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace shell {

namespace {

// The colour 32-bit RGB value as a pixel of the held drawing context.
void SetPixelV(DisplayState& d, int x, int y, uint32_t color) {
    // A pixel is dropped without notice when no context is held, so callers set pixels only
    // between GetSurfaceDC and ReleaseSurfaceDC.
    if (d.CurrentDC)
        d.CurrentDC->SetPixel(x, y, surface::ToRgb565(color));
}

// Objects drawn: not marked NoUpdate, alive, with a sprite, their body picture at least partly
// on the layer, not more than 100 pixels below the screen's bottom edge.
struct Placed {
    // One object kept for drawing: its lifted layer row as the sort key, its slot for ties, and
    // its rounded layer column.
    float layerY;
    int slot;
    float layerX;
};

}  // namespace

WorldView::WorldView(Drawing& drawing, world::World& world, const ScrollState& scroll,
                     const ScreenLayout& layout, const InputState& input, const FrameLinks& links)
    : drawing_(drawing), world_(world), scroll_(scroll), layout_(layout), input_(input), links_(links) {}

// Map x 102 with ScrollX 100 gives column 2. Halves go to the even neighbour, as the selection
// test's 127.5 → 128 shows.
int WorldView::MapToViewX(double x) const {
    return vb::RoundInt(x - scroll_.ScrollX);
}

int WorldView::MapToViewY(double y) const {
    return vb::RoundInt(y - scroll_.ScrollY);
}

// Groups are stored at their own number, but frames are counted from 1 and stored from index 0.
// Any sprite, group or frame out of range gives picture 0.
int WorldView::FramePicture(int sprite, int group, int frame) const {
    const GraphicsTables& g = drawing_.graphics();
    if (sprite < 0 || sprite >= static_cast<int>(g.SpriteDefs.size()) || group < 1 || group > kMaxGroups ||
        frame < 1 || frame > kMaxFrames)
        return 0;
    return g.SpriteDefs[static_cast<size_t>(sprite)]
        .Groups[static_cast<size_t>(group)]
        .Frames[static_cast<size_t>(frame - 1)]
        .PicIndex;
}

// Each pass paints over the ones before it, so effects cover objects and the laser lies on top.
void WorldView::DrawWorldLayer() {
    DrawObjects();
    DrawEffectsPass();
    DrawSelectionMarks();
    DrawMouseOverlays();
    DrawWordShot();
}

void WorldView::DrawObjects() {
    using namespace world;
    const int n = std::min(world_.Entities.LastEntitySlot, kLastEntitySlot);
    // An object whose row is more than 100 below the screen's bottom is skipped even if a tall
    // picture would reach the layer. With ScreenHeight 88 the cutoff is row 188.
    const float lowest = static_cast<float>(drawing_.display().ScreenHeight) + 100;
    std::vector<Placed> placed;
    placed.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int slot = 1; slot <= n; ++slot) {
        const Entity& e = EntityAt(world_, slot);
        if (e.NoUpdate || !e.Alive || !EntityIs(world_, slot, kHasSprite))
            continue;
        const ObjectDef& d = DefinitionOf(world_, e);
        const float x = static_cast<float>(MapToViewX(e.X));
        // Height lifts by a third, so z 30 raises the object 10 rows.
        const float y = static_cast<float>(MapToViewY(e.Y)) - e.Z / 3;
        if (drawing_.PicOffWorldLayer(x, y, FramePicture(e.Sprite, e.FrameGroup, e.Frame),
                                      d.Attr(attribute::kSpritePositionX),
                                      d.Attr(attribute::kSpritePositionY)))
            continue;
        // The sort starts from -9999, so nothing above it is ever picked.
        if (!(y <= lowest) || y < -9999)
            continue;
        placed.push_back(Placed{y, slot, x});
    }
    // Higher on the screen first, so lower objects lie over them; at equal height the lower slot
    // first.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.layerY != b.layerY ? a.layerY < b.layerY : a.slot < b.slot;
    });
    // LastDrawOrder is rebuilt on every call and lists slots in drawing order.
    LastDrawOrder.clear();
    for (const Placed& p : placed) {
        LastDrawOrder.push_back(p.slot);
        DrawObject(p.slot, p.layerX, p.layerY);
    }
}

void WorldView::DrawObject(int slot, float layerX, float layerY) {
    using namespace world;
    const Entity& e = EntityAt(world_, slot);
    const ObjectDef& d = DefinitionOf(world_, e);
    if (d.Has(ability::kHasShadow)) {
        // The ground height comes from the tile of the entity's stored cell, rounded. A cell
        // outside the grid counts as ground 0.
        const int cx = vb::RoundInt(e.CellX), cy = vb::RoundInt(e.CellY);
        const int ground = MapTileGrid::Contains(cx, cy) ? world_.MapTiles(cx, cy).GroundHeight : 0;
        // The shadow is drawn first, so the body covers it. It uses the turret's offsets and sits
        // ground / 3 rows above the unlifted map row, not at the body. kShadowPic is passed as a
        // picture index directly, not through FramePicture.
        if (e.Z > static_cast<float>(ground))
            drawing_.DrawSpriteFrame(layerX, MapToViewY(e.Y) - ground / 3.0, d.Attr(attribute::kShadowPic), 0,
                                     d.Attr(attribute::kTopSpritePositionX),
                                     d.Attr(attribute::kTopSpritePositionY), "");
    }
    drawing_.DrawSpriteFrame(layerX, layerY, FramePicture(e.Sprite, e.FrameGroup, e.Frame), e.DirFrame,
                             d.Attr(attribute::kSpritePositionX), d.Attr(attribute::kSpritePositionY), "");
    if (d.Has(ability::kBodyIsBisected)) {
        // Only a side-2 object with tank behaviour hands its Meaning to DrawSpriteFrame as a
        // label; every other object passes an empty string.
        const bool enemyTank = e.Side == 2 && d.Behaviour == kBehaviourTank;
        drawing_.DrawSpriteFrame(layerX, layerY, FramePicture(e.TopSprite, e.TopFrameGroup, e.TopFrame),
                                 e.TopDirFrame, d.Attr(attribute::kTopSpritePositionX),
                                 d.Attr(attribute::kTopSpritePositionY),
                                 enemyTank ? e.Meaning : std::string());
    }
}

void WorldView::DrawEffectsPass() {
    // The context is held only for the two pixel passes. Scatter particles go first, so an
    // ordinary particle on the same pixel overwrites them. The context is released before the
    // effect sprites, which are drawn through DrawSpriteFrame as objects are.
    drawing_.GetSurfaceDC(drawing_.display().WorldSurface);
    DrawScatterParticles();
    DrawParticles();
    drawing_.ReleaseSurfaceDC();
    DrawEffectSprites();
}

void WorldView::DrawScatterParticles() {
    const world::VisualEffects& fx = world_.Effects;
    const int count = std::min(fx.ScatterParticleCount, world::kMaxScatterParticles);
    vb::Random& rnd = world_.Rng();
    for (int i = 1; i <= count; ++i) {
        const world::ScatterParticle& p = fx.ScatterParticles[static_cast<size_t>(i)];
        if (!p.InUse)
            continue;
        const std::optional<uint32_t> color = ParticleColor(p.Life, p.Scheme);
        // Each particle gets three pixels, lifted by half its z and each shifted by 2 * Rnd() - 1
        // per axis before rounding. Rnd is called six times for every particle in use even when
        // ParticleColor yields no colour, so the random stream advances the same either way.
        for (int k = 0; k < 3; ++k) {
            const int x = vb::RoundInt(static_cast<float>(MapToViewX(p.X)) + (2 * rnd.Rnd() - 1));
            const int y = vb::RoundInt(static_cast<float>(MapToViewY(p.Y)) - p.Z / 2 + (2 * rnd.Rnd() - 1));
            if (color && !drawing_.PointOffWorldLayer(x, y))
                SetPixelV(drawing_.display(), x, y, *color);
        }
    }
}

void WorldView::DrawParticles() {
    const world::VisualEffects& fx = world_.Effects;
    const int count = std::min(fx.ParticleCount, world::kMaxParticles);
    for (int i = 1; i <= count; ++i) {
        const world::Particle& p = fx.Particles[static_cast<size_t>(i)];
        if (!p.InUse)
            continue;
        const int x = MapToViewX(p.X);
        // A particle is one pixel lifted by half its z, so z 4 raises it 2 rows.
        const int y = vb::RoundInt(static_cast<float>(MapToViewY(p.Y)) - p.Z / 2);
        if (drawing_.PointOffWorldLayer(x, y))
            continue;
        // Life plus 50, capped at 255, picks the colour: life 100 uses 150, and life 250 uses 255.
        if (const std::optional<uint32_t> color = ParticleColor(std::min(p.Life + 50, 255), p.Scheme))
            SetPixelV(drawing_.display(), x, y, *color);
    }
}

void WorldView::DrawEffectSprites() {
    const world::VisualEffects& fx = world_.Effects;
    const int count = std::min(fx.EffectSpriteCount, world::kMaxEffectSprites);
    for (int i = 1; i <= count; ++i) {
        const world::EffectSprite& s = fx.EffectSprites[static_cast<size_t>(i)];
        if (!s.InUse)
            continue;
        const int x = MapToViewX(s.X), y = MapToViewY(s.Y);
        // Only the anchor point is tested, so a sprite whose point is off the layer is skipped
        // even if part of its picture would show.
        if (drawing_.PointOffWorldLayer(x, y))
            continue;
        // Effect sprites always use group 1. The frame both picks the picture and is passed on to
        // DrawSpriteFrame, and the picture's half sizes centre it on the point.
        const int pic = FramePicture(s.Sprite, 1, s.Frame);
        const PicDef* p = PictureOrNull(drawing_.graphics(), pic);
        if (!p)
            continue;
        drawing_.DrawSpriteFrame(x, y, pic, s.Frame, p->HalfWidth, p->HalfHeight, "");
    }
}

void WorldView::DrawSelectionMarks() {
    using namespace world;
    drawing_.GetSurfaceDC(drawing_.display().WorldSurface);
    // links_.pointer must be set before this is called.
    const PointerSource& pointer = *links_.pointer;
    int level = 0;
    for (int s = 1; s <= pointer.SelectionCount(); ++s) {
        const int slot = pointer.Selection(s);
        if (!IsEntitySlot(slot))
            continue;
        const Entity& e = EntityAt(world_, slot);
        const ObjectDef& d = DefinitionOf(world_, e);
        const PicDef* body =
            PictureOrNull(drawing_.graphics(), FramePicture(e.Sprite, e.FrameGroup, e.Frame));
        // With no picture, the box collapses to zero size at the body's top-left corner.
        const int w = body ? body->Width : 0, h = body ? body->Height : 0;
        // The box uses the unlifted map row, so marks stay at the ground position: the tests'
        // enemy at z 12 is marked from (20, 26).
        const int l = MapToViewX(e.X) - d.Attr(attribute::kSpritePositionX);
        const int t = MapToViewY(e.Y) - d.Attr(attribute::kSpritePositionY);
        const int r = l + w, b = t + h;
        // Only an enemy tank writes the prompt; any other selection leaves the previous text in
        // place.
        if (d.Has(ability::kBodyIsBisected) && e.Side == 2 && d.Behaviour == kBehaviourTank)
            SelectedWordPrompt = e.Meaning + kPromptSeparator + e.Word;
        const struct {
            int x, y, direction;
        } runs[] = {{l, t, 2}, {l, t, 3}, {r, b, 1}, {r, b, 4}, {l, b, 1}, {l, b, 2}, {r, t, 3}, {r, t, 4}};
        // Two grey runs leave each of the four corners, one along each edge that meets there.
        for (const auto& run : runs) drawing_.DrawPixelRun(run.x, run.y, 4, 150, 150, 150, run.direction);
        // A green strip three rows high, inset 5 pixels from each side.
        drawing_.DrawBox(l + 5, t - 1, r - 5, t + 1, 0, 100, 0, 0, 0, 0, 1);
        // A definition without full health keeps the level of the object before it.
        if (const int full = d.Attr(attribute::kHealth); full != 0)
            level = vb::RoundInt(e.Params[param::kHealth] / (full / 255.0));
        // The health line sits one pixel further in than the green strip, on the body's top row,
        // using level as its blue value.
        drawing_.DrawLine(l + 6, t, r - 6, t, 0, 0, level, 0, 0, 0, 1);
    }
    drawing_.ReleaseSurfaceDC();
}

void WorldView::DrawMouseOverlays() {
    using namespace world;
    const PointerSource& pointer = *links_.pointer;
    // The preview is drawn before the context is taken, through DrawSpriteFrame as objects are.
    if (pointer.PlacingBuilding()) {
        // The preview snaps to the screen's 16-pixel grid: the mouse is not turned into map pixels.
        const Vector3 p = SnapToTileCentre(Vector3{input_.MousePos.X, input_.MousePos.Y, 0});
        const int type = pointer.PlacingType();
        if (type >= 1 && type <= kMaxObjectDefs) {
            const ObjectDef& d = world_.ObjectDefs[static_cast<size_t>(type)];
            drawing_.DrawSpriteFrame(p.x, p.y, FramePicture(d.Attr(attribute::kSprite), 1, 1), 0,
                                     d.Attr(attribute::kSpritePositionX), d.Attr(attribute::kSpritePositionY),
                                     "");
        }
    }
    drawing_.GetSurfaceDC(drawing_.display().WorldSurface);
    const Vector3 start = pointer.DragStart(), end = pointer.DragEnd();
    // A box needs the pointer dragging and its ends more than 8 pixels apart.
    if (pointer.Dragging() && GetDistance(end, start) > 8) {
        // The end is made relative to the view rectangle, while the start is capped from above at
        // the last column and row. In a 64 x 48 view, a start at (100, 100) draws to (63, 47).
        const double x1 = end.x - layout_.ViewRect.Left, y1 = end.y - layout_.ViewRect.Top;
        const double x2 = std::min<double>(start.x - layout_.ViewRect.Left, layout_.ViewRect.Width - 1);
        const double y2 = std::min<double>(start.y - layout_.ViewRect.Top, layout_.ViewRect.Height - 1);
        // A box under 4 pixels in both width and height is skipped.
        if (!(std::abs(x1 - x2) < 4 && std::abs(y1 - y2) < 4))
            drawing_.DrawBox(x1, y1, x2, y2, 255, 0, 0, 0, 0, 255, 2);
    }
    drawing_.ReleaseSurfaceDC();
}

void WorldView::DrawWordShot() {
    using namespace world;
    drawing_.GetSurfaceDC(drawing_.display().WorldSurface);
    BattleFrameSource& battle = *links_.battle;
    const int target = battle.WordHitTarget();
    // The slot must still hold the tank the word was typed for: one that has gone and whose slot
    // was taken again is not hit in its place.
    if (battle.WordHitFlag() && target >= 1 && target <= kLastEntitySlot &&
        EntityAt(world_, target).Serial == battle.WordHitSerial()) {
        // The laser runs from slot 1 to the target in view pixels. Alive is not checked, so a
        // target already out of play still takes the whole shot.
        const Entity& t = EntityAt(world_, target);
        const Entity& gun = EntityAt(world_, 1);
        drawing_.DrawLine(vb::RoundInt(gun.X - scroll_.ScrollX), vb::RoundInt(gun.Y - scroll_.ScrollY),
                          vb::RoundInt(t.X - scroll_.ScrollX), vb::RoundInt(t.Y - scroll_.ScrollY), 255, 255,
                          55, 255, 155, 255, 2);
        // The counter rises once per frame while the hit lasts, and a change of target does not
        // reset it.
        ++ShotFrameCounter;
        // Particles spawn at the target's map position every frame; the tests count 18 per call.
        SpawnParticles(world_, vb::RoundInt(t.X), vb::RoundInt(t.Y), vb::RoundInt(t.Z), 4, 20, 18);
        if (ShotFrameCounter == 1)
            links_.sounds->PlayFile(kShotSoundSlot, battle.ShotWavPath());
        // The shot ends on the frame the counter reaches kLaserFrames, which is the eleventh call
        // in the tests.
        if (ShotFrameCounter >= kLaserFrames) {
            TakeOutOfPlay(target);
            links_.sounds->PlayFile(kHitSoundSlot, battle.BlastWavPath());
            // The ability is set on the target's definition, which every entity of that definition
            // shares, and it stays set after the shot.
            if (t.Def >= 0 && t.Def <= kMaxObjectDefs)
                world_.ObjectDefs[static_cast<size_t>(t.Def)].Abilities[ability::kThrowsMetalAtDeath] = true;
            ShotFrameCounter = 0;
            battle.ClearWordHit();
        }
    } else if (battle.WordHitFlag()) {
        // A hit without its tank to aim at ends at once.
        ShotFrameCounter = 0;
        battle.ClearWordHit();
    }
    drawing_.ReleaseSurfaceDC();
}

void WorldView::TakeOutOfPlay(int slot) {
    using namespace world;
    // No game event, no kill, no explosion: the tank simply leaves play. It also leaves the
    // selection and frees its tiles, so no marks stay on an empty spot and no invisible obstacle
    // blocks the way.
    Entity& e = EntityAt(world_, slot);
    // Alive is read before it is cleared, so only an entity that was alive and physical is passed
    // to RemoveEntityImprint.
    const bool wasAlive = e.Alive;
    e.Alive = false;
    // Every target leaves the selection, whether it was alive or not.
    world_.Services.selection->RemoveFromSelection(slot);
    if (wasAlive && EntityIs(world_, slot, kIsPhysical))
        RemoveEntityImprint(world_, slot);
}

}  // namespace shell
