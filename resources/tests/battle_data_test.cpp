// Checks the shipped battle data files and bitmaps as the battle's loaders will meet them:
// embedded at ":/data/<Name>.txt" and ":/bitmaps/<file>", read line by line as GBK.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/test_paths.h"
#include "platform/text/line_reader.h"
#include "resources/battle_resources.h"

namespace {

// Returns the embedded file's bytes unchanged, or an empty string when the resource cannot be
// opened. The end-line test asserts the bytes are non-empty, so a missing resource fails there
// rather than passing as an empty table.
std::string RawBytes(std::string_view name) {
    QFile file(QString::fromStdString(resources::BattleDataPath(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The lines up to (not including) "[ENDOFFILE]", as UTF-8.
std::vector<std::string> Lines(std::string_view name) {
    // Reading stops at the first line equal to "[ENDOFFILE]", so the padding after it never
    // reaches the tables. A file without that line yields every line the reader returns.
    text::LineReader reader(RawBytes(name));
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line) && line != "[ENDOFFILE]") lines.push_back(line);
    return lines;
}

// The text after the first blank, so "Name: qmo" gives "qmo" and "File: a b.bmp" keeps "a b.bmp".
// A line with no blank comes back whole, which the direction-count check below relies on to spot a
// bare attribute line.
std::string Value(const std::string& line) {
    const auto blank = line.find(' ');
    return blank == std::string::npos ? line : line.substr(blank + 1);
}

// The text before the first blank, or the whole line when there is none, so a section opener such
// as "[SPRITEDEF]" is its own key.
std::string Key(const std::string& line) {
    return line.substr(0, line.find(' '));
}

// Values of the `count` lines after each opener, block by block.
std::vector<std::vector<std::string>> Blocks(std::string_view name, const std::string& opener, size_t count) {
    // Each line equal to opener starts a block of the lines that follow it, kept whole so callers
    // apply Value themselves. With count 0 every block is empty, so the result's size counts the
    // openers.
    const auto lines = Lines(name);
    std::vector<std::vector<std::string>> blocks;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != opener)
            continue;
        std::vector<std::string> block;
        // A block does not stop at the next opener, so a count larger than a section reaches into
        // the next one. It is cut short only where the file's lines run out.
        for (size_t k = 1; k <= count && i + k < lines.size(); ++k) block.push_back(lines[i + k]);
        blocks.push_back(block);
    }
    return blocks;
}

// The tables the tests look names up in, built once from the shipped files. The maps are keyed and
// sorted by name, while spriteOrder keeps the file's order so a sprite can be found by its
// position.
struct Tables {
    std::map<std::string, std::string> libraryFiles;  // name -> file
    // Picture name -> its six block lines (name, library, x, y, width, height), each still in
    // "Key: value" form.
    std::map<std::string, std::vector<std::string>> pictures;
    std::map<std::string, std::vector<std::vector<std::string>>> spriteGroups;  // name -> groups' pictures
    // Sprite names in file order; the sprite test reaches sprites 11 and 12 through it as indices
    // 10 and 11.
    std::vector<std::string> spriteOrder;
    std::vector<std::string> sounds;
    // The first line after each imprint opener, kept whole: the imprint's name with no key in
    // front.
    std::vector<std::string> imprints;
    // Index 0 is the "OBJCLASS:" line and index 110 the end line; Attribute and Ability index into
    // the lines between.
    std::vector<std::vector<std::string>> units;  // 111 lines after each opener
};

Tables ReadTables() {
    Tables t;
    // Libraries and pictures are keyed by the value of their block's first line; a repeated name
    // keeps the last block read.
    for (const auto& b : Blocks("GraphicLibs", "[GRAPHICSLIBRARYDEF]", 2))
        t.libraryFiles[Value(b[0])] = Value(b[1]);
    for (const auto& b : Blocks("PictureDefs", "[PICDEF]", 6)) t.pictures[Value(b[0])] = b;
    // Sprites are parsed line by line. previous holds the key of the line before, so the line
    // right after "[SPRITEDEF]" names the sprite, each "-FRAMEGROUP-" opens an empty group, and
    // each "PicName:" line appends to the newest group of the current sprite.
    std::string sprite, previous;
    for (const auto& line : Lines("Sprites")) {
        const std::string key = Key(line);
        if (previous == "[SPRITEDEF]") {
            sprite = Value(line);
            t.spriteOrder.push_back(sprite);
            // Registers the sprite even when it lists no frame groups, so a lookup by name still
            // resolves.
            t.spriteGroups[sprite];
        } else if (key == "-FRAMEGROUP-") {
            t.spriteGroups[sprite].push_back({});
        } else if (key == "PicName:") {
            t.spriteGroups[sprite].back().push_back(Value(line));
        }
        // The key, not the whole line, is remembered. "[SPRITEDEF]" has no blank, so its key is
        // the whole line and the check above matches it.
        previous = key;
    }
    // Sound names in file order; unlike the maps above, a repeated name would be kept twice.
    for (const auto& b : Blocks("Sound", "[SOUNDDEF]", 2)) t.sounds.push_back(Value(b[0]));
    for (const auto& b : Blocks("ObjectImprints", "[OBJIMPRINT]", 1)) t.imprints.push_back(b[0]);
    t.units = Blocks("Units", "[OBJECTDEFSTART]", 111);
    return t;
}

const Tables& Shipped() {
    // Built on the first call and shared by every later call, so the files are parsed at most once
    // for all the tests.
    static const Tables tables = ReadTables();
    return tables;
}

// Attribute line k (1..52) of definition d (1..8).
std::string Attribute(int d, int k) {
    // Maps attribute k to block index 57 + k: k = 1 gives index 58, and k = 52 gives 109, the last
    // line before "[OBJECTDEFEND]". at() throws for d or k outside the blocks, which fails the
    // calling test.
    return Shipped().units.at(d - 1).at(3 + 55 + k - 1);
}
// Ability k sits at block index 2 + k, so ability 45, the body-bisected line, is index 47.
std::string Ability(int d, int k) {
    return Shipped().units.at(d - 1).at(3 + k - 1);
}

TEST(BattleDataFiles, EachFileEndsWithTheEndLineAndItsPadding) {
    for (auto name : resources::kBattleDataNames) {
        SCOPED_TRACE(std::string(name));
        const std::string bytes = RawBytes(name);
        ASSERT_FALSE(bytes.empty());
        // The last occurrence is taken, so the checks apply to the file's real end. "[ENDOFFILE]"
        // is 11 characters long, hence the offset below.
        const size_t end = bytes.rfind("[ENDOFFILE]");
        ASSERT_NE(end, std::string::npos);
        const std::string tail = bytes.substr(end + 11);
        // These two files end right after the end line with no CR LF; every other file has one
        // before its padding.
        const bool noBreak = name == "Sprites" || name == "TerrainProfiles";
        const std::string expectedBreak = noBreak ? "" : "\r\n";
        ASSERT_EQ(tail.substr(0, expectedBreak.size()), expectedBreak);
        const std::string padding = tail.substr(expectedBreak.size());
        EXPECT_GE(padding.size(), 1u);
        EXPECT_LE(padding.size(), 3u);
        // npos from find_first_not_of means every padding byte is NUL.
        EXPECT_EQ(padding.find_first_not_of('\0'), std::string::npos);
        // Every line before the end line ends in CR LF and has no trailing blank; the only
        // trailing tab is the laser gun's weapon offset.
        const std::string body = bytes.substr(0, end);
        size_t tabs = 0;
        // Walks the body line by line. A final line without LF fails the assertion below, so the
        // end line must start a line of its own.
        for (size_t pos = 0; pos < body.size();) {
            const size_t lf = body.find('\n', pos);
            ASSERT_NE(lf, std::string::npos);
            // An LF at byte 0 would have no byte before it to check for CR.
            ASSERT_GT(lf, 0u);
            EXPECT_EQ(body[lf - 1], '\r') << "bare LF at byte " << lf;
            // The line without its CR LF.
            const std::string line = body.substr(pos, lf - 1 - pos);
            if (!line.empty()) {
                EXPECT_NE(line.back(), ' ') << line;
            }
            if (!line.empty() && line.back() == '\t') {
                ++tabs;
                EXPECT_EQ(line, "ATTRIBUTE_WEAPONY -15\t");
            }
            pos = lf + 1;
        }
        // Units must hold exactly one tab-ended line and every other file none.
        EXPECT_EQ(tabs, name == "Units" ? 1u : 0u);
    }
}

TEST(BattleDataFiles, FirstLinesAndRecordCountsMatchTheResourceTable) {
    struct Row {
        const char* name;
        const char* firstLine;
        const char* opener;
        size_t records;
    };
    // Each file's first line and how often its opener occurs. In WORD the opener is also the first
    // line.
    const Row rows[] = {
        {"GraphicLibs", "ZEP FORMAT VERSION: 1.0", "[GRAPHICSLIBRARYDEF]", 19},
        {"Music", "ZEP FORMAT VERSION: 1.0", "[MUSICDEF]", 1},
        {"ObjectFormat", "ZEP FORMAT VERSION: 1.0", "[OBJTAGDEF]", 110},
        {"ObjectImprints", "ZEP FORMAT VERSION: 1.0", "[OBJIMPRINT]", 80},
        {"PictureDefs", "ZEP FORMAT VERSION: 1.0", "[PICDEF]", 69},
        {"Sound", "ZEP FORMAT VERSION: 1.0", "[SOUNDDEF]", 7},
        {"Sprites", "ZEP FORMAT VERSION: 1.0", "[SPRITEDEF]", 23},
        {"Units", "ZEP FORMAT VERSION: 1.0", "[OBJECTDEFSTART]", 8},
        {"TerrainProfiles", "ZEP FORMAT VERSION: 1.0", "[TERRAINPROFILEDEF]", 1},
        {"Original", "GAME-VERSION: 0.09b", "[ENDOFLIBRARY]", 1},
        {"WORD", "[WORDDEF]", "[WORDDEF]", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto lines = Lines(row.name);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), row.firstLine);
        // With a count of 0, Blocks returns one empty block per opener, so its size is the number
        // of records.
        EXPECT_EQ(Blocks(row.name, row.opener, 0).size(), row.records);
    }
    // Sections close with their closers (the sound file with the music closer).
    EXPECT_EQ(Blocks("Sound", "[SOUNDDEF]", 3).at(0).at(2), "[ENDMUSICDEF]");
    // Every sprite opener needs a closer; only the counts are compared, not how they pair up.
    EXPECT_EQ(Blocks("Sprites", "[SPRITEDEF]", 1).size(), Blocks("Sprites", "[ENDSPRITEDEF]", 0).size());
    // The built-in words: eight "word: meaning" lines, the meaning keeping its leading blank.
    const auto words = Lines("WORD");
    // Nine lines: the "[WORDDEF]" opener and then the eight word lines, which are checked from
    // index 1.
    ASSERT_EQ(words.size(), 9u);
    EXPECT_EQ(words[1], "ability: 能力,能耐/n");
    for (size_t i = 1; i < words.size(); ++i) EXPECT_NE(words[i].find(": "), std::string::npos) << words[i];
    EXPECT_EQ(Lines("Readme").size(), 2u);
}

TEST(BattleDataFiles, SoundsAndMusicAreListedInOrder) {
    // Only the first two lines of each sound block are compared, in file order, so reordering the
    // file fails here even when every name still exists.
    const auto sounds = Blocks("Sound", "[SOUNDDEF]", 2);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"qmo", "qmo.wav"},
        {"music", "music.wav"},
        {"EDF_HEAVYTANK.Fire", "TankFire.wav"},
        {"SHELL_HEAVY.Explode", "MissileExplode.wav"},
        {"EDF_HEAVYTANK.Spawn", "spawn.wav"},
        {"EDF_BUILDER.BuildObject", "spawn.wav"},
        {"MainMenu", "MM.wav"}};
    ASSERT_EQ(sounds.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sounds[i][0], "Name: " + expected[i].first);
        EXPECT_EQ(sounds[i][1], "FileName: " + expected[i].second);
    }
    // The music file holds a single definition, naming a .MID file rather than a wave.
    const auto music = Blocks("Music", "[MUSICDEF]", 2);
    EXPECT_EQ(music.at(0), (std::vector<std::string>{"Name: TestMusic", "FileName: QMO.MID"}));
}

// Every name the battle looks up resolves in the shipped tables.
TEST(BattleDataFiles, EveryNameTheBattleLooksUpResolves) {
    enum Kind { kLibrary, kPicture, kSprite, kSound, kImprint, kDefinition };
    struct Lookup {
        Kind kind;
        const char* name;
    };
    // Names looked up, each with its kind. No entry here is an imprint; imprints are reached
    // through the attribute lines further down.
    const Lookup lookups[] = {
        {kLibrary, "Font"},
        {kPicture, "ControlPanelBackground"},
        {kPicture, "RadarBackground"},
        {kPicture, "ProgramBackground"},
        {kPicture, "MessageWindowPic"},
        {kPicture, "QMOLogoRed"},
        {kPicture, "InterfaceBackground"},
        {kPicture, "RadarButton"},
        {kPicture, "BuildDisabledPic"},
        {kPicture, "BuildReadyPic"},
        {kPicture, "INTERFACE_BUTTONLARGE"},
        {kPicture, "SummerWaterFrame1"},
        {kSprite, "SummerGrass1"},
        {kSprite, "SummerWater"},
        {kSprite, "SummerWaterOverlayW"},
        {kSprite, "SummerWaterOverlayN"},
        {kSprite, "SummerWaterOverlayE"},
        {kSprite, "SummerWaterOverlayS"},
        {kSprite, "SummerWaterOverlayNW"},
        {kSprite, "SummerWaterOverlayNE"},
        {kSprite, "SummerWaterOverlaySE"},
        {kSprite, "SummerWaterOverlaySW"},
        {kSound, "qmo"},
        {kSound, "music"},
        {kSound, "MainMenu"},
        {kSound, "EDF_HEAVYTANK.Fire"},
        {kSound, "SHELL_HEAVY.Explode"},
        {kSound, "EDF_HEAVYTANK.Spawn"},
        {kSound, "EDF_BUILDER.BuildObject"},
        {kDefinition, "EDF_HEAVYTANK"},
        {kDefinition, "SHELL_HEAVY"},
        {kDefinition, "EDF_TANKBUILDER"},
        {kDefinition, "EDF_BASE"},
        {kDefinition, "EDF_BASEBUILDER"},
        {kDefinition, "SCENERY_PALMTREE1"},
        {kDefinition, "SCENERY_BOULDER1"},
        {kDefinition, "EDF_PAO"},
    };
    const Tables& t = Shipped();
    std::vector<std::string> classes;
    // Definition names come from each unit block's first line, "OBJCLASS: <name>".
    for (const auto& u : t.units) classes.push_back(Value(u[0]));
    auto has = [](const auto& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    // Sounds, imprints and definitions are vectors, searched linearly; libraries, pictures and
    // sprites are map keys. The return after the switch is reached only for a value outside the
    // enum.
    auto resolves = [&](Kind kind, const std::string& name) {
        switch (kind) {
            case kLibrary:
                return t.libraryFiles.count(name) > 0;
            case kPicture:
                return t.pictures.count(name) > 0;
            case kSprite:
                return t.spriteGroups.count(name) > 0;
            case kSound:
                return has(t.sounds, name);
            case kImprint:
                return has(t.imprints, name);
            case kDefinition:
                return has(classes, name);
        }
        return false;
    };
    for (const auto& l : lookups) EXPECT_TRUE(resolves(l.kind, l.name)) << l.name;

    // Names inside the files: pictures name libraries, frames name pictures, the terrain
    // profile names sprites and definitions, and the definitions name the rest.
    for (const auto& [name, pic] : t.pictures) EXPECT_TRUE(resolves(kLibrary, Value(pic[1]))) << name;
    // Every frame of every group of every sprite must name a picture; a sprite with no groups
    // passes without a check.
    for (const auto& [name, groups] : t.spriteGroups) {
        for (const auto& g : groups) {
            for (const auto& p : g) EXPECT_TRUE(resolves(kPicture, p)) << name << " frame " << p;
        }
    }
    // Keys in the terrain profile that name a sprite or a definition. Other lines are skipped, and
    // exactly four matching lines are required, so a renamed key fails the count.
    const std::map<std::string, Kind> profileKeys = {{"GrassSprite:", kSprite},
                                                     {"WaterSprite:", kSprite},
                                                     {"TreeObject:", kDefinition},
                                                     {"RockObject:", kDefinition}};
    int profileNames = 0;
    for (const auto& line : Lines("TerrainProfiles")) {
        auto it = profileKeys.find(Key(line));
        if (it == profileKeys.end())
            continue;
        ++profileNames;
        EXPECT_TRUE(resolves(it->second, Value(line))) << line;
    }
    EXPECT_EQ(profileNames, 4);
    // Attribute numbers whose values name another table entry, with its kind. For example, 36 is
    // the deploy object (EDF_BASE for definition 5) and 51 the default weapon (SHELL_HEAVY for the
    // tank).
    const std::map<int, Kind> named = {{1, kSprite},   {17, kSprite}, {32, kImprint}, {36, kDefinition},
                                       {38, kPicture}, {39, kSprite}, {48, kPicture}, {51, kDefinition}};
    for (int d = 1; d <= 8; ++d) {
        for (const auto& [k, kind] : named) {
            const std::string line = Attribute(d, k);
            // A bare line is just the tag, names nothing and is skipped. Value would return the
            // tag itself, which would never resolve.
            const bool bare = line.find(' ') == std::string::npos;
            if (!bare) {
                EXPECT_TRUE(resolves(kind, Value(line))) << Value(t.units[d - 1][0]) << ": " << line;
            }
        }
    }
}

TEST(BattleDataFiles, DefinitionsListEveryTagInOrderWithTheValuesTheReaderCarriesOver) {
    const Tables& t = Shipped();
    ASSERT_EQ(t.units.size(), 8u);
    const char* order[] = {"EDF_HEAVYTANK",   "SHELL_HEAVY",       "EDF_TANKBUILDER",  "EDF_BASE",
                           "EDF_BASEBUILDER", "SCENERY_PALMTREE1", "SCENERY_BOULDER1", "EDF_PAO"};
    // At index i, the 110 tag definitions give the tag that unit line i must carry. Indices 0 to 2
    // and the end line at 110 are not compared by tag.
    const auto format = Blocks("ObjectFormat", "[OBJTAGDEF]", 1);
    ASSERT_EQ(format.size(), 110u);
    for (int d = 1; d <= 8; ++d) {
        const auto& u = t.units[d - 1];
        EXPECT_EQ(u[0], std::string("OBJCLASS: ") + order[d - 1]);
        EXPECT_EQ(u[110], "[OBJECTDEFEND]");
        // Key takes the tag from the unit line and Value takes the tag name from the format line,
        // so a missing or swapped line in any definition fails at its index.
        for (size_t i = 3; i < 110; ++i) {
            EXPECT_EQ(Key(u[i]), Value(format[i][0])) << u[i];
        }
    }
    // Bare build-type lines (the reader then uses the definition's own behaviour): tank,
    // shell and both scenery objects.
    for (int d : {1, 2, 6, 7}) EXPECT_EQ(Attribute(d, 19), "ATTRIBUTE_OBJECTBUILDTYPE") << d;
    // Bare side lines that take side 1 from the definition before: shell after tank, rocks
    // after the palm tree.
    EXPECT_EQ(Attribute(1, 30), "ATTRIBUTE_SIDE EDF");
    EXPECT_EQ(Attribute(2, 30), "ATTRIBUTE_SIDE");
    EXPECT_EQ(Attribute(6, 30), "ATTRIBUTE_SIDE EDF");
    EXPECT_EQ(Attribute(7, 30), "ATTRIBUTE_SIDE");
    // Sound groups: bare (a non-empty value that finds no sound) or a group whose sounds exist.
    for (int d : {4, 5, 6, 7}) EXPECT_EQ(Attribute(d, 29), "ATTRIBUTE_SOUNDGROUP") << d;
    EXPECT_EQ(Attribute(1, 29), "ATTRIBUTE_SOUNDGROUP EDF_HEAVYTANK");
    EXPECT_EQ(Attribute(3, 29), "ATTRIBUTE_SOUNDGROUP EDF_BUILDER");
    EXPECT_EQ(Attribute(8, 29), "ATTRIBUTE_SOUNDGROUP EDF_BUILDER");
    // The laser gun's weapon offset ends in a tab; the tank's does not.
    EXPECT_EQ(Attribute(8, 50), "ATTRIBUTE_WEAPONY -15\t");
    EXPECT_EQ(Attribute(1, 50), "ATTRIBUTE_WEAPONY -15");
    // Turret only on the tank: 16 body and 16 top directions; every definition has a
    // direction count, so no division by zero.
    EXPECT_EQ(Ability(1, 45), "ABILITY_BODYISBISECTED True");
    for (int d = 2; d <= 8; ++d) EXPECT_EQ(Ability(d, 45), "ABILITY_BODYISBISECTED False") << d;
    EXPECT_EQ(Attribute(1, 27), "ATTRIBUTE_DIRECTIONAMOUNT 16");
    EXPECT_EQ(Attribute(1, 40), "ATTRIBUTE_TOPDIRECTIONAMOUNT 16");
    // Value of a bare line is the whole line, so this fails exactly when a definition's
    // direction-count line carries no value.
    for (int d = 1; d <= 8; ++d) EXPECT_NE(Value(Attribute(d, 27)), "ATTRIBUTE_DIRECTIONAMOUNT") << d;
    // Deploy and weapon links.
    EXPECT_EQ(Attribute(5, 36), "ATTRIBUTE_DEPLOYOBJECT EDF_BASE");
    EXPECT_EQ(Attribute(1, 51), "ATTRIBUTE_DEFAULTWEAPONOBJECT SHELL_HEAVY");
    EXPECT_EQ(Attribute(2, 17), "ATTRIBUTE_EXPLOSIONSPRITE ExplosionSprite_Large");
}

TEST(BattleDataFiles, ImprintsHoldThreeNamedFootprintsThenEmptyOnes) {
    // Each imprint block holds the name at index 0, a ten-by-ten grid of cells at indices 1 to
    // 100, and the end line at index 101.
    const auto blocks = Blocks("ObjectImprints", "[OBJIMPRINT]", 102);
    ASSERT_EQ(blocks.size(), 80u);
    // Cell k (0 to 99) maps to row 1 + k / 10 and column 1 + k % 10, so k = 44 gives (5, 5), the
    // centre of the square below. Any value other than "0" marks the cell.
    auto cells = [](const std::vector<std::string>& b) {
        std::set<std::pair<int, int>> set;
        for (int k = 0; k < 100; ++k) {
            if (b.at(1 + k) != "0")
                set.insert({1 + k / 10, 1 + k % 10});
        }
        return set;
    };
    // The three-by-three square of rows 4 to 6 and columns 4 to 6: nine cells.
    std::set<std::pair<int, int>> square;
    for (int a = 4; a <= 6; ++a) {
        for (int b = 4; b <= 6; ++b) square.insert({a, b});
    }
    EXPECT_EQ(blocks[0][0], "EDF_BuilderImprint");
    // The builder's footprint is that square without the corners (4, 4) and (6, 6): seven cells.
    EXPECT_EQ(cells(blocks[0]),
              (std::set<std::pair<int, int>>{{4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}}));
    EXPECT_EQ(blocks[1][0], "Rock");
    EXPECT_EQ(cells(blocks[1]), square);
    EXPECT_EQ(blocks[2][0], "EDF_BaseImprint");
    EXPECT_EQ(cells(blocks[2]), square);
    for (size_t i = 3; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i][0], "") << i;  // the first unnamed imprint is number 4
        EXPECT_TRUE(cells(blocks[i]).empty()) << i;
        EXPECT_EQ(blocks[i][101], "[ENDOBJIMPRINT]");
    }
}

// Loads a library bitmap by its GraphicLibs name. at() throws for an unknown name, and a file that
// fails to load gives a null image, which the library test asserts against.
QImage Library(const std::string& name) {
    return QImage(QString::fromStdString(resources::BattleBitmapPath(Shipped().libraryFiles.at(name))));
}

struct Rect {
    std::string library;
    int x, y, w, h;
};

Rect PictureRect(const std::string& name) {
    const auto& p = Shipped().pictures.at(name);
    return {Value(p[1]), std::stoi(Value(p[2])), std::stoi(Value(p[3])), std::stoi(Value(p[4])),
            std::stoi(Value(p[5]))};
}

TEST(BattleBitmaps, LibrariesHaveTheirSizesAndNoPixelThatWouldTurnIntoTheKey) {
    const std::vector<std::tuple<std::string, std::string, int, int>> libraries = {
        {"Font", "QmoFont.bmp", 348, 48},
        {"Tanks", "Tanks.bmp", 480, 120},
        {"Tanks2", "Tanks2.bmp", 480, 120},
        {"SummerTerrain", "SummerTerrain.Bmp", 48, 32},
        {"MessageWindow", "MessageWindow.bmp", 240, 120},
        {"QMOLogos", "Logos.bmp", 320, 230},
        {"Cursors", "Cursors.Bmp", 16, 16},
        {"WaterOverlay", "WaterOverlay.Bmp", 48, 128},
        {"Background", "BG.bmp", 20, 20},
        {"InterfacePics", "Interface.Bmp", 40, 150},
        {"BuildPics", "BuildPics.Bmp", 30, 120},
        {"Ammunition", "ammunition.bmp", 4, 4},
        {"Explosions", "Explosions.bmp", 200, 20},
        {"UnitBuilder", "UnitBuildStation.Bmp", 300, 60},
        {"Bases", "Bases.bmp", 210, 70},
        {"BaseBuilder", "BaseBuilder.Bmp", 800, 50},
        {"InterfaceObjs", "InterfaceObjs.Bmp", 140, 12},
        {"Scenery1", "Scenery.bmp", 60, 102},
        {"PAO", "PAO.bmp", 360, 60},
    };
    // Libraries must appear in GraphicLibs in exactly this order, with these file names as
    // written, case included.
    const auto order = Blocks("GraphicLibs", "[GRAPHICSLIBRARYDEF]", 2);
    ASSERT_EQ(order.size(), libraries.size());
    for (size_t i = 0; i < libraries.size(); ++i) {
        const auto& [name, file, w, h] = libraries[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(order[i][0], "LibraryName: " + name);
        EXPECT_EQ(order[i][1], "File: " + file);
        const QImage image = Library(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), w);
        EXPECT_EQ(image.height(), h);
        int nearBlack = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // A pixel whose RGB is all zero is the key colour itself and is allowed.
                const bool key = (c & 0xFFFFFF) == 0;
                // Any other pixel with red and blue below 8 and green below 4 is counted: (3, 2,
                // 5) counts, (0, 4, 0) does not. None may occur.
                if (!key && qRed(c) < 8 && qGreen(c) < 4 && qBlue(c) < 8)
                    ++nearBlack;
            }
        }
        EXPECT_EQ(nearBlack, 0);
    }
}

TEST(BattleBitmaps, PicturesFitTheirLibrariesAndTheLayoutsThatDependOnThem) {
    const Tables& t = Shipped();
    // Every picture must lie inside its library: a 30-wide picture at x = 10 needs a library at
    // least 40 pixels wide. A width of zero fails too; the height is only checked against the
    // bottom edge.
    for (const auto& [name, lines] : t.pictures) {
        const Rect r = PictureRect(name);
        const QImage lib = Library(r.library);
        EXPECT_GT(r.w, 0) << name;
        EXPECT_LE(r.x + r.w, lib.width()) << name;
        EXPECT_LE(r.y + r.h, lib.height()) << name;
    }
    // Interface sizes the screens are laid out for.
    EXPECT_EQ(PictureRect("QMOLogoRed").h, 30);
    EXPECT_LE(PictureRect("InterfaceBackground").w, 320);
    EXPECT_LE(PictureRect("InterfaceBackground").h, 200);
    EXPECT_GE(PictureRect("INTERFACE_BUTTONLARGE").w, 140);
    EXPECT_EQ(PictureRect("MessageWindowPic").w, 240);
    EXPECT_EQ(PictureRect("MessageWindowPic").h, 120);
    EXPECT_EQ(PictureRect("ControlPanelBackground").w, 40);
    EXPECT_EQ(PictureRect("ControlPanelBackground").h, 40);
    EXPECT_EQ(PictureRect("RadarBackground").w, 40);
    for (const char* slot : {"BuildDisabledPic", "BuildReadyPic", "HeavyTankBuildPic",
                             "EDFBuildStationBuildPic", "EDF_BaseBuildPic", "BaseBuilderBuildPic", "PAO"}) {
        EXPECT_EQ(PictureRect(slot).w, 30) << slot;
        EXPECT_EQ(PictureRect(slot).h, 30) << slot;
    }
    // Tiled pictures are copied from their library's origin.
    for (const char* tiled : {"ProgramBackground", "InterfaceBackground"}) {
        EXPECT_EQ(PictureRect(tiled).x, 0) << tiled;
        EXPECT_EQ(PictureRect(tiled).y, 0) << tiled;
    }
    // Terrain tiles are 16 pixels.
    for (const auto& [sprite, groups] : t.spriteGroups) {
        // rfind at position 0 only matches at the start, so this keeps the sprites whose names
        // begin with "Summer".
        if (sprite.rfind("Summer", 0) != 0)
            continue;
        // Only the first group's pictures are checked; at() fails the test when such a sprite has
        // no group.
        for (const auto& p : groups.at(0)) {
            EXPECT_EQ(PictureRect(p).w, 16) << p;
            EXPECT_EQ(PictureRect(p).h, 16) << p;
        }
    }
}

TEST(BattleBitmaps, SpritesHaveTheGroupsAndColumnsTheBattleDrawsFrom) {
    const Tables& t = Shipped();
    ASSERT_EQ(t.spriteOrder.size(), 23u);
    // Numbers 11 and 12 are the two sides' tank bodies: 16 direction columns across the library.
    for (int number : {11, 12}) {
        // Sprite numbers count from 1 in file order, so number 11 is spriteOrder[10].
        const auto& groups = t.spriteGroups.at(t.spriteOrder[number - 1]);
        const Rect body = PictureRect(groups.at(0).at(0));
        EXPECT_EQ(body.x, 0);
        // The first frame starts at x = 0, and 16 frames of its width must fill the library
        // exactly: a 480-wide library needs 30-pixel frames.
        EXPECT_EQ(body.w * 16, Library(body.library).width()) << number;
    }
    // The two bodies must come from different libraries.
    EXPECT_NE(PictureRect(t.spriteGroups.at(t.spriteOrder[10])[0][0]).library,
              PictureRect(t.spriteGroups.at(t.spriteOrder[11])[0][0]).library);
    struct Expect {
        const char* sprite;
        std::vector<size_t> frames;  // frames per group
    };
    // Frames per group, in group order; EDFBuildStation's second group is empty.
    const Expect expectations[] = {
        {"HeavyTankTurretSprite", {1, 1}},
        {"ExplosionSprite_Large", {9}},
        {"EDFBuildStation", {1, 0, 4}},
        {"ShellSprite_Heavy", {1}},
        {"PalmTree", {1}},
        {"Boulder", {1}},
    };
    for (const auto& e : expectations) {
        const auto& groups = t.spriteGroups.at(e.sprite);
        ASSERT_EQ(groups.size(), e.frames.size()) << e.sprite;
        for (size_t g = 0; g < groups.size(); ++g) EXPECT_EQ(groups[g].size(), e.frames[g]) << e.sprite;
    }
    // Builders have a building group (3); tank parts have a shooting group (2).
    for (const char* builder : {"EDFBuildStation", "EDF_Base", "PAO"}) {
        EXPECT_GE(t.spriteGroups.at(builder).size(), 3u) << builder;
        // Index 2 is the third group, which must hold at least one frame.
        EXPECT_FALSE(t.spriteGroups.at(builder)[2].empty()) << builder;
    }
    for (const char* body : {"HeavyTankSprite", "BaseBuilder"}) EXPECT_GE(t.spriteGroups.at(body).size(), 1u);
    // The explosion lists one 20 x 20 picture; its 200 x 20 library holds cells 0 to 9.
    const Rect blast = PictureRect(t.spriteGroups.at("ExplosionSprite_Large")[0][0]);
    EXPECT_EQ(blast.x, 0);
    EXPECT_EQ(blast.w, 20);
    EXPECT_EQ(blast.h, 20);
    EXPECT_EQ(Library(blast.library).width(), 200);
    // Every frame of the explosion names the same picture as its first.
    for (const auto& p : t.spriteGroups.at("ExplosionSprite_Large")[0])
        EXPECT_EQ(p, t.spriteGroups.at("ExplosionSprite_Large")[0][0]);
    // Direction strips of the base builder.
    const Rect truck = PictureRect(t.spriteGroups.at("BaseBuilder")[0][0]);
    EXPECT_EQ(truck.w * 16, Library(truck.library).width());
}

// The sound files the battle plays, beside the program: mono 16-bit PCM at 22050 Hz.
TEST(BattleSounds, EverySoundFileExistsInThePlayedFormat) {
    const std::string dataDir = testpaths::DataDir();
    std::set<std::string> files = {"wavfire/MTW_004.wav", "wavfire/bao.wav"};
    // Two files are named here, plus each sound block's file name. spawn.wav appears twice among
    // the seven sounds, so the set holds 6 + 2 = 8 distinct files.
    for (const auto& b : Blocks("Sound", "[SOUNDDEF]", 2)) files.insert(Value(b[1]));
    EXPECT_EQ(files.size(), 8u);
    for (const auto& f : files) {
        std::ifstream in(std::string(dataDir) + "/" + f, std::ios::binary);
        ASSERT_TRUE(in) << f;
        // Zeroed first, so a file shorter than 44 bytes reads as zeros and fails the checks
        // instead of leaving indeterminate bytes.
        unsigned char h[44] = {};
        in.read(reinterpret_cast<char*>(h), sizeof h);
        // Reads the fixed offsets of the 44-byte header that PcmHeader writes. A file with another
        // chunk before "fmt " fails here even though wave::ReadWave accepts it.
        auto u16 = [&h](int at) { return h[at] | (h[at + 1] << 8); };
        // Little-endian, with the low 16 bits first: 22050 reads as 0x5622 at offset 24 and 0 at
        // offset 26.
        auto u32 = [&u16](int at) { return u16(at) | (u16(at + 2) << 16); };
        EXPECT_EQ(std::string(reinterpret_cast<char*>(h), 4), "RIFF") << f;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(h + 8), 4), "WAVE") << f;
        EXPECT_EQ(u16(20), 1) << f;      // PCM
        EXPECT_EQ(u16(22), 1) << f;      // mono
        EXPECT_EQ(u32(24), 22050) << f;  // samples a second
        EXPECT_EQ(u16(34), 16) << f;     // bits a sample
    }
}

}  // namespace
