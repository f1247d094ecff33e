/*
 * Records which tiles objects stand on, using each MapTile's Occupied flag and Occupant slot.
 * Placing and removing an object first look up its definition. They then either stamp the
 * imprint's cells around the tile, or fill a square clipped to the grid, so both calls need the
 * same definition and cell to cover the same tiles. The queries test a single tile or a square.
 * FindFreeTileNear walks rings outward through a TileSearch, which holds the usability rules and
 * counts candidates until it reaches its limit.
 */
#include "game/world/map/occupancy.h"

#include <algorithm>
#include <cstdint>

#include "platform/basic/vb.h"

namespace world {

namespace {

const ObjectDef* DefinitionOf(const World& w, int def) {
    // The upper bound is inclusive and 0 is accepted. An out-of-range number yields null, and the
    // callers then do nothing.
    return def >= 0 && def <= kMaxObjectDefs ? &w.ObjectDefs[def] : nullptr;
}

const ObjectImprint* ImprintOf(const World& w, int imprint) {
    return imprint >= 0 && imprint <= kMaxObjectImprints ? &w.ObjectImprints[imprint] : nullptr;
}

int HalfSide(double size) {
    // A SIZE of 3 gives 1, a 3 x 3 square. A SIZE of 4 gives 2, a 5 x 5 square.
    return static_cast<int>(vb::Int(size / 2));
}

// Calls f(tile) for every tile of the square footprint that lies in the grid, column by column.
// Only the grid's part of the square is walked: a definition's SIZE may be any number.
template <typename F>
void ForSquare(World& w, int x, int y, int half, F f) {
    auto first = [half](int centre) {
        // The sum is done in 64 bits so that a huge half cannot overflow int. A negative half
        // makes first larger than last, so no tile is walked.
        return static_cast<int>(std::max<int64_t>(int64_t{centre} - half, MapTileGrid::kFirst));
    };
    auto last = [half](int centre) {
        return static_cast<int>(std::min<int64_t>(int64_t{centre} + half, MapTileGrid::kLast));
    };
    for (int a = first(x); a <= last(x); ++a) {
        for (int b = first(y); b <= last(y); ++b) f(w.MapTiles(a, b));
    }
}

}  // namespace

void PlaceObjectImprint(World& w, int slot, int def, int cellX, int cellY) {
    const ObjectDef* d = DefinitionOf(w, def);
    if (!d)
        return;
    // An imprint takes precedence: the square is used only when the attribute is 0.
    if (const int imprint = d->Attr(attribute::kMapImprint); imprint != 0) {
        StampImprint(w, imprint, cellX, cellY, slot);
        return;
    }
    ForSquare(w, cellX, cellY, HalfSide(d->Attr(attribute::kSize)), [slot](MapTile& t) {
        t.Occupied = true;
        t.Occupant = slot;
    });
}

void RemoveObjectImprint(World& w, int slot, int def, int cellX, int cellY) {
    const ObjectDef* d = DefinitionOf(w, def);
    if (!d)
        return;
    if (d->Attr(attribute::kMapImprint) != 0) {
        ClearImprintCells(w, cellX, cellY, slot);
        return;
    }
    ForSquare(w, cellX, cellY, HalfSide(d->Attr(attribute::kSize)), [](MapTile& t) { t.Occupied = false; });
}

void StampImprint(World& w, int imprint, int x, int y, int slot) {
    const ObjectImprint* p = ImprintOf(w, imprint);
    if (!p)
        return;
    // With i starting at 1, the first column covered is x - 4.
    for (int i = 1; i <= kImprintSide; ++i) {
        for (int j = 1; j <= kImprintSide; ++j) {
            const int a = x - 5 + i;
            const int b = y - 5 + j;
            // Cells outside the grid are skipped, while the rest of the imprint is still stamped.
            if (!p->Cells[i][j] || !MapTileGrid::Contains(a, b))
                continue;
            MapTile& t = w.MapTiles(a, b);
            t.Occupant = slot;
            t.Occupied = true;
        }
    }
}

void ClearImprintCells(World& w, int x, int y, int slot) {
    for (int i = 1; i <= kImprintSide; ++i) {
        for (int j = 1; j <= kImprintSide; ++j) {
            const int a = x - 5 + i;
            const int b = y - 5 + j;
            if (!MapTileGrid::Contains(a, b))
                continue;
            MapTile& t = w.MapTiles(a, b);
            // Only this slot's tiles are freed, so an overlapping footprint of another object
            // keeps its tiles.
            if (t.Occupant == slot)
                t.Occupied = false;
        }
    }
}

bool IsTileFree(const World& w, int x, int y) {
    // An off-grid tile counts as not free, so any square reaching past the edge is reported
    // occupied.
    return MapTileGrid::Contains(x, y) && !w.MapTiles(x, y).Occupied;
}

bool IsAreaOccupied(const World& w, int x, int y, int size) {
    const int half = HalfSide(size);
    for (int a = x - half; a <= x + half; ++a) {
        for (int b = y - half; b <= y + half; ++b) {
            // The walk returns at the first taken tile it finds.
            if (!IsTileFree(w, a, b))
                return true;
        }
    }
    return false;
}

// Both functions ignore their arguments and always report no hit.
bool ImprintHitsNonGrass(const World&, int, int, int) {
    return false;
}
bool ImprintHitsOccupied(const World&, int, int, int) {
    return false;
}

namespace {

class TileSearch {
public:
    TileSearch(const World& w, int avoidTerrain, bool check, int ownSlot)
        : w_(w), avoid_(avoidTerrain), check_(check), own_(ownSlot) {}

    bool Usable(int a, int b) const {
        if (!MapTileGrid::Contains(a, b))
            return false;
        const MapTile& t = w_.MapTiles(a, b);
        // A slot of 0 never excuses a taken tile, even one whose Occupant is 0.
        if ((t.Occupied && (own_ == 0 || t.Occupant != own_)) || t.Terrain == avoid_)
            return false;
        // The entity store is asked only when the tile has passed the other tests and the check is
        // wanted.
        return !check_ || !w_.Services.entities->IsLiveEntityDestination(a, b);
    }

    // Counts a try on candidate (a, b), clamped to the map; true when it is usable.
    bool Try(int a, int b) {
        // Every call counts, including the repeats that clamping produces near the edges.
        ++tries_;
        // With a map size of 0 (after ClearMap), every candidate clamps to (0, 0). If that tile is
        // unusable, the search runs all 400 tries and returns the asked point.
        found_ = {std::clamp(a, 0, std::max(0, w_.MapSize.Width)),
                  std::clamp(b, 0, std::max(0, w_.MapSize.Height))};
        return Usable(found_.first, found_.second);
    }

    bool Exhausted() const { return tries_ >= kMaxTries; }
    // This returns the clamped candidate, not the ring position.
    Vector3 Found() const { return {static_cast<float>(found_.first), static_cast<float>(found_.second), 0}; }

private:
    static constexpr int kMaxTries = 400;
    const World& w_;
    int avoid_;
    bool check_;
    int own_;
    int tries_ = 0;
    std::pair<int, int> found_;
};

}  // namespace

Vector3 FindFreeTileNear(const World& w, int x, int y, int avoidTerrain, bool checkDestinations,
                         int ownSlot) {
    TileSearch search(w, avoidTerrain, checkDestinations, ownSlot);
    const Vector3 asked{static_cast<float>(x), static_cast<float>(y), 0};
    // The asked tile is tested unclamped and is not counted as a try.
    if (search.Usable(x, y))
        return asked;
    // Ring k holds 8k candidates: 2k + 1 on the left column, 2k on the top row, 2k on the right
    // column and 2k - 1 on the bottom row. Rings 1..9 hold 360 candidates, so the 400th falls in
    // ring 10. The loop ends only through a return.
    for (int k = 1;; ++k) {
        for (int b = y + k; b >= y - k; --b) {  // up the left column
            if (search.Try(x - k, b))
                return search.Found();
            // Exhaustion is checked after the try, so a usable 400th candidate is still returned.
            if (search.Exhausted())
                return asked;
        }
        for (int a = x - k + 1; a <= x + k; ++a) {  // right along the top row
            if (search.Try(a, y - k))
                return search.Found();
            if (search.Exhausted())
                return asked;
        }
        for (int b = y - k + 1; b <= y + k; ++b) {  // down the right column
            if (search.Try(x + k, b))
                return search.Found();
            if (search.Exhausted())
                return asked;
        }
        for (int a = x + k - 1; a >= x - k + 1; --a) {  // left along the bottom row
            if (search.Try(a, y + k))
                return search.Found();
            if (search.Exhausted())
                return asked;
        }
    }
}

}  // namespace world
