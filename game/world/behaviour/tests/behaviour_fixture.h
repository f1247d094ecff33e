#pragma once
// A flat world whose entity loop runs the real per-frame update.
#include "game/world/behaviour/entity_update.h"
#include "game/world/testing/flat_world.h"

namespace world {

struct BehaviourWorld : FlatWorld {
    BehaviourWorld() { w.Services.behaviour = &updater; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) UpdateEntities(w);
    }

    EntityUpdater updater;
};

class BehaviourTest : public ::testing::Test, public BehaviourWorld {};

}  // namespace world
