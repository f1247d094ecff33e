/*
 * Builds the bytes of each battle data file from the catalogue and unit tables and from literal
 * lists held here. Each Text function fills a ZepText with UTF-8 lines, most of them starting with
 * the version header line. BuildDataFiles then turns each text into bytes: every line is converted
 * to GBK and ended with CR LF, and the file closes with "[ENDOFFILE]" plus the chosen NUL padding.
 * The Music and Sound texts are built once and reused, so the Original file carries the same lines
 * as those two files. Any line GBK cannot hold throws std::runtime_error out of BuildDataFiles.
 */
#include "tools/battleart/data_files.h"

#include <stdexcept>
#include <vector>

#include "platform/codepage/codepage.h"
#include "tools/battleart/catalog.h"
#include "tools/battleart/units.h"

namespace battleart {
namespace {

// First line of every file built through WithHeader.
const char* const kHeader = "ZEP FORMAT VERSION: 1.0";

// How a file ends after its last line.
enum class Ending {
    kBreakThenNul,     // "[ENDOFFILE]" CR LF NUL
    kNulsWithoutBreak  // "[ENDOFFILE]" NUL NUL, no line break before the padding
};

// Holds a file's lines in UTF-8 until Bytes runs; Lines() hands them out unconverted, which lets
// OriginalText copy them into another file before any GBK conversion.
class ZepText {
public:
    void Line(const std::string& utf8) { lines_.push_back(utf8); }
    // Key and value are joined by one space, so Value("X:", "12") gives the line "X: 12"; keys
    // carry their own colon where the format wants one.
    void Value(const std::string& key, const std::string& value) { Line(key + " " + value); }

    std::string Bytes(Ending ending) const {
        std::string out;
        // Every line, the last one included, gets CR LF, so the [ENDOFFILE] marker always starts
        // on a fresh line.
        for (const auto& line : lines_) out += Gbk(line) + "\r\n";
        out += "[ENDOFFILE]";
        // The explicit length 3 keeps the NUL, because a plain "\r\n\0" literal would stop at the
        // NUL and give only two bytes; kBreakThenNul therefore adds 3 bytes and kNulsWithoutBreak
        // adds 2.
        out += ending == Ending::kBreakThenNul ? std::string("\r\n\0", 3) : std::string(2, '\0');
        return out;
    }

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    // Converts one line at a time, so the exception text names the exact line that failed.
    static std::string Gbk(const std::string& utf8) {
        auto gbk = codepage::Utf8ToGbk(utf8);
        if (!gbk)
            throw std::runtime_error("not representable in GBK: " + utf8);
        return *gbk;
    }
    std::vector<std::string> lines_;
};

ZepText WithHeader() {
    ZepText t;
    t.Line(kHeader);
    return t;
}

// One definition block per catalogue library, in catalogue order.
ZepText GraphicLibsText() {
    ZepText t = WithHeader();
    for (const auto& l : Libraries()) {
        t.Line("[GRAPHICSLIBRARYDEF]");
        t.Value("LibraryName:", l.name);
        t.Value("File:", l.file);
        t.Line("[ENDGRAPHICSLIBRARYDEF]");
    }
    return t;
}

ZepText PictureDefsText() {
    ZepText t = WithHeader();
    for (const auto& p : Pictures()) {
        t.Line("[PICDEF]");
        t.Value("PicName:", p.name);
        t.Value("GraphicsLib:", p.library);
        t.Value("X:", std::to_string(p.x));
        t.Value("Y:", std::to_string(p.y));
        t.Value("Width:", std::to_string(p.width));
        t.Value("Height:", std::to_string(p.height));
        t.Line("[ENDPICDEF]");
    }
    return t;
}

// Nesting is sprite, then frame group, then frame, and each level is closed by its own end line.
ZepText SpritesText() {
    ZepText t = WithHeader();
    for (const auto& s : Sprites()) {
        t.Line("[SPRITEDEF]");
        t.Value("SpriteName:", s.name);
        for (const auto& g : s.groups) {
            t.Line("-FRAMEGROUP-");
            t.Value("GroupName:", g.name);
            // Booleans are spelled True/False, the same as in the unit ability lines.
            t.Value("Repeats:", g.repeats ? "True" : "False");
            for (const auto& f : g.frames) {
                t.Line("-FRAME-");
                t.Value("FrameName:", f.frameName);
                t.Value("Duration:", std::to_string(f.duration));
                t.Value("PicName:", f.picture);
                t.Line("-ENDFRAME-");
            }
            t.Line("-ENDFRAMEGROUP-");
        }
        t.Line("[ENDSPRITEDEF]");
    }
    return t;
}

struct NamedFile {
    std::string name;
    std::string file;
};

// Two events share spawn.wav, and each entry still gets its own block.
ZepText SoundText() {
    ZepText t = WithHeader();
    const std::vector<NamedFile> sounds = {
        {"qmo", "qmo.wav"},
        {"music", "music.wav"},
        {"EDF_HEAVYTANK.Fire", "TankFire.wav"},
        {"SHELL_HEAVY.Explode", "MissileExplode.wav"},
        {"EDF_HEAVYTANK.Spawn", "spawn.wav"},
        {"EDF_BUILDER.BuildObject", "spawn.wav"},
        {"MainMenu", "MM.wav"},
    };
    for (const auto& s : sounds) {
        t.Line("[SOUNDDEF]");
        t.Value("Name:", s.name);
        t.Value("FileName:", s.file);
        t.Line("[ENDMUSICDEF]");
    }
    return t;
}

ZepText MusicText() {
    ZepText t = WithHeader();
    t.Line("[MUSICDEF]");
    t.Value("Name:", "TestMusic");
    t.Value("FileName:", "QMO.MID");
    t.Line("[ENDMUSICDEF]");
    return t;
}

ZepText UnitsText() {
    ZepText t = WithHeader();
    for (const auto& d : UnitDefinitions()) {
        t.Line("[OBJECTDEFSTART]");
        t.Value("OBJCLASS:", d.objClass);
        t.Value("OBJNAME:", d.objName);
        t.Value("OBJTYPECLASS:", d.typeClass);
        // Every ability tag is written for every unit and is True only when the unit lists it in
        // trueAbilities, so all units carry the same ability lines in the same order.
        for (const auto& tag : AbilityTags()) {
            t.Value("ABILITY_" + tag, d.trueAbilities.count(tag) ? "True" : "False");
        }
        // Attribute lines follow AttributeTags order; a unit with no value for a tag gets the bare
        // tag.
        for (const auto& tag : AttributeTags()) {
            auto it = d.values.find(tag);
            if (it == d.values.end()) {
                t.Line("ATTRIBUTE_" + tag);  // bare: the reader's carry-over rules apply
            } else {
                t.Value("ATTRIBUTE_" + tag, it->second);
            }
        }
        t.Line("[OBJECTDEFEND]");
    }
    return t;
}

ZepText ObjectImprintsText() {
    ZepText t = WithHeader();
    const auto& named = NamedImprints();
    // Always writes kImprintSlots blocks; slots past the named imprints get an empty name line and
    // an all-zero grid.
    for (int i = 0; i < kImprintSlots; ++i) {
        t.Line("[OBJIMPRINT]");
        // Zero-initialised for each slot, so no cells carry over from the previous imprint.
        bool grid[10][10] = {};
        if (i < static_cast<int>(named.size())) {
            t.Line(named[i].name);
            // Cells are 1-based (row, column) pairs in 1..10, so (1, 1) lands in grid[0][0].
            for (const auto& [a, b] : named[i].cells) grid[a - 1][b - 1] = true;
        } else {
            t.Line("");
        }
        // Row-major, one cell per line, 100 lines in all: k = 23 reads grid[2][3], which is the
        // 1-based cell (3, 4).
        for (int k = 0; k < 100; ++k) t.Line(grid[k / 10][k % 10] ? "1" : "0");
        t.Line("[ENDOBJIMPRINT]");
    }
    return t;
}

// Gives the text for the Values: line of an attribute tag; any tag not listed here is described as
// a number.
std::string AttributeValues(const std::string& tag) {
    if (tag == "SPRITE" || tag == "TOPSPRITE")
        return "a sprite name";
    if (tag == "EXPLOSIONSPRITE")
        return "a sprite name, -Nothing-";
    if (tag == "EXPLOSIONTYPE") {
        return "EXPLODETYPE_BULLET, EXPLODETYPE_SHELL, EXPLODETYPE_BOMB, EXPLODETYPE_FIRE, "
               "EXPLODETYPE_ELECTROMAGNETIC, EXPLODETYPE_RADIATION";
    }
    if (tag == "OBJECTBUILDTYPE")
        return "a behaviour mode, -NONE-";
    if (tag == "SOUNDGROUP")
        return "a sound group name";
    if (tag == "SIDE")
        return "EDF";
    if (tag == "MAPIMPRINT")
        return "an imprint name";
    if (tag == "DEPLOYOBJECT" || tag == "DEFAULTWEAPONOBJECT")
        return "an object class";
    if (tag == "BUILDPICTURE" || tag == "SHADOWPIC")
        return "a picture name";
    return "a number";
}

ZepText ObjectFormatText() {
    ZepText t = WithHeader();
    // Captures t by reference so that each call appends to this file's text.
    auto block = [&t](const std::string& tag, const std::string& values) {
        t.Line("[OBJTAGDEF]");
        t.Value("TagName:", tag);
        t.Value("Values:", values);
        t.Line("[ENDOBJDEF]");
    };
    // These three keys keep their colon, and the ability and attribute keys below are built the
    // same way UnitsText builds them, so each TagName matches a unit line.
    block("OBJCLASS:", "a class name");
    block("OBJNAME:", "a display name");
    block("OBJTYPECLASS:",
          "-NONE-, BEHAVIORMODE_INANIMATE, BEHAVIORMODE_BUILDING, BEHAVIORMODE_SOLDIER, BEHAVIORMODE_SHIP, "
          "BEHAVIORMODE_TANK, BEHAVIORMODE_AIRCRAFT, BEHAVIORMODE_SPACECRAFT, BEHAVIORMODE_WEAPON, "
          "BEHAVIORMODE_PAO");
    for (const auto& tag : AbilityTags()) block("ABILITY_" + tag, "True, False");
    for (const auto& tag : AttributeTags()) block("ATTRIBUTE_" + tag, AttributeValues(tag));
    return t;
}

ZepText TerrainProfilesText() {
    ZepText t = WithHeader();
    t.Line("[TERRAINPROFILEDEF]");
    t.Value("SeasonName:", "Summer");
    t.Value("GrassSprite:", "SummerGrass1");
    t.Value("WaterSprite:", "SummerWater");
    t.Value("WaterBorder:", "SummerWaterOverlay");
    t.Value("TreeObject:", "SCENERY_PALMTREE1");
    t.Value("RockObject:", "SCENERY_BOULDER1");
    t.Line("[ENDTERRAINPROFILE]");
    return t;
}

// Free text with no version header; the Chinese line must stay within GBK, or BuildDataFiles
// throws.
ZepText ReadmeText() {
    ZepText t;
    t.Line("钢翼先锋的战斗需要 16 位色以上的显示模式和一块声卡(没有声卡时静音运行)。");
    t.Line("The battle needs a display of at least 16-bit colour; without a sound device it runs silently.");
    return t;
}

ZepText WordText() {
    ZepText t;
    t.Line("[WORDDEF]");
    t.Line("ability: 能力,能耐/n");
    t.Line("able: 能够的,有能力的/a");
    t.Line("about: 关于,大约/prep");
    t.Line("above: 在上面/prep");
    t.Line("abroad: 在国外/ad");
    t.Line("absence: 缺席,不在/n");
    t.Line("absent: 缺席的/a");
    t.Line("accept: 接受/v");
    return t;
}

// Earlier copies of two data files, bundled without their end lines, and a comment.
ZepText OriginalText(const ZepText& music, const ZepText& sound) {
    // Headerless; each embedded file is framed by [FILE] and [ENDFILE] and includes that file's
    // own header line.
    ZepText t;
    t.Value("GAME-VERSION:", "0.09b");
    for (const auto& [name, copy] : {std::pair<std::string, const ZepText*>{"Music.txt", &music},
                                     std::pair<std::string, const ZepText*>{"Sound.txt", &sound}}) {
        t.Line("[FILE]");
        t.Value("FileName:", name);
        // Lines() yields the UTF-8 lines, so the copied lines are converted to GBK only once, when
        // this file's Bytes runs.
        for (const auto& line : copy->Lines()) t.Line(line);
        t.Line("[ENDFILE]");
    }
    t.Line("[COMMENTS]");
    t.Line("Original game package: the summer map, the heavy tank and the word laser.");
    t.Line("[ENDCOMMENTS]");
    t.Line("[ENDOFLIBRARY]");
    return t;
}

}  // namespace

// Keys are file names without .txt; the map keeps them sorted, which sets the order in which main
// writes them.
std::map<std::string, std::string> BuildDataFiles() {
    // Built once so that the Music and Sound files and their copies inside Original come from the
    // same lines.
    const ZepText music = MusicText();
    const ZepText sound = SoundText();
    std::map<std::string, std::string> files;
    files["GraphicLibs"] = GraphicLibsText().Bytes(Ending::kBreakThenNul);
    files["Music"] = music.Bytes(Ending::kBreakThenNul);
    files["ObjectFormat"] = ObjectFormatText().Bytes(Ending::kBreakThenNul);
    files["ObjectImprints"] = ObjectImprintsText().Bytes(Ending::kBreakThenNul);
    files["PictureDefs"] = PictureDefsText().Bytes(Ending::kBreakThenNul);
    files["Readme"] = ReadmeText().Bytes(Ending::kBreakThenNul);
    files["Sound"] = sound.Bytes(Ending::kBreakThenNul);
    // Sprites and TerrainProfiles end with two NULs straight after the marker; every other file
    // gets CR LF and one NUL.
    files["Sprites"] = SpritesText().Bytes(Ending::kNulsWithoutBreak);
    files["Units"] = UnitsText().Bytes(Ending::kBreakThenNul);
    files["TerrainProfiles"] = TerrainProfilesText().Bytes(Ending::kNulsWithoutBreak);
    files["Original"] = OriginalText(music, sound).Bytes(Ending::kBreakThenNul);
    files["WORD"] = WordText().Bytes(Ending::kBreakThenNul);
    return files;
}

}  // namespace battleart
