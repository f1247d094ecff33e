#pragma once
// A battle world wired as the battle program wires it, for the fuzz targets: the carried
// definitions, a generated map of kMapSize tiles square, the learner's side and a computer
// player's side with tanks, a shell in flight, bases and builders, and the real entity store,
// per-frame behaviour, visual effects, production and battle counters. Building it is slow; once
// built it is kept, and Restore puts it back as it stood after set-up, cheaply enough for every
// fuzz input.
#include <memory>

#include "game/world/behaviour/entity_update.h"
#include "game/world/director/battle_director.h"
#include "game/world/effects/visual_effects.h"
#include "game/world/entities/entity_store.h"
#include "game/world/players/players.h"
#include "game/world/state/world.h"
#include "game/world/testing/fakes.h"
#include "platform/basic/vb.h"

namespace world::testing {

class LiveWorld {
public:
    LiveWorld();
    ~LiveWorld();
    LiveWorld(const LiveWorld&) = delete;
    LiveWorld& operator=(const LiveWorld&) = delete;

    static constexpr int kMapSize = 40;

    World& w() { return *world_; }

    // The map generated again as a new game generates it, with the terrain profiles the world
    // holds now (on the map's own size, over the objects standing on it).
    void GenerateMap();

    // n turns of the world as the game loop runs them: production, the computer player,
    // auto-engage, the visual effects, the director's mission and end check, and every entity.
    void RunTurns(int n);

    // The world, its random generator and the look-ups' record back as they stood after set-up.
    // Everything an input changes lives there (the modules plugged into the world keep nothing of
    // their own), so the next input starts from the same state whatever the last one did. The
    // copy kept after set-up is assigned back: the world's tables keep their memory, so this
    // costs a copy and no allocation.
    void Restore();

private:
    void SetUp();

    // Made first and never moved: the store and the director keep a reference to it.
    std::unique_ptr<World> world_ = std::make_unique<World>();
    vb::Random rng_{7};
    FakeAssets assets_;
    EntityStoreLink store_{*world_};
    EntityUpdater updater_;
    EffectListsLink effects_;
    PlayersStoreLink players_;
    NullDirectorShell shell_;
    BattleDirector director_{*world_, shell_};
    std::unique_ptr<const World> snapshot_;
    vb::Random rngSnapshot_;
};

}  // namespace world::testing
