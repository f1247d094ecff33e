#include "game/world/entities/entity_store.h"

#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/map/map_generation.h"
#include "game/world/map/occupancy.h"
#include "game/world/map/tile_coords.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

// Returned by DefinitionOf for a Def outside 0..kMaxObjectDefs, so callers read an empty
// definition instead of indexing past ObjectDefs.
const ObjectDef kNoDefinition{};

// Entity slot used in place of one outside the table, so a stray number cannot reach past it.
Entity& Scratch() {
    static Entity scratch;
    // The reset on every call means nothing written through one out-of-range lookup survives to
    // the next, and a reference held across two lookups sees its fields wiped.
    scratch = Entity{};
    return scratch;
}

// Scans the whole table, not only up to LastEntitySlot, because destroyed slots below the bound
// are free too. Slot 0 is never handed out, so 0 means every slot is in use.
int FirstFreeSlot(const World& w) {
    for (int s = 1; s <= kLastEntitySlot; ++s) {
        if (!w.Entities.EntityList[s].Alive)
            return s;
    }
    return 0;
}

// Either test refuses: a physical object needs its own tile free, and a nonzero imprint needs its
// whole footprint on grass and unoccupied.
bool Refused(const World& w, const ObjectDef& d, int x, int y) {
    if (d.Has(ability::kIsPhysical) && !IsTileFree(w, x, y))
        return true;
    const int imprint = d.Attr(attribute::kMapImprint);
    return imprint != 0 && (ImprintHitsNonGrass(w, x, y, imprint) || ImprintHitsOccupied(w, x, y, imprint));
}

// Tanks of sides 1 and 2 take sprite 11 or 12, except the definition named "Base Builder", which
// keeps its definition's sprite like every other object.
int SpriteFor(const ObjectDef& d, int side) {
    if (d.Behaviour == kBehaviourTank && d.ObjName != "Base Builder") {
        if (side == 1)
            return 11;
        if (side == 2)
            return 12;
    }
    return d.Attr(attribute::kSprite);
}

// A fresh entity of definition `def` standing on tile (x, y).
void InitEntity(Entity& e, const ObjectDef& d, int def, int side, int x, int y, float z, int dir, int dir2) {
    // Wiped first because DestroyEntity keeps a dead slot's fields; without this a reused slot
    // would inherit its last occupant's target, flags and params.
    e = Entity{};
    e.Alive = true;
    e.Side = side;
    e.Def = def;
    e.X = static_cast<float>(TileToPixelX(x));
    e.Y = static_cast<float>(TileToPixelY(y));
    e.Z = z;
    // Destination and goal start on the tile the entity stands on, so a fresh entity is heading
    // nowhere.
    const Vector3 dest = PixelToTilePos({e.X, e.Y, z});
    e.DestX = e.GoalX = dest.x;
    e.DestY = e.GoalY = dest.y;
    e.DestZ = e.GoalZ = z;
    e.Dir = dir;
    e.Dir2 = dir2;
    e.State = kStateIdle;
    e.Sprite = SpriteFor(d, side);
    e.Frame = e.FrameGroup = 1;
    e.TopSprite = d.Attr(attribute::kTopSprite);
    e.TopFrame = e.TopFrameGroup = 1;
    e.TopDir = dir;
    e.Params[param::kReaimCountdown] = 3;
    e.Params[param::kWeaponDef] = d.Attr(attribute::kDefaultWeaponObject);
    e.Params[param::kHealth] = d.Attr(attribute::kHealth);
}

// A tank told to hold its own tile finds its place: its own destination, that tile, counts as
// taken, so it rolls onto the nearest free tile and goes idle there, ready for the computer player
// and auto-engage, which send only idle tanks (a tank heading for the tile it stands on would stay
// in state 2 for ever).
void SettleTank(World& w, int s, DestinationSearch search = DestinationSearch::kSettle) {
    const Entity& e = EntityAt(w, s);
    SetEntityDestination(w, s, e.CellX, e.CellY, 0, search);
}

// A new tank throws up dust around itself and is told to hold its own tile. With a map it settles
// at once; one made before the map exists (the battle's set-up) waits for it (SettleSetUpTanks).
void SettleNewTank(World& w, int s) {
    Entity& e = EntityAt(w, s);
    // Ten dust particles at a random angle of 0..359 degrees and 7 to just under 12 pixels out (5
    // * Rnd + 7).
    for (int i = 0; i < 10; ++i) {
        const int a = static_cast<int>(vb::Int(360 * w.Rng().Rnd()));
        const double d = 5 * w.Rng().Rnd() + 7;
        const Vector3 p = PointAtAngle(w.Trig, {e.X, e.Y, e.Z}, a, 0, d);
        w.Services.effects->AddParticle(w, p.x, p.y, e.Z, 3, a, 2, 10, 7, 1);
    }
    // The tank is now in state 2 heading for its own tile; without a map it stays that way, which
    // is exactly what SettleSetUpTanks later looks for.
    MoveEntityTo(w, s, e.CellX, e.CellY);
    if (MapBuilt(w))
        SettleTank(w, s);
}

// Everyone attacking `slot` lets go of it.
void ReleaseAttackers(World& w, int slot) {
    // Targets are slot numbers and CreateEntity reuses freed slots, so an attacker left aiming at
    // this slot would later aim at whatever is made there.
    for (int k = 1; k <= w.Entities.LastEntitySlot; ++k) {
        Entity& a = EntityAt(w, k);
        if (a.Target != slot)
            continue;
        a.Target = kNoTarget;
        a.Flags[flag::kFiring] = false;
        // A paused or evading attacker that would resume attacking resumes idle instead.
        if (a.Params[param::kResumeState] == kStateAttacking)
            a.Params[param::kResumeState] = kStateIdle;
        // Backing off only changes the state, while attacking goes through SetEntityIdle, which
        // also clears flags, stops it and resets its target point.
        if (a.State == kStateBackingOff)
            a.State = kStateIdle;
        if (a.State == kStateAttacking)
            SetEntityIdle(w, k);
    }
}

// Acts only when the dying slot is the bound, then walks down past every dead slot: bound 10 with
// slots 9 and 8 dead and 7 alive drops to 7. It needs Alive already false, or the loop stops at
// the slot itself.
void LowerBound(World& w, int slot) {
    int& last = w.Entities.LastEntitySlot;
    if (slot != last)
        return;
    while (last > 0 && !w.Entities.EntityList[last].Alive) --last;
}

}  // namespace

Entity& EntityAt(World& w, int slot) {
    return IsEntitySlot(slot) ? w.Entities.EntityList[slot] : Scratch();
}

const Entity& EntityAt(const World& w, int slot) {
    return IsEntitySlot(slot) ? w.Entities.EntityList[slot] : Scratch();
}

const ObjectDef& DefinitionOf(const World& w, const Entity& e) {
    return e.Def >= 0 && e.Def <= kMaxObjectDefs ? w.ObjectDefs[e.Def] : kNoDefinition;
}

int CreateEntity(World& w, int def, int side, int x, int y, float z, int dir, int dir2) {
    if (def < 0 || def > kMaxObjectDefs)
        return 0;
    const ObjectDef& d = w.ObjectDefs[def];
    if (Refused(w, d, x, y))
        return 0;
    const int s = FirstFreeSlot(w);
    if (s == 0)
        return 0;
    // Raised before the rest of the set-up, so loops bounded by LastEntitySlot (ReleaseAttackers,
    // SettleSetUpTanks) see the new slot.
    if (s > w.Entities.LastEntitySlot)
        w.Entities.LastEntitySlot = s;
    InitEntity(w.Entities.EntityList[s], d, def, side, x, y, z, dir, dir2);
    // LastSerial only grows, so the serial tells this entity from earlier occupants of the same
    // slot.
    w.Entities.EntityList[s].Serial = ++w.Entities.LastSerial;
    if (d.Has(ability::kHasDna))
        SetEntityOffsets(w, s);
    // The cell must be set before SettleNewTank, which orders the tank to its CellX/CellY.
    SetCellFromPosition(w, s);
    if (d.Behaviour == kBehaviourTank)
        SettleNewTank(w, s);
    if (EntityIs(w, s, kIsPhysical))
        PlaceEntityImprint(w, s);
    // Builders change what a player owns, so production is told here and again in DestroyEntity.
    if (d.Has(ability::kBuilds))
        w.Services.players->OnPlayerObjectsChanged(w, side);
    if (const int imprint = d.Attr(attribute::kMapImprint); imprint != 0)
        StampImprint(w, imprint, x, y, s);
    PlayEntitySound(w, s, kSoundSpawn);
    return s;
}

// Counts over the whole table, not up to the bound, matching FirstFreeSlot.
int FreeEntitySlots(const World& w) {
    int free = 0;
    for (int s = 1; s <= kLastEntitySlot; ++s) free += w.Entities.EntityList[s].Alive ? 0 : 1;
    return free;
}

bool RoomForNewUnits(const World& w) {
    return FreeEntitySlots(w) >= kReservedEntitySlots;
}

void SetEntityOffsets(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    for (int k = 1; k <= 3; ++k) e.Dna[k] = static_cast<int>(vb::Int(10 * w.Rng().Rnd())) - 5;
}

// Only kIsAlive reads Alive; the other kinds read the definition, and a destroyed slot keeps its
// Def, so they still answer for a dead entity.
bool EntityIs(const World& w, int slot, int kind) {
    if (!IsEntitySlot(slot))
        return false;
    const Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    switch (kind) {
        case kIsAlive:
            return e.Alive;
        case kIsMobile:
        case kIsMobileToo:
            return d.Has(ability::kMoves);
        case kIsSelectable:
            return d.Has(ability::kSelectable);
        case kIsShooter:
            return d.Has(ability::kShoots);
        case kIsPhysical:
            return d.Has(ability::kIsPhysical);
        case kIsOwnSelectable:
            return d.Has(ability::kSelectable) && e.Side == w.Services.players->LocalPlayer(w);
        case kIsHittable:
            return d.Has(ability::kHittable);
        case kHasSprite:
            return d.Attr(attribute::kSprite) != kNoSprite;
        default:
            return false;
    }
}

void PlayEntitySound(World& w, int slot, int n) {
    const ObjectDef& d = DefinitionOf(w, EntityAt(w, slot));
    // Sound numbers outside the definition's list are ignored rather than indexed.
    if (n < 0 || n >= static_cast<int>(d.Sounds.size()))
        return;
    if (d.Attr(attribute::kSoundGroup) == -1 && d.Sounds[n] != kNoSound)
        PlayObjectSound(w, slot, d.Sounds[n]);
}

void PlayObjectSound(World& w, int, int sound) {
    w.Services.sounds->PlaySound(sound);
}

void DestroyEntity(World& w, int slot) {
    if (!IsEntitySlot(slot) || slot == 0 || !EntityAt(w, slot).Alive)
        return;
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    PlayEntitySound(w, slot, kSoundExplode);
    if (d.Has(ability::kExplodesWithFire))
        w.Services.effects->AddEffect4(w, e.X, e.Y, 0, d.Attr(attribute::kExplosionRadius), 15);
    e.NoUpdate = false;
    if (const int sprite = d.Attr(attribute::kExplosionSprite); sprite != kNoSprite) {
        const double r1 = w.Rng().Rnd();
        const double r2 = w.Rng().Rnd();
        // The explosion lands at a random offset of -10..9 pixels on each axis, raised by a third
        // of the entity's height.
        w.Services.effects->AddEffect1(w, vb::Int(20 * r1) - 10 + e.X, vb::Int(20 * r2) - 10 + e.Y - e.Z / 3,
                                       sprite);
    }
    // Selection and attackers are released while the entity is still alive; the bound is lowered
    // only after Alive is false.
    w.Services.selection->RemoveFromSelection(slot);
    ReleaseAttackers(w, slot);
    e.Alive = false;
    if (EntityIs(w, slot, kIsPhysical))
        RemoveEntityImprint(w, slot);
    LowerBound(w, slot);
    if (d.Has(ability::kBuilds))
        w.Services.players->OnPlayerObjectsChanged(w, e.Side);
    // Weapon objects are not counted as kills.
    if (d.Behaviour != kBehaviourWeapon)
        w.Services.counters->CountKill(w, slot);
}

void ClearEntity(World& w, int slot) {
    if (IsEntitySlot(slot))
        w.Entities.EntityList[slot] = Entity{};
}

void ClearEntities(World& w) {
    // Every slot, not only those up to the bound: a destroyed entity above it would otherwise
    // carry its fields into the next game.
    for (int s = 1; s <= kLastEntitySlot; ++s) ClearEntity(w, s);
    w.Entities.LastEntitySlot = 0;
}

void SettleSetUpTanks(World& w) {
    for (int s = 1; s <= w.Entities.LastEntitySlot; ++s) {
        const Entity& e = EntityAt(w, s);
        if (!e.Alive || DefinitionOf(w, e).Behaviour != kBehaviourTank || e.State != kStateMoving)
            continue;
        // DestX/DestY are compared exactly with the cell. A tank on (10, 10) heading for (10, 10)
        // settles; one heading for (12, 10) settles only if scenery took that tile; otherwise it
        // keeps its order.
        const bool ownTile = e.DestX == e.CellX && e.DestY == e.CellY;
        const int dx = static_cast<int>(vb::Round(e.DestX));
        const int dy = static_cast<int>(vb::Round(e.DestY));
        // A tile under its own footprint is not taken from it.
        const bool taken =
            !IsTileFree(w, dx, dy) && (!MapTileGrid::Contains(dx, dy) || w.MapTiles(dx, dy).Occupant != s);
        if (ownTile || taken)
            SettleTank(w, s, DestinationSearch::kSettleOnNewMap);
    }
}

void UpdateEntities(World& w) {
    // The bound is read once, so an entity created during the loop above it (a shot, a new unit)
    // first updates next frame.
    const int last = w.Entities.LastEntitySlot;
    for (int k = 1; k <= last; ++k) {
        const Entity& e = EntityAt(w, k);
        if (e.Alive && !e.NoUpdate)
            w.Services.behaviour->UpdateEntity(w, k);
    }
}

std::optional<int> FindTargetTank(const World& w, int slot) {
    const Entity& e = EntityAt(w, slot);
    if (e.Side != 1 && e.Side != 2)
        return std::nullopt;
    std::optional<int> found;
    // The loop keeps overwriting `found`, so the last match, the highest slot, wins; the distance
    // is checked against the candidate's sight radius, not the searcher's.
    for (int k = 1; k <= w.Entities.LastEntitySlot; ++k) {
        const Entity& c = EntityAt(w, k);
        const ObjectDef& d = DefinitionOf(w, c);
        if (c.Side == e.Side || d.Behaviour != kBehaviourTank || !c.Alive || !d.Has(ability::kHittable))
            continue;
        if (e.Side == 1 && GetDistance({e.X, e.Y, e.Z}, {c.X, c.Y, c.Z}) > d.Attr(attribute::kSightRadius))
            continue;
        found = k;
    }
    return found;
}

EntityStoreLink::EntityStoreLink(World& w) : w_(w) {}

int EntityStoreLink::CreateEntity(int def, int side, int tileX, int tileY, float z, int dir, int dir2) {
    return world::CreateEntity(w_, def, side, tileX, tileY, z, dir, dir2);
}

void EntityStoreLink::OnMapBuilt() {
    SettleSetUpTanks(w_);
}

// Exact comparison with the tile number, so a destination lying between tiles matches none.
bool EntityStoreLink::IsLiveEntityDestination(int tileX, int tileY) const {
    for (int s = 1; s <= w_.Entities.LastEntitySlot; ++s) {
        const Entity& e = w_.Entities.EntityList[s];
        if (e.Alive && e.DestX == static_cast<float>(tileX) && e.DestY == static_cast<float>(tileY))
            return true;
    }
    return false;
}

}  // namespace world
