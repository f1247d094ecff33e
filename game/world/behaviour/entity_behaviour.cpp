#include "game/world/behaviour/entity_update.h"
#include "game/world/effects/visual_effects.h"
#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/entities/entity_store.h"
#include "game/world/map/occupancy.h"
#include "game/world/map/tile_coords.h"
#include "game/world/maths/angles.h"
#include "game/world/movement/damage.h"
#include "game/world/movement/turning.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

constexpr int kArrived = 6;         // pixels from the goal that count as there
constexpr int kStopDriving = 7;     // pixels from the goal at which the engine stops
constexpr int kWeaponHitRange = 8;  // pixels from its target point at which a shell explodes
constexpr int kReaimFrames = 3;

Vector3 PositionOf(const Entity& e) {
    return {e.X, e.Y, e.Z};
}
Vector3 GoalPoint(const Entity& e) {
    return TileToPixelPos({e.GoalX, e.GoalY, e.GoalZ});
}
Vector3 TargetPoint(const Entity& e) {
    return TileToPixelPos({e.TargetX, e.TargetY, e.TargetZ});
}
int DistanceToGoal(const Entity& e) {
    return GetDistance(PositionOf(e), GoalPoint(e));
}

// A tank of definition d: turns and drives, with the helpers the state machine needs.
class Tank {
public:
    Tank(World& w, int slot) : w_(w), slot_(slot), e_(EntityAt(w, slot)), d_(DefinitionOf(w, e_)) {}

    void Run() {
        if (e_.Requests[kRequestPath]) {
            FollowPathTo(w_, slot_, e_.DestX, e_.DestY);
            e_.Requests[kRequestPath] = false;
        }
        StateAction();
        Drive();
    }

private:
    bool HasTurret() const { return d_.Has(ability::kBodyIsBisected); }
    bool Turn(const Vector3& p) { return TurnTowardPoint(w_, slot_, p, d_.Attr(attribute::kTurnSpeed)); }
    void Stop() {
        e_.Speed = 0;
        e_.Flags[flag::kWantsToDrive] = false;
    }

    void StateAction() {
        switch (e_.State) {
            case kStateMoving:
                Moving();
                break;
            case kStateAttacking:
                Attacking();
                break;
            case kStateEvading:
                if (DistanceToGoal(e_) > kArrived) {
                    e_.Flags[flag::kWantsToDrive] = true;
                } else {
                    Stop();
                    Resume(false);
                }
                break;
            case kStateBackingOff:
                if (DistanceToGoal(e_) > kArrived) {
                    e_.Flags[flag::kWantsToDrive] = true;
                } else if (e_.Target != kNoTarget) {
                    e_.Flags[flag::kWantsToDrive] = false;
                    AttackEntity(w_, slot_, e_.Target, e_.TargetX, e_.TargetY);
                }
                break;
            case kStatePausing:
                e_.Params[param::kPauseFrames] -= 1;
                if (e_.Params[param::kPauseFrames] == 0)
                    e_.State = e_.Params[param::kResumeState];
                break;
            case kStateFollowingPath:
                FollowingPath();
                break;
            default:
                break;
        }
    }

    void Moving() {
        const Vector3 goal = GoalPoint(e_);
        if (HasTurret())
            TurnTopToward(w_, slot_, goal);
        if (e_.Speed > 0) {
            if (DistanceToGoal(e_) >= kArrived) {
                Turn(goal);
                e_.Flags[flag::kWantsToDrive] = true;
            } else {
                Stop();
                e_.State = kStateIdle;
            }
        } else if (DistanceToGoal(e_) < kArrived) {
            // Stopped (or coasting) within reach of the goal: arrived. Turning and driving on would
            // stop again at once, and a tank that stays in this state is never sent anywhere.
            Stop();
            e_.State = kStateIdle;
        } else if (Turn(goal)) {
            e_.Flags[flag::kWantsToDrive] = true;
        }
    }

    void Attacking() {
        // A tank sent to attack nobody (no target found) stands idle.
        if (e_.Target == kNoTarget || e_.Target == 0) {
            SetEntityIdle(w_, slot_);
            return;
        }
        const bool ground = e_.Target == kGroundTarget;
        if (!ground) {
            const Entity& t = EntityAt(w_, e_.Target);
            e_.TargetX = t.CellX;
            e_.TargetY = t.CellY;
            e_.TargetZ = t.CellZ;
        }
        const Vector3 target = TargetPoint(e_);
        const bool aimed = HasTurret() && TurnTopToward(w_, slot_, target);
        const int reach = ground ? 0 : DefinitionOf(w_, EntityAt(w_, e_.Target)).Attr(attribute::kSize) * 16;
        if (DistanceToGoal(e_) >= kArrived) {
            e_.Flags[flag::kWantsToDrive] = true;
        } else {
            e_.GoalX = e_.CellX;
            e_.GoalY = e_.CellY;
            e_.GoalZ = e_.CellZ;
            Stop();
        }
        const int d = GetDistance(PositionOf(e_), target) - reach;
        const int shootRadius = d_.Attr(attribute::kShootRadius);
        const int minimum = d_.Attr(attribute::kMinimumShootRadius);
        if (d < shootRadius && d > minimum) {
            if (!HasTurret()) {
                if (Turn(target))
                    e_.Flags[flag::kFiring] = true;
                else
                    e_.Flags[flag::kWantsToDrive] = false;  // turn on the spot
            } else if (aimed) {
                e_.Flags[flag::kFiring] = true;
            }
        }
        if (d < shootRadius && d <= minimum)
            BackOffFromTarget(w_, slot_, {e_.TargetX, e_.TargetY, e_.TargetZ});
        if (d >= shootRadius) {
            if (!ground)
                AttackPoint(w_, slot_, e_.Target, e_.TargetX, e_.TargetY);
            e_.Flags[flag::kWantsToDrive] = true;
        }
    }

    void FollowingPath() {
        if (DistanceToGoal(e_) >= kArrived)
            return;
        const WaypointList& path = e_.Path;
        // An index at or past the last waypoint (an empty path has none) is the end of the path.
        if (e_.WaypointIndex < path.LastWaypoint && e_.WaypointIndex + 1 < kWaypointCount) {
            e_.WaypointIndex += 1;
            e_.GoalX = static_cast<float>(path.Points[e_.WaypointIndex].x);
            e_.GoalY = static_cast<float>(path.Points[e_.WaypointIndex].y);
            e_.Flags[flag::kWantsToDrive] = true;
        } else {
            Stop();
            Resume(true);
        }
    }

    // Back to the state held before evading or following a path.
    void Resume(bool onPath) {
        switch (e_.Params[param::kResumeState]) {
            case kStateIdle:
                MoveEntityTo(w_, slot_, e_.Params[param::kResumeX], e_.Params[param::kResumeY]);
                break;
            case kStateMoving:
                MoveEntityTo(w_, slot_, e_.DestX, e_.DestY);
                break;
            case kStateAttacking:
            case kStateBackingOff:
                AttackEntity(w_, slot_, e_.Target, e_.TargetX, e_.TargetY);
                break;
            default:
                if (!onPath)
                    e_.State = kStateIdle;
                break;
        }
    }

    // Every tank, after its state action: stops, turns on the spot until it faces the goal, or
    // drives on, re-aiming every third frame and stopping to turn when it has lost the heading.
    void Drive() {
        if (!e_.Flags[flag::kWantsToDrive]) {
            e_.Speed = 0;
            return;
        }
        const Vector3 goal = GoalPoint(e_);
        if (GetDistance(PositionOf(e_), goal) < kStopDriving) {
            Stop();
            return;
        }
        if (e_.Speed < 1) {
            if (Turn(goal))
                e_.Speed = d_.Attr(attribute::kMaxSpeed);
            return;
        }
        e_.Params[param::kReaimCountdown] -= 1;
        if (e_.Params[param::kReaimCountdown] == 0) {
            e_.Params[param::kReaimCountdown] = kReaimFrames;
            if (!Turn(goal))
                e_.Speed = 0;
        }
    }

    World& w_;
    int slot_;
    Entity& e_;
    const ObjectDef& d_;
};

// A shell: flies toward its goal, homing when it follows its target, and explodes when its life
// runs out, near its target point, or on meeting a hittable enemy at its own height. Once it has
// exploded nothing more happens to it.
void WeaponBehaviour(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    e.Params[param::kShotLife] -= 1;
    if (e.Params[param::kShotLife] < 0) {
        ExplodeEntity(w, slot);
        return;
    }
    e.Params[param::kReaimCountdown] -= 1;
    if (e.Params[param::kReaimCountdown] == 0) {
        e.Params[param::kReaimCountdown] = kReaimFrames;
        TurnInstantlyToward(w, slot, GoalPoint(e));
    }
    if (!d.Has(ability::kReachesTargetInstantly)) {
        e.Flags[flag::kWantsToDrive] = true;
        if (e.Target >= 1 && d.Has(ability::kFollowsTarget)) {
            const Entity& t = EntityAt(w, e.Target);
            SetEntityDestination(w, slot, PixelToTileX(t.X), PixelToTileY(t.Y), 0);
        }
        if (GetDistance(PositionOf(e), TargetPoint(e)) < kWeaponHitRange) {
            ExplodeEntity(w, slot);
            return;
        }
        e.Speed = d.Attr(attribute::kMaxSpeed);
        const int cx = vb::RoundInt(e.CellX);
        const int cy = vb::RoundInt(e.CellY);
        if (MapTileGrid::Contains(cx, cy) && w.MapTiles(cx, cy).Occupied) {
            const int o = w.MapTiles(cx, cy).Occupant;
            const Entity& occupant = EntityAt(w, o);
            if (occupant.Z == e.Z && EntityIs(w, o, kIsAlive) && EntityIs(w, o, kIsHittable) &&
                occupant.Side != e.Side)
                ExplodeEntity(w, slot);
        }
    } else if (d.Has(ability::kLeavesSparkleTrail)) {
        const Vector3 target = TargetPoint(e);
        SpawnDebris(w, PositionOf(e), target);
        e.X = target.x;
        e.Y = target.y;
        e.Z = target.z;
        ExplodeEntity(w, slot);
    }
}

void StampFootprint(World& w, int slot) {
    const Entity& e = EntityAt(w, slot);
    if (const int imprint = DefinitionOf(w, e).Attr(attribute::kMapImprint); imprint != 0)
        StampImprint(w, imprint, vb::RoundInt(e.CellX), vb::RoundInt(e.CellY), slot);
}

// A building: its footprint, and the object it produces when the build counter reaches the
// definition's build frame; the new object drives out one tile diagonally.
void BuildingBehaviour(World& w, int slot) {
    StampFootprint(w, slot);
    Entity& e = EntityAt(w, slot);
    if (!e.Flags[flag::kBuilding])
        return;
    e.Params[param::kBuildFrame] += 1;
    if (e.Params[param::kBuildFrame] != DefinitionOf(w, e).Attr(attribute::kBuildAtFrame))
        return;
    const int cx = vb::RoundInt(e.CellX);
    const int cy = vb::RoundInt(e.CellY);
    const int made = CreateEntity(w, e.Params[param::kBuildType], e.Side, cx + 1, cy + 1, 0, 90, 0);
    if (made != 0) {
        SetEntityDestination(w, made, cx + 2, cy + 2, 0);
        Entity& n = EntityAt(w, made);
        n.Flags[flag::kWantsToDrive] = true;
        n.State = kStateMoving;
    }
    e.Flags[flag::kWantsToDrive] = false;
}

}  // namespace

void EntityBehaviour(World& w, int slot, int behaviour) {
    switch (behaviour) {
        case kBehaviourTank:
            Tank(w, slot).Run();
            break;
        case kBehaviourWeapon:
            WeaponBehaviour(w, slot);
            break;
        case kBehaviourBuilding:
            BuildingBehaviour(w, slot);
            break;
        case kBehaviourInanimate:
            StampFootprint(w, slot);
            break;
        default:
            break;
    }
}

}  // namespace world
