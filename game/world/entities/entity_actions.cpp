/*
 * Applies actions to one entity at once. DeployEntity and FireWeapon create new entities through
 * the entity store, and the fired shot is placed with SetEntityPosition, which lifts the footprint
 * off the map around the move. AnimateEntity advances the tick, frame and group of either the body
 * or, for a bisected definition, the top, through one AnimatedPart of references.
 * EntityPictureContains tests a point against the body's current frame.
 */
#include "game/world/entities/entity_actions.h"

#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/tile_coords.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

bool IsDefinition(int def) {
    return def >= 1 && def <= kMaxObjectDefs;
}

// Where the shot leaves the barrel: the weapon offset turned with the firing direction.
Vector3 Muzzle(World& w, const Entity& e, const ObjectDef& d, int dir) {
    const int accuracy = d.Attr(attribute::kAccuracy);
    // No draw is taken when accuracy is 0. Accuracy 10 and a draw of 0.25 give a scatter of -2.5
    // degrees before rounding.
    const double scatter = accuracy != 0 ? w.Rng().Rnd() * accuracy - accuracy / 2.0 : 0;
    const int angle = WrapAngleVar(static_cast<int>(vb::Round(dir + scatter)));
    const Vector3 offset{e.X - d.Attr(attribute::kWeaponX), e.Y - d.Attr(attribute::kWeaponY), 0};
    return RotatePoint(w.Trig, offset, {e.X, e.Y, e.Z}, angle);
}

struct AnimatedPart {
    int sprite;
    int& group;
    int& frame;
    int& tick;
};

}  // namespace

void DeployEntity(World& w, int slot) {
    if (slot < 1 || !EntityIs(w, slot, kIsAlive))
        return;
    const Entity& e = EntityAt(w, slot);
    const int deployObject = DefinitionOf(w, e).Attr(attribute::kDeployObject);
    if (!IsDefinition(deployObject))
        return;
    // Side and cell are copied before DestroyEntity, because e refers to the slot being destroyed.
    const int side = e.Side;
    const int cx = static_cast<int>(vb::Round(e.CellX));
    const int cy = static_cast<int>(vb::Round(e.CellY));
    DestroyEntity(w, slot);
    CreateEntity(w, deployObject, side, cx, cy, 0, 0, 0);
}

int FireWeapon(World& w, int slot, float ax, float ay, float az, int target) {
    if (slot < 1 || !EntityIs(w, slot, kIsAlive))
        return 0;
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    const int weapon = e.Params[param::kWeaponDef];
    const int maxSpeed = d.Attr(attribute::kMaxSpeed);
    // maxSpeed is the shooter's own attribute and the divisor of the shot's life below, so a value
    // of 0 refuses the shot.
    if (!IsDefinition(weapon) || maxSpeed == 0)
        return 0;

    PlayEntitySound(w, slot, kSoundFire);
    const bool turret = d.Has(ability::kBodyIsBisected);
    if (d.Has(ability::kFramesShooting)) {
        (turret ? e.TopFrameGroup : e.FrameGroup) = 2;
        (turret ? e.TopFrame : e.Frame) = 1;
    }
    const int dir = turret ? e.TopDir : e.Dir;
    const Vector3 m = Muzzle(w, e, d, dir);
    // The charge is cleared even when no shot is created below.
    e.Params[param::kWeaponCharge] = 0;

    const int s = CreateEntity(w, weapon, e.Side, PixelToTileX(m.x), PixelToTileY(m.y), 0, dir, 0);
    if (s == 0)
        return 0;
    // The shot is made on the muzzle's tile, then moved to the exact muzzle pixel at the shooter's
    // height, and raised by half its own length.
    SetEntityPosition(w, s, m.x, m.y, e.Z);
    Entity& shot = EntityAt(w, s);
    shot.Z += DefinitionOf(w, shot).Attr(attribute::kLengthZ) / 2.0f;
    ax = std::max(0.0f, ax);
    ay = std::max(0.0f, ay);
    SetEntityDestination(w, s, ax, ay, az);
    shot.Target = target;
    shot.TargetX = ax;
    shot.TargetY = ay;
    shot.TargetZ = az;
    const int distance = GetDistance({e.X, e.Y, e.Z}, TileToPixelPos({ax, ay, az}));
    // A target 320 pixels from the shooter with maxSpeed 8 gives the shot a life of 40.
    shot.Params[param::kShotLife] = static_cast<int>(vb::Round(static_cast<double>(distance) / maxSpeed));
    return s;
}

void SetEntityPosition(World& w, int slot, float x, float y, float z) {
    const bool physical = EntityIs(w, slot, kIsPhysical);
    if (physical)
        RemoveEntityImprint(w, slot);
    Entity& e = EntityAt(w, slot);
    e.X = x;
    e.Y = y;
    e.Z = z;
    SetCellFromPosition(w, slot);
    if (physical)
        PlaceEntityImprint(w, slot);
}

void AnimateEntity(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    AnimatedPart part =
        d.Has(ability::kBodyIsBisected)
            ? AnimatedPart{d.Attr(attribute::kTopSprite), e.TopFrameGroup, e.TopFrame, e.TopFrameTick}
            : AnimatedPart{e.Sprite, e.FrameGroup, e.Frame, e.FrameTick};
    const AssetLookup& assets = *w.Services.assets;
    part.tick += 1;
    // The duration read is that of the frame being shown, so Duration 3 shows each frame for three
    // ticks before the frame moves on.
    if (part.tick > assets.SpriteFrame(part.sprite, part.group, part.frame).Duration) {
        part.tick = 1;
        part.frame += 1;
    }
    if (part.frame > assets.SpriteFrameCount(part.sprite, part.group)) {
        part.frame = 1;
        // A repeating group loops at frame 1; any other group goes back to group 1.
        if (!assets.SpriteGroupRepeats(part.sprite, part.group))
            part.group = 1;
    }
}

bool EntityPictureContains(const World& w, int slot, double x, double y) {
    if (!IsEntitySlot(slot))
        return false;
    const Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    // The body's sprite and frame are tested even for an entity with a turret.
    const AssetLookup::FrameInfo picture = w.Services.assets->SpriteFrame(e.Sprite, e.FrameGroup, e.Frame);
    const double left = e.X - d.Attr(attribute::kSpritePositionX);
    const double top = e.Y - d.Attr(attribute::kSpritePositionY);
    return left < x && x < left + picture.Width && top < y && y < top + picture.Height;
}

}  // namespace world
