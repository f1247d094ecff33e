#include "game/world/entities/entity_motion.h"

#include "game/world/entities/entity_store.h"
#include "game/world/map/map_generation.h"
#include "game/world/map/occupancy.h"
#include "game/world/map/tile_coords.h"
#include "game/world/maths/angles.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

// Int((dir + offset) / degrees per frame), and 0 for the frame one past the last.
int DirectionFrame(int dir, float offset, float perFrame, int amount) {
    if (perFrame == 0)
        return 0;
    const int frame = static_cast<int>(vb::Int((dir + offset) / perFrame));
    return frame == amount ? 0 : frame;
}

}  // namespace

void SetCellFromPosition(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    e.CellX = static_cast<float>(PixelToTileX(e.X));
    e.CellY = static_cast<float>(PixelToTileY(e.Y));
}

void SetEntityDestination(World& w, int slot, float x, float y, float z, DestinationSearch search) {
    Entity& e = EntityAt(w, slot);
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    // Before the map is built there is no tile to search: the entity heads for the tile asked and
    // finds its place once the map stands (SettleSetUpTanks).
    if (EntityIs(w, slot, kIsPhysical) && MapBuilt(w)) {
        // The destination being replaced must not keep the entity itself off the tile it asks for.
        if (search == DestinationSearch::kOrder)
            e.DestX = e.DestY = -1;
        const int own = search == DestinationSearch::kSettleOnNewMap ? slot : 0;
        const Vector3 free = FindFreeTileNear(w, vb::RoundInt(x), vb::RoundInt(y), kTerrainWater, true, own);
        x = free.x;
        y = free.y;
    }
    e.DestX = e.GoalX = x;
    e.DestY = e.GoalY = y;
    e.DestZ = e.GoalZ = z;
}

void TurnInstantlyToward(World& w, int slot, const Vector3& p) {
    Entity& e = EntityAt(w, slot);
    e.Dir = GetAngle(e.X, e.Y, p.x, p.y);
    WrapAngle(e.Dir);
    UpdateDirFrames(w, slot);
}

void UpdateDirFrames(World& w, int slot) {
    Entity& e = EntityAt(w, slot);
    const ObjectDef& d = DefinitionOf(w, e);
    const int amount = d.Attr(attribute::kDirectionAmount);
    e.DirFrame = amount != 1 ? DirectionFrame(e.Dir, d.DegPerFrame[2], d.DegPerFrame[1], amount) : 0;
    const int topAmount = d.Attr(attribute::kTopDirectionAmount);
    if (topAmount == 1)
        e.TopDirFrame = 0;
    else if (d.Has(ability::kBodyIsBisected))
        e.TopDirFrame = DirectionFrame(e.TopDir, d.DegPerFrame[4], d.DegPerFrame[3], topAmount);
}

void PlaceEntityImprint(World& w, int slot) {
    const Entity& e = EntityAt(w, slot);
    PlaceObjectImprint(w, slot, e.Def, vb::RoundInt(e.CellX), vb::RoundInt(e.CellY));
}

void RemoveEntityImprint(World& w, int slot) {
    const Entity& e = EntityAt(w, slot);
    RemoveObjectImprint(w, slot, e.Def, vb::RoundInt(e.CellX), vb::RoundInt(e.CellY));
}

}  // namespace world
