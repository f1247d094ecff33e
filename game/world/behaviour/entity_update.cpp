#include "game/world/behaviour/entity_update.h"

#include "game/world/effects/visual_effects.h"
#include "game/world/entities/entity_actions.h"
#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_store.h"
#include "game/world/events/game_event.h"
#include "game/world/maths/angles.h"
#include "game/world/movement/movement.h"
#include "game/world/movement/turning.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

constexpr int kDriftTurnStep = 7;

// The tile under the entity; an entity off the grid reads an empty tile.
const MapTile& TileUnder(const World& w, const Entity& e) {
    static const MapTile kNoTile{};
    const int cx = vb::RoundInt(e.CellX);
    const int cy = vb::RoundInt(e.CellY);
    return MapTileGrid::Contains(cx, cy) ? w.MapTiles(cx, cy) : kNoTile;
}

// Speed and height for entities with inertia: drag on the ground or in the air, the engine's pull
// up to the commanded speed, gravity, and a bounce on landing.
void InertiaPhysics(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    const int weight = d.Attr(attribute::kWeight);
    auto ground = [&] { return TileUnder(w, e).GroundHeight; };

    if (e.Z == ground()) {
        e.CurrentSpeed -= TileUnder(w, e).Friction * weight;
        if (e.CurrentSpeed < 0)
            e.CurrentSpeed = 0;
    } else {
        e.CurrentSpeed = vb::RoundInt(e.CurrentSpeed - w.AirDrag);
    }
    if (e.Speed > e.CurrentSpeed) {
        // A weightless object would pull with infinite force: it takes the commanded speed at once.
        e.CurrentSpeed =
            weight != 0
                ? vb::RoundInt(static_cast<double>(d.Attr(attribute::kEnginePower)) / weight + e.CurrentSpeed)
                : e.Speed;
        if (e.CurrentSpeed > e.Speed)
            e.CurrentSpeed = e.Speed;
    }
    if (e.Z > ground())
        e.VerticalSpeed -= static_cast<float>(w.Gravity * (weight + 1));
    TurnDriftDir(w, slot, e.Dir, kDriftTurnStep);
    e.Z += e.VerticalSpeed;
    if (e.Z <= ground() && e.VerticalSpeed < 0) {
        e.Z = static_cast<float>(ground());
        e.VerticalSpeed = -e.VerticalSpeed / 4 - static_cast<float>(w.Gravity);
        if (e.VerticalSpeed < 3)
            e.VerticalSpeed = 0;
    }
}

// Counts the weapon up while firing; once charged, asks every machine to fire.
void ChargeWeapon(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    int& charge = e.Params[param::kWeaponCharge];
    if (!e.Flags[flag::kFiring] || charge == -1)
        return;
    charge += 1;
    if (charge > DefinitionOf(w, e).Attr(attribute::kWeaponChargeTime)) {
        charge = -1;
        DoGameEvent(w, kEventFireWeapon, {slot, e.TargetX, e.TargetY, e.TargetZ});
    }
}

void LeaveTraces(World& w, const Entity& e, const ObjectDef& d) {
    if (d.Has(ability::kSplashesWater)) {
        const MapTile& tile = TileUnder(w, e);
        if (tile.LayerCount > 1 && e.Z == tile.GroundHeight) {
            const int a = static_cast<int>(vb::Int(360 * w.Rng().Rnd()));
            const double distance = 5 * w.Rng().Rnd() + 7;
            const Vector3 p = PointAtAngle(w.Trig, {e.X, e.Y, e.Z}, a, 0, distance);
            AddParticle(w, p.x, p.y, e.Z, 3, a, 2, 10, 7, 1);
        }
    }
    if (d.Has(ability::kLeavesSparkleTrail))
        AddParticle(w, e.X, e.Y, e.Z, 5, static_cast<int>(vb::Int(360 * w.Rng().Rnd())), 1, 25, 0, 1);
}

}  // namespace

void UpdateEntity(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    if (EntityIs(w, slot, kIsPhysical))
        PlaceEntityImprint(w, slot);
    AnimateEntity(w, slot);
    if (d.Has(ability::kUsesInertia))
        InertiaPhysics(w, slot);
    else
        e.CurrentSpeed = e.Speed;
    EntityBehaviour(w, slot, d.Behaviour);
    // An entity that blew itself up (a shell) has nothing left to do this frame.
    if (!e.Alive)
        return;
    ChargeWeapon(w, slot);
    if (e.CurrentSpeed < 1 && e.DriftSpeed < 1)
        return;
    LeaveTraces(w, e, d);
    MoveEntityStep(w, slot, e.Dir, e.CurrentSpeed);
    MoveEntityStep(w, slot, e.DriftDir, e.DriftSpeed);
}

void EntityUpdater::UpdateEntity(World& w, int slot) {
    world::UpdateEntity(w, slot);
}

}  // namespace world
