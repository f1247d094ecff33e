/*
 * Gives entities orders by setting their State, target and destination. CommandEntityAt turns a
 * map click into a move or an attack, and AttackEntity and AttackPoint send the entity to a point
 * on the line from the target toward it. The evade, push and pause orders save the state to return
 * to, and the evade and push orders also save a tile. Destinations worked out in pixels go through
 * HeadFor, which converts them to tiles for SetEntityDestination.
 */
#include "game/world/entities/entity_orders.h"

#include "game/world/entities/entity_actions.h"
#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/occupancy.h"
#include "game/world/map/tile_coords.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

Vector3 PositionOf(const Entity& e) {
    return {e.X, e.Y, e.Z};
}

// The target's reach from its centre: 0 for a ground point, else 16 pixels per unit of SIZE.
double TargetSize(const World& w, const Entity& e) {
    if (e.Target == kGroundTarget)
        return 0;
    // A target with SIZE 2 reaches 32 pixels.
    return 16.0 * DefinitionOf(w, EntityAt(w, e.Target)).Attr(attribute::kSize);
}

// The middle of the shooting range band.
double MidRange(const ObjectDef& d) {
    const double minimum = d.Attr(attribute::kMinimumShootRadius);
    // A minimum radius of 40 and a shoot radius of 120 give 80.
    return (d.Attr(attribute::kShootRadius) - minimum) / 2 + minimum;
}

// The pixel point of the target and the direction from it toward the entity.
struct Aim {
    Vector3 point;
    int angle;
};

Aim AimFrom(const Entity& e) {
    Aim aim{TileToPixelPos({e.TargetX, e.TargetY, e.TargetZ}), 0};
    // The angle runs from the target to the entity, so a point at this angle from the target lies
    // on the entity's side.
    aim.angle = GetAngle(aim.point.x, aim.point.y, e.X, e.Y);
    WrapAngle(aim.angle);
    return aim;
}

void HeadFor(World& w, int slot, const Vector3& pixel, float z) {
    const Vector3 q = PixelToTilePos(pixel);
    SetEntityDestination(w, slot, q.x, q.y, z);
}

// The order a click at (x, y) on tile (tx, ty) gives: 4 on a hittable enemy's tile, 999 after
// attacks on enemies under the point, else 1.
int OrderAtPoint(World& w, int slot, double x, double y, int tx, int ty) {
    const int local = w.Services.players->LocalPlayer(w);
    auto isEnemy = [&](int k) {
        const int side = EntityAt(w, k).Side;
        return side != local && side != -1 && EntityIs(w, k, kIsHittable);
    };
    int order = 1;
    // The clicked tile counts only while it is not free and its occupant is an enemy: on a side
    // other than the local player's, not side -1, and hittable.
    if (!IsTileFree(w, tx, ty) && isEnemy(w.MapTiles(tx, ty).Occupant))
        order = 4;
    const bool canAttack = EntityIs(w, slot, kIsMobile) && EntityIs(w, slot, kIsShooter);
    // Every enemy whose picture holds the point is attacked in turn, so the last such slot ends up
    // as the target.
    for (int k = 1; k <= w.Entities.LastEntitySlot; ++k) {
        if (EntityIs(w, k, kIsAlive) && isEnemy(k) && EntityPictureContains(w, k, x, y)) {
            order = 999;
            if (canAttack)
                AttackEntity(w, slot, k, static_cast<float>(tx), static_cast<float>(ty));
        }
    }
    return order;
}

}  // namespace

void CommandEntityAt(World& w, int slot, double x, double y, int mode) {
    if (slot < 1 || !EntityIs(w, slot, kIsAlive))
        return;
    // A negative tile is clamped to 0 before the bound test.
    const int tx = std::max(0, PixelToTileX(x));
    const int ty = std::max(0, PixelToTileY(y));
    if (tx > w.MapSize.Width || ty > w.MapSize.Height)
        return;
    // The entity's own footprint is lifted for the tile tests and the destination search, and put
    // back at the end.
    RemoveEntityImprint(w, slot);
    int order = OrderAtPoint(w, slot, x, y, tx, ty);
    if (order == 1)
        order = 2;
    // mode overrides what the click found. With order 999 and no overriding mode, neither branch
    // below runs, since the attack was already issued.
    if (mode == kOrderAttack)
        order = 4;
    else if (mode == kOrderMove)
        order = 2;
    const float fx = static_cast<float>(tx);
    const float fy = static_cast<float>(ty);
    if (order == 2 && EntityIs(w, slot, kIsMobile)) {
        MoveEntityTo(w, slot, fx, fy);
    } else if (order == 4 && EntityIs(w, slot, kIsMobile) && EntityIs(w, slot, kIsShooter)) {
        const MapTile& tile = w.MapTiles(tx, ty);
        // An occupied tile makes its occupant the target, whatever side it is on, when mode forced
        // the attack.
        AttackEntity(w, slot, tile.Occupied ? tile.Occupant : kGroundTarget, fx, fy);
    }
    PlaceEntityImprint(w, slot);
}

void MoveEntityTo(World& w, int slot, float x, float y) {
    ClearEntityFlags(w, slot);
    Entity& e = EntityAt(w, slot);
    e.State = kStateMoving;
    e.Speed = 0;
    e.Flags[flag::kWantsToDrive] = false;
    SetEntityDestination(w, slot, x, y, 0);
}

void AttackEntity(World& w, int slot, int target, float tx, float ty) {
    ClearEntityFlags(w, slot);
    Entity& e = EntityAt(w, slot);
    e.State = kStateAttacking;
    // kNoTarget is replaced by FindTargetTank's choice, or by 0 when it finds none.
    e.Target = target == kNoTarget ? FindTargetTank(w, slot).value_or(0) : target;
    e.TargetX = tx;
    e.TargetY = ty;
    e.Speed = 0;
    const Aim aim = AimFrom(e);
    const double size = TargetSize(w, e);
    const ObjectDef& d = DefinitionOf(w, e);
    // With minimum 40, shoot radius 120, target size 32 and a distance of 200, reach 168 is past
    // 120, so the entity heads for the point 32 + 80 = 112 pixels from the target. Inside the band
    // it keeps its destination.
    const double reach = GetDistance(PositionOf(e), aim.point) - size;
    if (reach < d.Attr(attribute::kMinimumShootRadius)) {
        BackOffFromTarget(w, slot, PixelToTilePos(aim.point));
    } else if (reach > d.Attr(attribute::kShootRadius)) {
        HeadFor(w, slot, PointAtAngle(w.Trig, aim.point, aim.angle, 0, size + MidRange(d)), 0);
    }
}

void AttackPoint(World& w, int slot, int target, float tx, float ty) {
    Entity& e = EntityAt(w, slot);
    e.State = kStateAttacking;
    e.Target = target;
    e.TargetX = tx;
    e.TargetY = ty;
    const Aim aim = AimFrom(e);
    // Unlike AttackEntity, this keeps flags and speed and heads for the middle range from the
    // target point itself, with no size and no range test.
    HeadFor(w, slot, PointAtAngle(w.Trig, aim.point, aim.angle, 0, MidRange(DefinitionOf(w, e))), 0);
}

void BackOffFromTarget(World& w, int slot, const Vector3& t) {
    Entity& e = EntityAt(w, slot);
    int a = GetAngle(TileToPixelX(t.x), TileToPixelY(t.y), e.X, e.Y);
    WrapAngle(a);
    e.State = kStateBackingOff;
    // With size 32 and minimum 40, the entity heads for the point 92 pixels from the target on its
    // own side.
    const double distance = TargetSize(w, e) + DefinitionOf(w, e).Attr(attribute::kMinimumShootRadius) + 20;
    const Vector3 p = PointAtAngle(w.Trig, TileToPixelPos(t), a, 0, distance);
    HeadFor(w, slot, p, p.z);
}

void EvadeAround(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    // Each call turns the entity another 22 degrees and sets only the goal, 70 pixels ahead.
    e.Dir += 22;
    WrapAngle(e.Dir);
    const Vector3 p = PointAtAngle(w.Trig, PositionOf(e), e.Dir, 0, 70);
    // Only the first evade saves the state and tile, so repeated calls still return to where the
    // evading began.
    if (e.State != kStateEvading) {
        e.Params[param::kResumeState] = e.State;
        // An idle tank comes back to the tile it stood on when it is past the obstacle.
        e.Params[param::kResumeX] = static_cast<int>(vb::Round(e.CellX));
        e.Params[param::kResumeY] = static_cast<int>(vb::Round(e.CellY));
    }
    e.State = kStateEvading;
    const Vector3 goal = PixelToTilePos(p);
    e.GoalX = std::max(0.0f, goal.x);
    e.GoalY = std::max(0.0f, goal.y);
    e.GoalZ = goal.z;
    TurnInstantlyToward(w, slot, p);
    UpdateDirFrames(w, slot);
}

void PushEntityAway(World& w, int slot, int other, double distance) {
    Entity& e = EntityAt(w, slot);
    const Entity& o = EntityAt(w, other);
    int a = GetAngle(e.X, e.Y, o.X, o.Y) + 180;
    // When the way out lies within 15 degrees of the entity's Dir, a coin turns it 15 degrees one
    // way or the other.
    if (a > e.Dir - 15 && a < e.Dir + 15)
        a += vb::Int(2 * w.Rng().Rnd()) == 1 ? -15 : 15;
    WrapAngle(a);
    if (e.State != kStateEvading)
        e.Params[param::kResumeState] = e.State;
    // Unlike EvadeAround, this writes the resume tile on every push.
    e.Params[param::kResumeX] = static_cast<int>(vb::Round(e.CellX));
    e.Params[param::kResumeY] = static_cast<int>(vb::Round(e.CellY));
    e.State = kStateEvading;
    const Vector3 p = PointAtAngle(w.Trig, PositionOf(e), a, 0, distance);
    HeadFor(w, slot, p, p.z);
}

void PauseEntity(World& w, int slot, int frames) {
    Entity& e = EntityAt(w, slot);
    // The state is saved even when the entity is already pausing or evading.
    e.Params[param::kResumeState] = e.State;
    e.Params[param::kPauseFrames] = frames;
    e.State = kStatePausing;
    e.Flags[flag::kWantsToDrive] = false;
    e.Speed = 0;
}

void SetEntityIdle(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    e.State = kStateIdle;
    ClearEntityFlags(w, slot);
    e.Speed = 0;
    e.Target = kNoTarget;
    e.TargetX = e.CellX;
    e.TargetY = e.CellY;
}

void ClearEntityFlags(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    for (int k = 1; k <= 9; ++k) e.Flags[k] = false;
}

void BeginBuild(World& w, int slot, int type) {
    ClearEntityFlags(w, slot);
    Entity& e = EntityAt(w, slot);
    e.Flags[flag::kBuilding] = true;
    e.Params[param::kBuildFrame] = 0;
    e.Params[param::kBuildType] = type;
    e.FrameGroup = 3;
    e.Frame = 1;
}

void FollowPathTo(World& w, int slot, float x, float y) {
    Entity& e = EntityAt(w, slot);
    if (e.State != kStateEvading)
        e.Params[param::kResumeState] = e.State;
    e.State = kStateFollowingPath;
    e.WaypointIndex = 1;
    e.Path = FindPath(w, slot, x, y, 2);
}

WaypointList FindPath(const World&, int, float, float, int) {
    return {};
}

}  // namespace world
