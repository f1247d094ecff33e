#pragma once
// Graphics libraries (one colour-keyed surface each, decoded from an embedded bitmap), the
// pictures cut from them and the animated sprites whose frames name pictures. The tables are
// filled once at start-up from the data files "GraphicLibs", "PictureDefs" and "Sprites".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/display_setup/display_state.h"
#include "platform/messages/messages.h"

namespace shell {

inline constexpr int kMaxPictures = 200;
inline constexpr int kMaxSprites = 100;
inline constexpr int kMaxGroups = 10;
inline constexpr int kMaxFrames = 10;
inline constexpr int16_t kNoSprite = -999;

struct GraphicsLibraryDef {
    bool InUse = false;
    std::string LibraryName;
    int16_t Width = 0;
    int16_t Height = 0;
    int16_t HalfWidth = 0;
    int16_t HalfHeight = 0;
};

struct PicDef {
    bool InUse = false;
    int16_t LibraryIndex = 0;  // -1 when the library name is unknown
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    int16_t HalfWidth = 0;   // Int(Width / 2)
    int16_t HalfHeight = 0;  // Int(Height / 2)
    std::string PicName;
};

struct SpriteFrame {
    int16_t PicIndex = 0;  // -1 when the picture name is unknown
    int16_t Duration = 0;
    std::string FrameName;
};

struct SpriteFrameGroup {
    std::string GroupName;
    std::array<SpriteFrame, kMaxFrames> Frames;  // used from 0
    int16_t FrameCount = 0;
    bool Repeats = false;
};

struct SpriteDef {
    bool InUse = false;
    std::string SpriteName;
    std::array<SpriteFrameGroup, kMaxGroups + 1> Groups;  // used from 1 to GroupCount
    int16_t GroupCount = 0;
};

// Entry 0 of each table is never filled.
struct GraphicsTables {
    std::array<GraphicsLibraryDef, kMaxLibraries + 1> GraphicsLibraries;
    std::array<PicDef, kMaxPictures + 1> PicDefs;
    std::vector<SpriteDef> SpriteDefs = std::vector<SpriteDef>(kMaxSprites + 1);
    int16_t SpriteCount = 0;
};

// Loaders, in the order libraries, pictures, sprites. A file with more entries than its table
// holds (or a sprite with too many groups or frames) shows a message naming the file, and the
// rest of that file is not read. Messages go through messages.
void LoadGraphicsLibs(GraphicsTables& t, DisplayState& d, messages::MessageService& messages);
void LoadPictureDefs(GraphicsTables& t, messages::MessageService& messages);
void LoadSpriteDefs(GraphicsTables& t, messages::MessageService& messages);

// Marks library n in use and decodes its bitmap into d.LibrarySurfaces[n] (black is the
// colour key); fills the size fields.
void LoadGraphicsLibrary(GraphicsTables& t, DisplayState& d, int n, const std::string& file,
                         messages::MessageService& messages);

// The bitmap resource number ("101" to "119") of a library file name, by the part before its
// first "." without regard to case; an unknown name shows "not found" and the name, gives "".
std::string LibraryResourceId(std::string_view file, messages::MessageService& messages);

// Exact-name look-ups: -1 for libraries and pictures, -999 for sprites when none matches.
int16_t FindGraphicsLib(const GraphicsTables& t, std::string_view name);
int16_t FindPicture(const GraphicsTables& t, std::string_view name);
int16_t FindSprite(const GraphicsTables& t, std::string_view name);

// Frees the library surfaces of the libraries in use (InUse stays set).
void ReleaseGraphicsLibs(const GraphicsTables& t, DisplayState& d);

}  // namespace shell
