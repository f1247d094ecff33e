#pragma once
// A minimal entity store for tests: the slot choice and the occupancy rules of object creation,
// nothing else (no behaviour, sounds, particles or players). Every request is recorded; with
// makesNothing it refuses them all, so every attempt is seen.
#include <array>
#include <vector>

#include "game/world/state/world.h"

namespace world::testing {

struct FakeEntity {
    bool alive = false;
    int def = 0;
    int side = 0;
    int cellX = 0;
    int cellY = 0;
    float z = 0;
    int destX = 0;
    int destY = 0;
};

struct CreateRequest {
    int def, side, x, y;
};

class FakeEntityStore : public EntityLink {
public:
    static constexpr int kSlots = 1000;

    // Reads the definitions and the map of w; the test points w.Services.entities at it.
    explicit FakeEntityStore(World& w);

    // Refuses a physical object on a taken tile and any footprint the placement tests reject; takes
    // the first free slot; marks the footprint taken. Returns the slot or 0.
    int CreateEntity(int def, int side, int tileX, int tileY, float z, int dir, int dir2) override;
    bool IsLiveEntityDestination(int tileX, int tileY) const override;
    // Counts the calls and the requests made before it; the fake's objects never move.
    void OnMapBuilt() override {
        ++mapsBuilt;
        requestsWhenBuilt = requests.size();
    }

    int CountOf(int def) const;

    std::array<FakeEntity, kSlots> slots{};
    int lastSlot = 0;
    std::vector<CreateRequest> requests;  // every call, refused ones included
    bool makesNothing = false;            // refuse every request
    int mapsBuilt = 0;
    size_t requestsWhenBuilt = 0;  // requests made before the store last heard the map was built

private:
    World& w_;
};

}  // namespace world::testing
