/*
 * Reads the three graphics data files into GraphicsTables. Libraries come first, and each one's
 * bitmap is decoded into a DisplayState surface. Pictures follow, each naming a library, and then
 * sprites, whose frames name pictures. Names are resolved by look-up while loading, so the
 * libraries must be loaded before the pictures and the pictures before the sprites, or the indices
 * come out as sentinels. Numbers pass through vb::Val, are rounded half to even and are clamped to
 * their field's width. Each table is filled from index 1, and an overfull file stops at its limit
 * after one message.
 */
#include "game/shell/graphics/graphics_tables.h"

#include <QImage>
#include <QString>
#include <algorithm>

#include "game/shell/data_files/data_files.h"
#include "platform/basic/vb.h"
#include "platform/surface/surface_image.h"

namespace shell {
namespace {

// Clamps before narrowing, so 70000 becomes 32767 rather than wrapping.
int16_t ToInt16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}
int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
// A data-file number rounded half to even and held to the 32-bit range (beyond it, and for
// numbers too large for any whole type, the nearest end).
int64_t WholeNumber(std::string_view text) {
    const double v = vb::Val(text);
    // Below the 32-bit range, for example -1e300, the result is INT32_MIN. A NaN also fails this
    // test and, not being above 0, gives INT32_MIN.
    if (!(v >= INT32_MIN))
        return v > 0 ? INT32_MAX : INT32_MIN;
    // Large values are capped before rounding, so 1e300 gives INT32_MAX. vb::Round takes 2.5 to 2
    // and 3.5 to 4.
    return vb::Round(std::min<double>(v, INT32_MAX));
}
int64_t Number(const std::string& line) {
    return WholeNumber(GetLineValue(line));
}

// The value of the next line ("" at the end of the file).
std::string NextValue(text::LineReader& r) {
    std::string line;
    // At the end of the file the read fails and the value is empty, so a truncated block leaves
    // later fields empty instead of stopping the loader.
    return r.ReadLine(line) ? GetLineValue(line) : std::string();
}

// The bitmap resources: the name a library file is known by, its resource number and the file
// it is embedded as.
struct LibraryId {
    const char* name;
    int id;
    const char* file;
};
// LibraryResourceId matches an upper-cased name against the first column. BitmapFileOf matches the
// id, as text, against the second. The third column is the file name under bitmaps/ in the data
// resource root.
constexpr LibraryId kLibraryIds[] = {
    {"AMMUNITION", 101, "ammunition.bmp"},
    {"BASEBUILDER", 102, "BaseBuilder.Bmp"},
    {"BASES", 103, "Bases.bmp"},
    {"BG", 104, "BG.bmp"},
    {"BUILDPICS", 105, "BuildPics.Bmp"},
    {"CURSORS", 106, "Cursors.Bmp"},
    {"EXPLOSIONS", 107, "Explosions.bmp"},
    {"INTERFACE", 108, "Interface.Bmp"},
    {"INTERFACEOBJS", 109, "InterfaceObjs.Bmp"},
    {"QMOFONT", 110, "QmoFont.bmp"},
    {"LOGOS", 111, "Logos.bmp"},
    {"MESSAGEWINDOW", 112, "MessageWindow.bmp"},
    {"SCENERY", 113, "Scenery.bmp"},
    {"SUMMERTERRAIN", 114, "SummerTerrain.Bmp"},
    {"TANKS", 115, "Tanks.bmp"},
    {"TANKS2", 116, "Tanks2.bmp"},
    {"UNITBUILDSTATION", 117, "UnitBuildStation.Bmp"},
    {"WATEROVERLAY", 118, "WaterOverlay.Bmp"},
    {"PAO", 119, "PAO.bmp"},
};

// The embedded file of a bitmap resource number, or null.
const char* BitmapFileOf(const std::string& id) {
    for (const LibraryId& l : kLibraryIds) {
        // The id compares as text, so "101" matches but "0101" does not, and the empty id of an
        // unknown name matches nothing.
        if (std::to_string(l.id) == id)
            return l.file;
    }
    return nullptr;
}

}  // namespace

std::string LibraryResourceId(std::string_view file, messages::MessageService& messages) {
    // Only the text before the first "." is the name. A name with no "." becomes empty, which
    // matches no entry.
    const size_t dot = file.find('.');
    const std::string name =
        vb::Trim(vb::UCase(dot == std::string_view::npos ? std::string() : std::string(file.substr(0, dot))));
    for (const LibraryId& l : kLibraryIds) {
        if (name == l.name)
            return std::to_string(l.id);
    }
    // The two parts are joined without a space, for example "not foundSCENERY1".
    messages.ShowPlain("not found" + name);
    return {};
}

void LoadGraphicsLibrary(GraphicsTables& t, DisplayState& d, int n, const std::string& file,
                         messages::MessageService& messages) {
    // Out-of-range library numbers are ignored, because the table is used from 1 to kMaxLibraries.
    if (n < 1 || n > kMaxLibraries)
        return;
    GraphicsLibraryDef& lib = t.GraphicsLibraries[n];
    lib.InUse = true;
    // The old surface is freed before the look-up, so a reload whose new name is unknown does not
    // keep the earlier bitmap.
    d.LibrarySurfaces[n].Release();
    // The bitmap is the resource the file name maps to, whatever the name's letter case.
    const char* embedded = BitmapFileOf(LibraryResourceId(file, messages));
    // An unknown name leaves the library in use with no surface and its size fields unchanged.
    if (!embedded)
        return;
    // A bitmap that cannot be read gives a null QImage; no message is shown for it here.
    const QImage image(QString::fromStdString(DataResourceRoot() + "bitmaps/" + embedded));
    d.LibrarySurfaces[n] = surface::FromImage(image);
    lib.Width = ToInt16(d.LibrarySurfaces[n].width());
    lib.Height = ToInt16(d.LibrarySurfaces[n].height());
    // Halves round down: a width of 5 gives 2.
    lib.HalfWidth = ToInt16(vb::Int(lib.Width / 2.0));
    lib.HalfHeight = ToInt16(vb::Int(lib.Height / 2.0));
}

void LoadGraphicsLibs(GraphicsTables& t, DisplayState& d, messages::MessageService& messages) {
    text::LineReader r = OpenGameDataFile("GraphicLibs.txt", messages);
    std::string line;
    int n = 0;
    // Lines other than the block header are skipped, including the version line and the
    // end-of-block markers.
    while (r.ReadLine(line) && line != "[ENDOFFILE]") {
        if (line != "[GRAPHICSLIBRARYDEF]")
            continue;
        // The limit is checked at the next header, so a file with exactly kMaxLibraries entries
        // loads without a message.
        if (n == kMaxLibraries) {
            ShowOverfullDataFile(messages, "GraphicLibs.txt", kMaxLibraries);
            return;
        }
        ++n;
        t.GraphicsLibraries[n].InUse = true;
        // The two lines after the header are taken by position, name and then file, whatever their
        // keys are.
        t.GraphicsLibraries[n].LibraryName = NextValue(r);
        LoadGraphicsLibrary(t, d, n, NextValue(r), messages);
    }
}

void LoadPictureDefs(GraphicsTables& t, messages::MessageService& messages) {
    text::LineReader r = OpenGameDataFile("PictureDefs.txt", messages);
    std::string line;
    int n = 0;
    while (r.ReadLine(line) && line != "[ENDOFFILE]") {
        if (line != "[PICDEF]")
            continue;
        if (n == kMaxPictures) {
            ShowOverfullDataFile(messages, "PictureDefs.txt", kMaxPictures);
            return;
        }
        // The entry is reset before filling, so a reload keeps no fields from an earlier picture.
        PicDef& p = t.PicDefs[++n];
        p = PicDef();
        p.InUse = true;
        // The six lines after the header are read by position: name, library, X, Y, Width, Height.
        // Lines missing at the end of the file read as empty.
        std::string v[6];
        for (std::string& value : v) {
            value = r.ReadLine(line) ? line : std::string();
        }
        p.PicName = GetLineValue(v[0]);
        // Library names compare exactly, so "tanks" gives -1 when the library is "Tanks".
        p.LibraryIndex = FindGraphicsLib(t, GetLineValue(v[1]));
        p.X = ToInt32(Number(v[2]));
        p.Y = ToInt32(Number(v[3]));
        p.Width = ToInt16(Number(v[4]));
        p.HalfWidth = ToInt16(vb::Int(p.Width / 2.0));
        // The sum is formed in 64 bits and then clamped, so a clamped X plus a width cannot
        // overflow.
        p.Right = ToInt32(int64_t{p.X} + p.Width);
        p.Height = ToInt16(Number(v[5]));
        p.HalfHeight = ToInt16(vb::Int(p.Height / 2.0));
        p.Bottom = ToInt32(int64_t{p.Y} + p.Height);
    }
}

namespace {

// How the reading of a sprite block ended.
enum class BlockEnd { Closed, EndOfFile, Overfull };

// Reads one frame group up to "-ENDFRAMEGROUP-".
BlockEnd ReadFrameGroup(const GraphicsTables& t, text::LineReader& r, SpriteFrameGroup& g) {
    // The group is reset so that nothing survives from earlier contents. The two lines after the
    // marker are its name and its Repeats flag, by position.
    g = SpriteFrameGroup();
    g.GroupName = NextValue(r);
    g.Repeats = ToBool(NextValue(r));
    std::string line;
    while (r.ReadLine(line)) {
        const std::string key = GetLineKey(line);
        if (key == "-ENDFRAMEGROUP-")
            return BlockEnd::Closed;
        if (key == "[ENDOFFILE]")
            return BlockEnd::EndOfFile;
        // Other lines, such as "-ENDFRAME-", are skipped.
        if (key != "-FRAME-")
            continue;
        // One frame too many ends the whole block as overfull instead of being dropped quietly.
        if (g.FrameCount == kMaxFrames)
            return BlockEnd::Overfull;
        // Frames are stored from index 0, while groups start at 1.
        SpriteFrame& f = g.Frames[g.FrameCount++];
        f.FrameName = NextValue(r);
        f.Duration = ToInt16(WholeNumber(NextValue(r)));
        // An unknown picture name gives -1, as does any picture when pictures are not yet loaded.
        f.PicIndex = FindPicture(t, NextValue(r));
    }
    // Running out of lines without a marker counts as reaching the end of the file.
    return BlockEnd::EndOfFile;
}

// Reads one sprite up to "[ENDSPRITEDEF]".
BlockEnd ReadSprite(const GraphicsTables& t, text::LineReader& r, SpriteDef& s) {
    s = SpriteDef();
    s.InUse = true;
    s.SpriteName = NextValue(r);
    std::string line;
    while (r.ReadLine(line)) {
        const std::string key = GetLineKey(line);
        if (key == "[ENDSPRITEDEF]")
            return BlockEnd::Closed;
        if (key == "[ENDOFFILE]")
            return BlockEnd::EndOfFile;
        if (key != "-FRAMEGROUP-")
            continue;
        if (s.GroupCount == kMaxGroups)
            return BlockEnd::Overfull;
        // The count is raised before reading, so groups sit at 1 to GroupCount, and a group that
        // is cut short still counts.
        ++s.GroupCount;
        // An end of file or an overfull frame list inside the group ends the sprite with the same
        // result.
        if (const BlockEnd end = ReadFrameGroup(t, r, s.Groups[s.GroupCount]); end != BlockEnd::Closed)
            return end;
    }
    return BlockEnd::EndOfFile;
}

}  // namespace

void LoadSpriteDefs(GraphicsTables& t, messages::MessageService& messages) {
    // The count and every InUse flag are cleared, so a reload keeps no sprite from an earlier
    // file.
    t.SpriteCount = 0;
    for (int i = 1; i <= kMaxSprites; ++i) t.SpriteDefs[i].InUse = false;
    text::LineReader r = OpenGameDataFile("Sprites.txt", messages);
    std::string line;
    while (r.ReadLine(line)) {
        const std::string key = GetLineKey(line);
        if (key == "[ENDOFFILE]")
            break;
        if (key != "[SPRITEDEF]")
            continue;
        if (t.SpriteCount == kMaxSprites) {
            ShowOverfullDataFile(messages, "Sprites.txt", kMaxSprites);
            return;
        }
        ++t.SpriteCount;
        // The end marker ends the file even inside a sprite block.
        const BlockEnd end = ReadSprite(t, r, t.SpriteDefs[t.SpriteCount]);
        // The message passes kMaxFrames whether the groups or the frames overflowed; both limits
        // are 10.
        if (end == BlockEnd::Overfull)
            ShowOverfullDataFile(messages, "Sprites.txt", kMaxFrames);
        // Any result other than a closed block stops the loader. The sprite read so far stays
        // counted.
        if (end != BlockEnd::Closed)
            return;
    }
}

// A linear scan of the entries in use with a case-sensitive compare; when names repeat, the lowest
// index wins.
int16_t FindGraphicsLib(const GraphicsTables& t, std::string_view name) {
    for (int i = 1; i <= kMaxLibraries; ++i) {
        if (t.GraphicsLibraries[i].InUse && t.GraphicsLibraries[i].LibraryName == name)
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindPicture(const GraphicsTables& t, std::string_view name) {
    for (int i = 1; i <= kMaxPictures; ++i) {
        if (t.PicDefs[i].InUse && t.PicDefs[i].PicName == name)
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindSprite(const GraphicsTables& t, std::string_view name) {
    for (int i = 1; i <= kMaxSprites; ++i) {
        if (t.SpriteDefs[i].InUse && t.SpriteDefs[i].SpriteName == name)
            return static_cast<int16_t>(i);
    }
    // Sprites use kNoSprite, -999, instead of -1.
    return kNoSprite;
}

void ReleaseGraphicsLibs(const GraphicsTables& t, DisplayState& d) {
    for (int i = 1; i <= kMaxLibraries; ++i) {
        // Only entries in use are released. The flags stay set, so the tables still describe the
        // libraries.
        if (t.GraphicsLibraries[i].InUse)
            d.LibrarySurfaces[i].Release();
    }
}

}  // namespace shell
