/*
 * Records each creation request, then applies the occupancy rules: a physical object needs a free
 * tile, and a footprint must not hit non-grass or occupied tiles. A request that passes takes the
 * lowest free slot and stamps its tile and footprint. It also raises lastSlot, which bounds the
 * scans in IsLiveEntityDestination and CountOf.
 */
#include "game/world/testing/fake_entity_store.h"

#include "game/world/map/occupancy.h"

namespace world::testing {

FakeEntityStore::FakeEntityStore(World& w) : w_(w) {}

int FakeEntityStore::CreateEntity(int def, int side, int tileX, int tileY, float z, int, int) {
    // This is recorded before any check, so refused and out-of-range requests are counted too.
    requests.push_back({def, side, tileX, tileY});
    if (makesNothing || def < 1 || def > kMaxObjectDefs)
        return 0;
    const ObjectDef& d = w_.ObjectDefs[def];
    const bool physical = d.Has(ability::kIsPhysical);
    const int imprint = d.Attr(attribute::kMapImprint);
    if (physical && !IsTileFree(w_, tileX, tileY))
        return 0;
    if (imprint != 0 &&
        (ImprintHitsNonGrass(w_, tileX, tileY, imprint) || ImprintHitsOccupied(w_, tileX, tileY, imprint))) {
        return 0;
    }
    // Slot 0 means refused, so the search starts at 1; when slots 1 to 999 are all alive, the
    // request returns 0.
    int s = 1;
    while (s < kSlots && slots[s].alive) ++s;
    if (s == kSlots)
        return 0;
    if (s > lastSlot)
        lastSlot = s;
    // The destination is set to the spawn tile and never changes, so each live entity counts as
    // headed for its own tile.
    slots[s] = {true, def, side, tileX, tileY, z, tileX, tileY};
    if (physical)
        PlaceObjectImprint(w_, s, def, tileX, tileY);
    if (imprint != 0)
        StampImprint(w_, imprint, tileX, tileY, s);
    return s;
}

bool FakeEntityStore::IsLiveEntityDestination(int tileX, int tileY) const {
    for (int s = 1; s <= lastSlot; ++s) {
        if (slots[s].alive && slots[s].destX == tileX && slots[s].destY == tileY)
            return true;
    }
    return false;
}

int FakeEntityStore::CountOf(int def) const {
    int n = 0;
    for (int s = 1; s <= lastSlot; ++s) n += slots[s].alive && slots[s].def == def;
    return n;
}

}  // namespace world::testing
