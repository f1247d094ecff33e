#pragma once
// One frame of one entity, as the entity loop runs it: footprint, animation, speed and height
// physics, the behaviour state machine, the weapon charge (raising the fire event), splashes and
// sparkle trails, and the movement steps.
#include "game/world/state/world.h"

namespace world {

void UpdateEntity(World& w, int slot);

// One frame of the state machine for behaviour mode `behaviour`: tanks (4) drive, turn, attack,
// evade, back off, pause and follow paths; weapons (7) fly and explode; buildings (1) stamp their
// footprint and produce; inanimate objects (0) stamp their footprint. Other modes do nothing.
void EntityBehaviour(World& w, int slot, int behaviour);

// The entity loop's per-frame update, for a world's Services.behaviour (it keeps no state).
class EntityUpdater final : public BehaviourLink {
public:
    void UpdateEntity(World& w, int slot) override;
};

}  // namespace world
