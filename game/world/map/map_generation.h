#pragma once
// Clearing, sizing and generating the battle map, and choosing the sprite layers of its tiles.
#include <array>

#include "game/world/state/world.h"

namespace world {

// The twenty values the map generator is called with. Only these carry meaning (1-based):
// 1 width and 2 height in tiles; 3 the terrain profile (the map is built only for 1); 7 tree
// attempts; 8 water pools, set to 0 on entry, so no water is dug; 14 rock attempts.
using MapArgs = std::array<int, 20>;

// A new single-player game, and the restart after the first level is decided.
inline constexpr MapArgs kNewGameMapArgs = {140, 140, 1, 5,  5, 10, 70, 3, 3, 5,
                                            5,   3,   4, 30, 4, 3,  4,  6, 3, 10};
// The second level's set-up.
inline constexpr MapArgs kSecondLevelMapArgs = {140, 140, 1, 5, 1, 1, 1, 1, 1, 1,
                                                1,   1,   1, 1, 1, 1, 1, 1, 1, 1};

// Empties tiles 0..152 in both directions and the map size; the margin tiles keep what they hold.
void ClearMap(World& w);

// True while there is a map: from SetMapSize (or GenerateRandomMap) until ClearMap.
bool MapBuilt(const World& w);

// Sets MapSize and then has the view recompute its scroll limits.
void SetMapSize(World& w, int width, int height);

// Builds a new map: AirDrag 0.01 and Gravity 1; tiles 0..width x 0..height become grass with
// friction 1 and a random ground height 0..4 (one draw per tile, column by column); then the tree
// and rock attempts (two draws each, x first) make scenery through the entity store on free grass
// tiles, using the first tree and rock type of the "Summer" profile; finally BuildTileSprites.
// Entities and occupancy are not cleared here; a tile taken before the map stays taken. Last, the
// entity store is told that the map is built (OnMapBuilt).
void GenerateRandomMap(World& w, MapArgs& args);

// Chooses the sprite layers of every tile 0..152: a grass tile gets a random grass sprite of the
// profile and a random starting frame (two draws, sprite first), then a shore overlay layer for
// each water neighbour (W, N, E, S, NW, NE, SE, SW). Tiles never generated keep their sprites.
void BuildTileSprites(World& w, int profile);

// Called by the shell after the game loop; does nothing.
inline void EmptyProcedure() {}

}  // namespace world
