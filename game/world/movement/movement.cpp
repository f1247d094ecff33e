/*
 * Moves an entity one step at a time and settles what happens when the step is blocked.
 * MoveEntityStep computes the next point from the world's trig table and drops any step that
 * leaves the map. For a physical entity it lifts the entity's own footprint, tests the target area
 * for another object's footprint and, for a tank, for water or a high step. It then commits the
 * position and always stamps the footprint again. A blocked step into another object goes to
 * CollideWithEntity, which picks between evading and pushing by comparing importance, motion and
 * how crowded the mover's surroundings are.
 */
#include "game/world/movement/movement.h"

#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/occupancy.h"
#include "game/world/map/tile_coords.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

// OccupiedNeighbours yields 0 to 8, so a crowd means 5 or more occupied neighbour tiles around the
// mover.
constexpr int kCrowdedNeighbours = 4;  // more occupied neighbour tiles than this is a crowd
// Pixels the pushed entity is sent away from the mover, passed to PushEntityAway.
constexpr double kPushDistance = 50;
// Frames the pushing mover waits afterwards, passed to PauseEntity.
constexpr int kPauseAfterPush = 20;

// True when the tank may not drive onto tile (tx, ty): a step higher than itself, or water.
bool TankBlocked(const World& w, const Entity& e, const ObjectDef& d, int tx, int ty) {
    const MapTile& tile = w.MapTiles(tx, ty);
    bool blocked = false;
    // A rise equal to the tank's kLengthZ still passes: with height 3, a step of 3 is allowed and
    // a step of 4 is not.
    if (tile.GroundHeight - e.Z > d.Attr(attribute::kLengthZ))
        blocked = true;
    if (tile.Terrain == kTerrainWater)
        blocked = true;
    return blocked;
}

// Counts occupied tiles among the eight around the entity's rounded cell and skips tiles off the
// grid. The entity's own tile is never counted.
int OccupiedNeighbours(const World& w, const Entity& e) {
    const int cx = static_cast<int>(vb::Round(e.CellX));
    const int cy = static_cast<int>(vb::Round(e.CellY));
    int count = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if ((dx != 0 || dy != 0) && MapTileGrid::Contains(cx + dx, cy + dy) &&
                w.MapTiles(cx + dx, cy + dy).Occupied)
                ++count;
        }
    }
    return count;
}

}  // namespace

// The comparisons are strict, so a point exactly on the far edge is inside.
bool IsOutsideMap(const World& w, const Vector3& p) {
    return p.x < 0 || p.y < 0 || p.x > w.MapSize.WidthPixels || p.y > w.MapSize.HeightPixels;
}

void MoveEntityStep(World& w, int slot, int angle, int distance) {
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    const Vector3 next = PointAtAngle(w.Trig, {e.X, e.Y, e.Z}, angle, 0, distance);
    const int tx = PixelToTileX(next.x);
    const int ty = PixelToTileY(next.y);
    // Returning here comes before the footprint is lifted, so a dropped step leaves the entity and
    // its imprint untouched.
    if (IsOutsideMap(w, next) || !MapTileGrid::Contains(tx, ty))
        return;
    bool moved = true;
    const bool physical = EntityIs(w, slot, kIsPhysical);
    if (physical) {
        // The mover's own footprint is removed first so that IsAreaOccupied does not see it. Every
        // path past this point places it again below.
        RemoveEntityImprint(w, slot);
        if (IsAreaOccupied(w, tx, ty, d.Attr(attribute::kSize))) {
            CollideWithEntity(w, slot, w.MapTiles(tx, ty).Occupant);
            moved = false;
        } else if (d.Behaviour == kBehaviourTank && TankBlocked(w, e, d, tx, ty)) {
            // The tank keeps its place and only raises the path request.
            e.Requests[kRequestPath] = true;
            moved = false;
        }
    }
    if (moved) {
        float z = e.Z;
        const int ground = w.MapTiles(tx, ty).GroundHeight;
        // Z is only ever raised to the new ground here; an entity already above the ground keeps
        // its height.
        if (e.Z < ground) {
            // Driving up a high step throws the entity up. A weightless object is not thrown.
            const double weight = d.Attr(attribute::kWeight);
            // Example: Z 0 onto ground 4, weight 1, speed 2 gives 4 / 1 > 2, so VerticalSpeed
            // rises by 4 * (2 / 2) / 1 = 4. A rise of 2 gives 2 > 2, which is false, so there is
            // no throw. The weight check keeps a weightless object from dividing by zero.
            if (physical && weight != 0 && (ground - e.Z) / weight > 2)
                e.VerticalSpeed =
                    static_cast<float>(e.VerticalSpeed + (ground - e.Z) * (e.CurrentSpeed / 2.0) / weight);
            z = static_cast<float>(ground);
        }
        e.X = next.x;
        e.Y = next.y;
        e.Z = z;
        // The cell is updated from the new pixel position before the footprint is placed, so the
        // imprint follows to the new tile.
        SetCellFromPosition(w, slot);
    }
    if (physical)
        PlaceEntityImprint(w, slot);
}

void CollideWithEntity(World& w, int slot, int other) {
    const Entity& mover = EntityAt(w, slot);
    const Entity& o = EntityAt(w, other);
    const ObjectDef& od = DefinitionOf(w, o);
    const ObjectDef& md = DefinitionOf(w, mover);
    // The mover evades unless all four hold: the other can move, the mover is at least as
    // important, the other is not trying to drive, and the mover is in a crowd.
    if (!od.Has(ability::kMoves) || md.Attr(attribute::kImportance) < od.Attr(attribute::kImportance) ||
        o.Flags[flag::kWantsToDrive] || OccupiedNeighbours(w, mover) <= kCrowdedNeighbours) {
        EvadeAround(w, slot);
        return;
    }
    // The argument order matters: `other` is pushed away from `slot`, not the reverse.
    PushEntityAway(w, other, slot, kPushDistance);
    PauseEntity(w, slot, kPauseAfterPush);
}

}  // namespace world
