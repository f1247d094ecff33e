#include "game/world/movement/turning.h"

#include "game/world/entities/entity_motion.h"
#include "game/world/entities/entity_store.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

enum class Turned { kAtOnce, kSnapped, kStepped };

// The rule every turner shares: within `first` of the wanted angle the field takes it at once;
// otherwise it steps the short way round and takes the wanted angle when it is then within
// `second` of it. The stepped field is not wrapped here.
Turned TurnField(int& field, int want, double step, double first, double second) {
    if (field - first < want && want < field + first) {
        field = want;
        return Turned::kAtOnce;
    }
    double turned = 0;
    if (want > field)
        turned = want - field < 180 ? field + step : field - step;
    else
        turned = field - want < 180 ? field - step : field + step;
    field = static_cast<int>(vb::Round(turned));
    if (field - second < want && want < field + second) {
        field = want;
        return Turned::kSnapped;
    }
    return Turned::kStepped;
}

bool OffTheGround(const World& w, const Entity& e) {
    const int cx = static_cast<int>(vb::Round(e.CellX));
    const int cy = static_cast<int>(vb::Round(e.CellY));
    return MapTileGrid::Contains(cx, cy) && e.Z > w.MapTiles(cx, cy).GroundHeight;
}

}  // namespace

bool TurnTowardPoint(World& w, int slot, const Vector3& p, int step) {
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    e.Dir2 = 0;
    double s = step;
    if (d.Has(ability::kRequiresTraction) && OffTheGround(w, e))
        s = step / 4.0;
    const int want = GetAngle(e.X, e.Y, p.x, p.y);
    const Turned t = TurnField(e.Dir, want, s, 3, s + 2);
    if (t == Turned::kAtOnce)
        return true;
    WrapAngle(e.Dir);
    UpdateDirFrames(w, slot);
    return t == Turned::kSnapped;
}

bool TurnTopToward(World& w, int slot, const Vector3& p) {
    Entity& e = EntityAt(w, slot);
    const int want = GetAngle(e.X, e.Y, p.x, p.y);
    const Turned t = TurnField(e.TopDir, want, 6, 6, 8);
    if (t == Turned::kAtOnce)
        return true;
    WrapAngle(e.TopDir);
    UpdateDirFrames(w, slot);
    return t == Turned::kSnapped;
}

void TurnDriftDir(World& w, int slot, int want, int step) {
    Entity& e = EntityAt(w, slot);
    const int s = step < 22 ? step : 11;
    if (TurnField(e.DriftDir, want, s, 3, s + 4) != Turned::kAtOnce)
        WrapAngle(e.DriftDir);
}

}  // namespace world
