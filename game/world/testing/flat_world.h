#pragma once
// The entity world of the store's tests on a flat grass map with the generator's physics values.
#include "game/world/maths/vector3.h"
#include "game/world/testing/entity_fixture.h"

namespace world {

struct FlatWorld : EntityWorld {
    FlatWorld() {
        for (int x = 0; x <= 140; ++x) {
            for (int y = 0; y <= 140; ++y) {
                MapTile& t = w.MapTiles(x, y);
                t.Terrain = kTerrainGrass;
                t.Friction = 1;
                t.LayerCount = 1;
            }
        }
        w.AirDrag = 0.01f;
        w.Gravity = 1;
    }

    Vector3 Pos(int slot) { return {E(slot).X, E(slot).Y, E(slot).Z}; }
    // The pixel centre of tile (x, y).
    static Vector3 Centre(int x, int y) { return {x * 16.0f + 7, y * 16.0f + 7, 0}; }
};

}  // namespace world
