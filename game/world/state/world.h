#pragma once
// The battle world's state: every table of the world lives here, so a test can build a fresh
// world and a game holds exactly one. The tables' types live beside it in state/, so every module
// depends on state/ and no module on another through it; the procedures that work on the tables
// stay in their modules and take the world by reference.
#include <array>

#include "game/world/maths/trig_tables.h"
#include "game/world/state/battle_state.h"
#include "game/world/state/computer_player_table.h"
#include "game/world/state/effect_lists.h"
#include "game/world/state/entity.h"
#include "game/world/state/map_tables.h"
#include "game/world/state/object_tables.h"
#include "game/world/state/player_tables.h"
#include "game/world/state/services.h"

namespace world {

struct World {
    // Angles and distances.
    TrigTables Trig;  // SinTable, NegCosTable

    // Object definitions and footprints, filled once at start-up.
    ObjectDefTable ObjectDefs{};
    int ObjectDefCount = 0;
    ObjectImprintTable ObjectImprints{};

    // The map.
    MapTileGrid MapTiles;
    MapSizeRecord MapSize;
    std::array<TerrainProfile, 2> TerrainProfiles{};
    float AirDrag = 0;  // speed lost per turn in the air
    int Gravity = 0;    // vertical speed lost per turn and weight unit

    // Explosions, sparks, smoke and fires: local, purely visual, kept from one game to the next.
    VisualEffects Effects;
    // Every object of the battle.
    EntityStore Entities;
    // The players with their money and production, and the computer players among them.
    PlayersTable Players;
    ComputerPlayerTable ComputerPlayers;
    // The battle director's mission counters and the word battle's words.
    BattleState Battle;

    // What the world asks of the modules beside it and of the rest of the program.
    WorldServices Services;

    // The random sequence the world draws from: the one handed in with the services (the battle's,
    // which the whole program shares), else the world's own, so that a world built alone draws from
    // a sequence nobody else moves.
    vb::Random& Rng() const { return Services.random ? *Services.random : OwnRandom; }
    mutable vb::Random OwnRandom = vb::Random();
};

}  // namespace world
