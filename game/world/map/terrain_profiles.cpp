/*
 * Reads the terrain profiles file. LoadTerrainProfiles scans for profile headers, picks a slot
 * from the name line, zeroes that slot's counts, and passes the same reader to ReadProfile, so the
 * read position carries from one to the other. ReadProfile consumes key lines up to the profile's
 * end marker, looking up each sprite or object name and appending its number to a 1-based list.
 */
#include "game/world/map/terrain_profiles.h"

#include <string>

#include "game/world/defs/object_defs.h"
#include "platform/text/data_line.h"

namespace world {

namespace {

void Append(TerrainProfile::List& list, int& count, int value) {
    if (count >= kMaxProfileEntries)
        return;
    // The count is raised before the write, so entries fill 1..kMaxProfileEntries and entry 0
    // stays unused.
    list[++count] = value;
}

// Reads the key-and-value lines of one profile up to its end marker; false when the file ends (its
// end marker ends it even inside a profile).
bool ReadProfile(World& w, TerrainProfile& p, text::LineReader& in) {
    const AssetLookup& assets = *w.Services.assets;
    std::string line;
    while (in.ReadLine(line)) {
        // Returning true lets the caller go on to the next header. A false return stops all
        // loading.
        if (line == "[ENDTERRAINPROFILE]")
            return true;
        if (line == "[ENDOFFILE]")
            return false;
        // Keys other than the six below are ignored.
        const std::string key = text::LineKey(line);
        const std::string value = text::LineValue(line);
        if (key == "WaterBorder:") {
            p.WaterBorder = value;
        } else if (key == "GrassSprite:") {
            Append(p.GrassSprites, p.GrassCount, assets.FindSprite(value));
        } else if (key == "WaterSprite:") {
            Append(p.WaterSprites, p.WaterCount, assets.FindSprite(value));
        } else if (key == "RockObject:") {
            Append(p.RockObjects, p.RockCount, FindObjectDef(w, value));
        } else if (key == "TreeObject:") {
            Append(p.TreeObjects, p.TreeCount, FindObjectDef(w, value));
        } else if (key == "DebrisObject:") {
            Append(p.DebrisObjects, p.DebrisCount, FindObjectDef(w, value));
        }
    }
    return false;
}

}  // namespace

void LoadTerrainProfiles(World& w, text::LineReader& profiles) {
    // All profiles are reset first, so a file missing a profile leaves that profile empty.
    w.TerrainProfiles = {};
    int current = 0;
    std::string line;
    while (profiles.ReadLine(line)) {
        if (line == "[ENDOFFILE]")
            break;
        if (line != "[TERRAINPROFILEDEF]")
            continue;
        // The line after the header carries the profile's name as its value.
        if (!profiles.ReadLine(line))
            break;
        if (text::LineValue(line) == "Summer")
            current = kSummerProfile;
        TerrainProfile& p = w.TerrainProfiles[current];
        // Only the counts are zeroed. Old list entries and WaterBorder remain until they are
        // overwritten.
        p.GrassCount = p.WaterCount = p.RockCount = p.TreeCount = p.DebrisCount = 0;
        if (!ReadProfile(w, p, profiles))
            break;
    }
}

}  // namespace world
