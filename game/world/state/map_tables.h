#pragma once
// The battle's tile grid and the per-season terrain lists.
#include <array>
#include <cassert>
#include <string>
#include <vector>

namespace world {

enum Terrain : int { kTerrainNone = 0, kTerrainGrass = 1, kTerrainWater = 2 };

inline constexpr int kTileSize = 16;  // pixels
inline constexpr int kMaxTileLayers = 12;

struct MapTile {
    int Terrain = 0;        // 1 grass, 2 water, 0 never generated
    bool Occupied = false;  // an object stands on the tile
    int Occupant = 0;       // slot that took the tile last; kept when the tile is freed
    int SpriteGroup = 0;    // layers are drawn from frame group SpriteGroup + 1
    std::array<int, kMaxTileLayers + 1> LayerSprites{};  // layer 1 is the ground
    std::array<int, kMaxTileLayers + 1> LayerFrames{};   // counted from 1
    int LayerCount = 0;
    int GroundHeight = 0;  // 0 to 4
    int Friction = 0;
};

// The grid, both indices from -2 to 162 and indexed (x, y) with x the column. The map code clears
// and builds tiles 0 to 152; the margin lets a look-up a little outside the map stay in the grid.
class MapTileGrid {
public:
    static constexpr int kFirst = -2;
    static constexpr int kLast = 162;
    static constexpr int kSpan = kLast - kFirst + 1;
    static constexpr int kBuiltLast = 152;

    MapTileGrid() : tiles_(kSpan * kSpan) {}

    static bool Contains(int x, int y) { return x >= kFirst && x <= kLast && y >= kFirst && y <= kLast; }

    MapTile& operator()(int x, int y) {
        assert(Contains(x, y));
        return tiles_[Index(x, y)];
    }
    const MapTile& operator()(int x, int y) const {
        assert(Contains(x, y));
        return tiles_[Index(x, y)];
    }

private:
    static size_t Index(int x, int y) {
        return static_cast<size_t>(x - kFirst) * kSpan + static_cast<size_t>(y - kFirst);
    }
    std::vector<MapTile> tiles_;
};

// The map covers tiles 0 to Width and 0 to Height, both ends included.
struct MapSizeRecord {
    int Width = 0;
    int WidthPixels = 0;
    int Height = 0;
    int HeightPixels = 0;

    friend bool operator==(const MapSizeRecord&, const MapSizeRecord&) = default;
};

inline constexpr int kMaxProfileEntries = 90;
inline constexpr int kSummerProfile = 1;

// One season's terrain sprites and scenery object types; each list uses entries 1 to its count.
struct TerrainProfile {
    using List = std::array<int, kMaxProfileEntries + 1>;
    List GrassSprites{};
    int GrassCount = 0;
    List WaterSprites{};
    int WaterCount = 0;
    List RockObjects{};
    int RockCount = 0;
    List TreeObjects{};
    int TreeCount = 0;
    List DebrisObjects{};
    int DebrisCount = 0;
    std::string WaterBorder;  // stem of the shore overlay sprite names
};

}  // namespace world
