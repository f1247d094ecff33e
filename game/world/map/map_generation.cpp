/*
 * Builds and resets the battle map held in World. GenerateRandomMap sets the physics constants and
 * the size, then, for the summer profile only, fills the tiles with grass and random heights and
 * scatters trees and rocks through the entity store. BuildTileSprites then picks each tile's
 * sprite layers, and the entity store hears OnMapBuilt last. Every random number comes from
 * w.Rng() in one fixed order: heights column by column, then an x and y pair per tree attempt,
 * then per rock attempt, then a sprite and a frame draw per grass tile.
 */
#include "game/world/map/map_generation.h"

#include <algorithm>
#include <string>

#include "platform/basic/vb.h"

namespace world {

namespace {

// Int(Rnd * n), the product taken in single precision as the stored numbers are.
int RandomBelow(vb::Random& rng, int n) {
    // Gives 0..n-1 while Rnd stays below 1. For example, n = 5 and Rnd 0.73 give 3.65, which is
    // rounded down to 3.
    return static_cast<int>(vb::Int(static_cast<float>(n) * rng.Rnd()));
}

// Bounds are inclusive at both ends. For example, -3 becomes 0, and 145 with last 140 becomes 140.
int ClampTo(int v, int last) {
    return v < 0 ? 0 : (v > last ? last : v);
}

// Scenery attempts: each draws x then y, and makes an object on a free grass tile. A refused
// attempt is not repeated; a profile type that names no definition makes nothing.
void PlaceScenery(World& w, int attempts, int def, int width, int height) {
    vb::Random& rng = w.Rng();
    // Definition 0 and any number past ObjectDefCount fail here. The test is applied after the
    // draws, so an unknown type still uses two draws per attempt and the later draws keep their
    // order.
    const bool known = def >= 1 && def <= w.ObjectDefCount;
    for (int i = 0; i < attempts; ++i) {
        // X is drawn before y, and the replay test depends on that order.
        int x = RandomBelow(rng, width);
        int y = RandomBelow(rng, height);
        x = ClampTo(x, w.MapSize.Width);
        y = ClampTo(y, w.MapSize.Height);
        if (!MapTileGrid::Contains(x, y))
            continue;
        const MapTile& t = w.MapTiles(x, y);
        // A taken tile is refused, so scenery never lands on a tile that something already holds.
        // Neither the tile's Occupant nor its terrain is changed.
        if (t.Occupied || t.Terrain != kTerrainGrass || !known)
            continue;
        // The second argument is -1, and the tests expect side -1 on every scenery entity.
        w.Services.entities->CreateEntity(def, -1, x, y, 0, 0, 0);
    }
}

struct Neighbour {
    int dx, dy;
    const char* letters;
};
// The table order fixes the overlay layer order: the four straight neighbours come first, then the
// diagonals. Each name's letters are appended to the profile's WaterBorder to find the sprite, for
// example WaterBorder followed by "NE".
constexpr Neighbour kNeighbours[] = {{-1, 0, "W"},   {0, -1, "N"},  {1, 0, "E"},  {0, 1, "S"},
                                     {-1, -1, "NW"}, {1, -1, "NE"}, {1, 1, "SE"}, {-1, 1, "SW"}};

void BuildGrassTile(World& w, const TerrainProfile& p, int x, int y) {
    vb::Random& rng = w.Rng();
    MapTile& t = w.MapTiles(x, y);
    // The profile lists are 1-based, so the draw plus 1 picks an entry from 1 to GrassCount. The
    // draw is made even when GrassCount is 1.
    t.LayerSprites[1] = p.GrassSprites[RandomBelow(rng, p.GrassCount) + 1];
    const int frames = w.Services.assets->SpriteFrameCount(t.LayerSprites[1], 1);
    // This gives a starting frame from 1 to the sprite's frame count. It is the second draw for
    // the tile.
    t.LayerFrames[1] = RandomBelow(rng, frames) + 1;
    int layer = 1;
    for (const Neighbour& n : kNeighbours) {
        // A neighbour of an edge tile, such as x = -1 or 153, falls in the grid's margin, which
        // ClearMap leaves untouched.
        if (w.MapTiles(x + n.dx, y + n.dy).Terrain != kTerrainWater)
            continue;
        // Each water neighbour adds one layer, so a grass tile can end up with between 1 and 9
        // layers.
        ++layer;
        t.LayerSprites[layer] = w.Services.assets->FindSprite(p.WaterBorder + n.letters);
        t.LayerFrames[layer] = 1;
    }
    t.LayerCount = layer;
}

}  // namespace

void ClearMap(World& w) {
    for (int x = 0; x <= MapTileGrid::kBuiltLast; ++x) {
        for (int y = 0; y <= MapTileGrid::kBuiltLast; ++y) w.MapTiles(x, y) = MapTile{};
    }
    // A zero size makes MapBuilt false until the next SetMapSize.
    w.MapSize = {};
}

bool MapBuilt(const World& w) {
    return w.MapSize.Width > 0 && w.MapSize.Height > 0;
}

void SetMapSize(World& w, int width, int height) {
    w.MapSize.Width = width;
    w.MapSize.Height = height;
    w.MapSize.WidthPixels = width * kTileSize;
    w.MapSize.HeightPixels = height * kTileSize;
    // MapSize is written first because the view is handed the finished record.
    w.Services.view->SetScrollLimits(w.MapSize);
}

void GenerateRandomMap(World& w, MapArgs& args) {
    const int width = args[0];
    const int height = args[1];
    const int profile = args[2];
    // This is the eighth value, the water pools.
    args[7] = 0;  // no water pools
    w.AirDrag = 0.01f;
    w.Gravity = 1;
    SetMapSize(w, width, height);
    if (profile == kSummerProfile) {
        vb::Random& rng = w.Rng();
        // The bound is inclusive, so a width of 140 fills columns 0..140 (141 of them), capped at
        // the grid's last tile.
        const int lastX = std::min(w.MapSize.Width, MapTileGrid::kLast);
        const int lastY = std::min(w.MapSize.Height, MapTileGrid::kLast);
        for (int x = 0; x <= lastX; ++x) {
            for (int y = 0; y <= lastY; ++y) {
                MapTile& t = w.MapTiles(x, y);
                t.Friction = 1;
                t.Terrain = kTerrainGrass;
                t.GroundHeight = RandomBelow(rng, 5);
            }
        }
        const TerrainProfile& summer = w.TerrainProfiles[kSummerProfile];
        // The seventh and fourteenth values hold the tree and rock attempts. Each call uses the
        // first entry of the profile's list.
        PlaceScenery(w, args[6], summer.TreeObjects[1], width, height);
        PlaceScenery(w, args[13], summer.RockObjects[1], width, height);
    }
    // This runs for every profile, so a non-summer call still resets the layer count of every
    // tile.
    BuildTileSprites(w, profile);
    w.Services.entities->OnMapBuilt();
}

void BuildTileSprites(World& w, int profile) {
    static const TerrainProfile kNoProfile;
    // Profiles 0 and 1 use their stored data. Any other number uses an empty default profile.
    const TerrainProfile& p = profile == 0 || profile == 1 ? w.TerrainProfiles[profile] : kNoProfile;
    for (int x = 0; x <= MapTileGrid::kBuiltLast; ++x) {
        for (int y = 0; y <= MapTileGrid::kBuiltLast; ++y) {
            MapTile& t = w.MapTiles(x, y);
            // Every tile drops back to one layer at frame 1. A non-grass tile keeps its
            // LayerSprites[1].
            t.LayerFrames[1] = 1;
            t.LayerCount = 1;
            if (t.Terrain == kTerrainGrass)
                BuildGrassTile(w, p, x, y);
        }
    }
}

}  // namespace world
