/*
 * Tests the graphics loaders against a data folder holding two bitmaps and the three data files.
 * It covers library decoding and sizes, positional reading of pictures, rounding and clamping of
 * numbers, the shape of sprite groups and frames, and an end marker inside a sprite block. It also
 * covers look-up sentinels, case-free mapping of library file names to resources, unknown and
 * absent bitmaps, overfull files and release. A test can replace a data file before loading, and a
 * fake message service records every message so tests can check what was shown.
 */
#include <gtest/gtest.h>

#include "game/shell/data_files/testing/data_folder.h"
#include "game/shell/graphics/graphics_tables.h"
#include "platform/messages/testing/fake_messages.h"

namespace {

using shell_test::DataFolder;

QImage TankImage() {
    // At 10 by 6 the halves are 5 and 3. The black background is the colour key, and the red and
    // green pixels at two corners check colour conversion.
    QImage img(10, 6, QImage::Format_RGB888);
    img.fill(Qt::black);
    img.setPixel(1, 1, qRgb(255, 0, 0));
    img.setPixel(9, 5, qRgb(0, 255, 0));
    return img;
}

// The odd 5 by 3 size makes the halves round down to 2 and 1. The indexed conversion makes the
// loader decode a palette bitmap, whose blue fill is read back later.
QImage TerrainImage() {  // an 8-bit palette bitmap
    QImage img(5, 3, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    img.setPixel(0, 0, qRgb(0, 0, 0));
    return img.convertToFormat(QImage::Format_Indexed8);
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.Bitmap("Tanks.bmp", TankImage());
        data.Bitmap("SummerTerrain.Bmp", TerrainImage());
        // The third argument is built with an explicit length so that its null character is kept.
        data.Data("GraphicLibs",
                  {"ZEP FORMAT VERSION: 1.0", "[GRAPHICSLIBRARYDEF]", "LibraryName: Tanks", "File: Tanks.bmp",
                   "[ENDGRAPHICSLIBRARYDEF]", "[GRAPHICSLIBRARYDEF]", "LibraryName: SummerTerrain",
                   "File: SummerTerrain.Bmp", "[ENDGRAPHICSLIBRARYDEF]", "[ENDOFFILE]"},
                  std::string("\r\n\0", 3));
        // The second picture names its library in lower case and has half-way coordinates, to
        // check exact matching and rounding half to even.
        data.Data("PictureDefs", {"ZEP FORMAT VERSION: 1.0", "[PICDEF]", "PicName: Tank",
                                  "GraphicsLib: Tanks", "X: 0", "Y: 0", "Width: 5", "Height: 3",
                                  "[ENDPICDEF]", "[PICDEF]", "PicName: Odd Name", "GraphicsLib: tanks",
                                  "X: 2.5", "Y: 3.5", "Width: 4", "Height: 2", "[ENDPICDEF]", "[ENDOFFILE]"});
        // The first sprite has three groups: one with a known picture, one naming a missing
        // picture and one with no frames. The second sprite has no groups at all.
        data.Data("Sprites",
                  {"ZEP FORMAT VERSION: 1.0",
                   "[SPRITEDEF]",
                   "SpriteName: HeavyTankTurretSprite",
                   "-FRAMEGROUP-",
                   "GroupName: Normal",
                   "Repeats: False",
                   "-FRAME-",
                   "FrameName: Norm",
                   "Duration: 0",
                   "PicName: Tank",
                   "-ENDFRAME-",
                   "-ENDFRAMEGROUP-",
                   "-FRAMEGROUP-",
                   "GroupName: Shooting",
                   "Repeats: True",
                   "-FRAME-",
                   "FrameName: S1",
                   "Duration: 3",
                   "PicName: Missing",
                   "-ENDFRAME-",
                   "-ENDFRAMEGROUP-",
                   "-FRAMEGROUP-",
                   "GroupName: Firing",
                   "Repeats: true",
                   "-ENDFRAMEGROUP-",
                   "[ENDSPRITEDEF]",
                   "[SPRITEDEF]",
                   "SpriteName: Water",
                   "[ENDSPRITEDEF]",
                   "[ENDOFFILE]"},
                  std::string("\0\0", 2));
    }
    // Libraries, then pictures, then sprites, because each later file looks up names from the
    // earlier ones.
    void LoadAll() {
        shell::LoadGraphicsLibs(t, d, messages);
        shell::LoadPictureDefs(t, messages);
        shell::LoadSpriteDefs(t, messages);
    }
    DataFolder data;
    messages::testing::FakeMessages messages;
    shell::GraphicsTables t;
    shell::DisplayState d;
};

TEST_F(GraphicsTest, LibrariesAreDecodedWithTheirSizes) {
    LoadAll();
    EXPECT_TRUE(messages.Shown().empty());
    const shell::GraphicsLibraryDef& tanks = t.GraphicsLibraries[1];
    EXPECT_TRUE(tanks.InUse);
    EXPECT_EQ(tanks.LibraryName, "Tanks");
    EXPECT_EQ(tanks.Width, 10);
    EXPECT_EQ(tanks.Height, 6);
    EXPECT_EQ(tanks.HalfWidth, 5);
    EXPECT_EQ(tanks.HalfHeight, 3);
    // Pure red and pure green come out as 0xF800 and 0x07E0, their 5-6-5 16-bit values.
    EXPECT_EQ(d.LibrarySurfaces[1].Pixel(1, 1), 0xF800);
    EXPECT_EQ(d.LibrarySurfaces[1].Pixel(9, 5), 0x07E0);
    // The black colour-key pixel reads as 0.
    EXPECT_EQ(d.LibrarySurfaces[1].Pixel(0, 0), 0);
    const shell::GraphicsLibraryDef& terrain = t.GraphicsLibraries[2];
    EXPECT_EQ(terrain.Width, 5);
    EXPECT_EQ(terrain.HalfWidth, 2);
    EXPECT_EQ(terrain.HalfHeight, 1);
    // The palette bitmap's blue fill reads as 0x001F.
    EXPECT_EQ(d.LibrarySurfaces[2].Pixel(1, 1), 0x001F);
    EXPECT_EQ(d.LibrarySurfaces[2].Pixel(0, 0), 0);
    // Only two libraries are defined, so entry 3 stays unused.
    EXPECT_FALSE(t.GraphicsLibraries[3].InUse);
}

TEST_F(GraphicsTest, PicturesTakeTheirValuesByPosition) {
    LoadAll();
    const shell::PicDef& p = t.PicDefs[1];
    EXPECT_EQ(p.PicName, "Tank");
    EXPECT_EQ(p.LibraryIndex, 1);
    EXPECT_EQ(p.Width, 5);
    EXPECT_EQ(p.HalfWidth, 2);  // odd widths round down
    EXPECT_EQ(p.HalfHeight, 1);
    EXPECT_EQ(p.Right, 5);
    EXPECT_EQ(p.Bottom, 3);
    const shell::PicDef& q = t.PicDefs[2];
    EXPECT_EQ(q.PicName, "Odd Name");
    EXPECT_EQ(q.LibraryIndex, -1);  // names compare exactly
    EXPECT_EQ(q.X, 2);              // halves to even
    EXPECT_EQ(q.Y, 4);
    EXPECT_EQ(q.Right, 6);
}

TEST_F(GraphicsTest, NumbersBeyondTheirFieldsHoldToTheNearestEnd) {
    // 1e300 and -1e300 are beyond the 32-bit fields, and 70000 is beyond a 16-bit field. 1e19 is
    // beyond any 64-bit whole type, yet still clamps to the 16-bit end.
    data.Data("PictureDefs", {"[PICDEF]", "PicName: Huge", "GraphicsLib: Tanks", "X: 1e300", "Y: -1e300",
                              "Width: 70000", "Height: 1e19", "[ENDOFFILE]"});
    LoadAll();
    const shell::PicDef& p = t.PicDefs[1];
    EXPECT_EQ(p.X, INT32_MAX);
    EXPECT_EQ(p.Y, INT32_MIN);
    EXPECT_EQ(p.Width, INT16_MAX);
    EXPECT_EQ(p.Height, INT16_MAX);
}

TEST_F(GraphicsTest, SpritesKeepGroupsAndFramesApart) {
    LoadAll();
    ASSERT_EQ(t.SpriteCount, 2);
    const shell::SpriteDef& s = t.SpriteDefs[1];
    EXPECT_EQ(s.SpriteName, "HeavyTankTurretSprite");
    // The third group, "Firing", has no frames. The test expects its lower-case "true" to read as
    // false, while "True" in group 2 reads as true.
    ASSERT_EQ(s.GroupCount, 3);
    EXPECT_EQ(s.Groups[1].GroupName, "Normal");
    EXPECT_EQ(s.Groups[1].FrameCount, 1);
    EXPECT_FALSE(s.Groups[1].Repeats);
    EXPECT_EQ(s.Groups[1].Frames[0].PicIndex, 1);
    EXPECT_EQ(s.Groups[2].FrameCount, 1);
    EXPECT_TRUE(s.Groups[2].Repeats);
    EXPECT_EQ(s.Groups[2].Frames[0].FrameName, "S1");
    EXPECT_EQ(s.Groups[2].Frames[0].Duration, 3);
    // "Missing" names no picture, so the index is -1.
    EXPECT_EQ(s.Groups[2].Frames[0].PicIndex, -1);
    EXPECT_EQ(s.Groups[3].FrameCount, 0);
    EXPECT_FALSE(s.Groups[3].Repeats);
    EXPECT_EQ(t.SpriteDefs[2].GroupCount, 0);
}

TEST_F(GraphicsTest, EndMarkerEndsTheSpritesEvenInsideABlock) {
    // Text after the end marker (an earlier copy of a file, say) is never read.
    data.Data("Sprites",
              {"[SPRITEDEF]", "SpriteName: Cut", "-FRAMEGROUP-", "GroupName: Normal", "Repeats: False",
               "[ENDOFFILE]", "-FRAMEGROUP-", "GroupName: Late", "Repeats: True", "-ENDFRAMEGROUP-",
               "[ENDSPRITEDEF]", "[SPRITEDEF]", "SpriteName: Late", "[ENDSPRITEDEF]", "[ENDOFFILE]"});
    LoadAll();
    // Reading stops at the first "[ENDOFFILE]" even though a group is still open there.
    ASSERT_EQ(t.SpriteCount, 1);
    EXPECT_EQ(t.SpriteDefs[1].SpriteName, "Cut");
    // The group that was cut short still counts.
    EXPECT_EQ(t.SpriteDefs[1].GroupCount, 1);
    EXPECT_EQ(shell::FindSprite(t, "Late"), shell::kNoSprite);
    // An early end marker is not an overfull file, so no message is shown.
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(GraphicsTest, LookUpsGiveTheirSentinels) {
    LoadAll();
    EXPECT_EQ(shell::FindGraphicsLib(t, "Tanks"), 1);
    // Library and sprite look-ups are case sensitive.
    EXPECT_EQ(shell::FindGraphicsLib(t, "tanks"), -1);
    EXPECT_EQ(shell::FindPicture(t, "Tank"), 1);
    EXPECT_EQ(shell::FindPicture(t, "Nope"), -1);
    EXPECT_EQ(shell::FindSprite(t, "Water"), 2);
    EXPECT_EQ(shell::FindSprite(t, "water"), -999);
    // No loaded picture has an empty name, so the empty name finds nothing.
    EXPECT_EQ(shell::FindPicture(t, ""), -1);
}

TEST_F(GraphicsTest, LibraryFileNamesMapWithoutRegardToCase) {
    struct Case {
        const char* file;
        const char* id;
    } cases[] = {{"ammunition.bmp", "101"}, {"QmoFont.bmp", "110"}, {"SummerTerrain.Bmp", "114"},
                 {"PAO.bmp", "119"},        {" tanks2 .x", "116"},  {"BG.bmp", "104"}};
    for (const Case& c : cases) EXPECT_EQ(shell::LibraryResourceId(c.file, messages), c.id) << c.file;
    EXPECT_TRUE(messages.Shown().empty());
    // "SCENERY1" is not in the table. "Tanks" has no ".", so its name is empty and the message
    // ends at "not found".
    EXPECT_EQ(shell::LibraryResourceId("Scenery1.bmp", messages), "");
    EXPECT_EQ(shell::LibraryResourceId("Tanks", messages), "");
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0], "not foundSCENERY1");
    EXPECT_EQ(messages.Shown()[1], "not found");
}

TEST_F(GraphicsTest, LibraryBitmapIsTheResourceItsFileNameMapsTo) {
    // Only the part before the first "." counts, without regard to case.
    data.Data("GraphicLibs",
              {"[GRAPHICSLIBRARYDEF]", "LibraryName: Tanks", "File: TANKS.BMP", "[GRAPHICSLIBRARYDEF]",
               "LibraryName: Terrain", "File: summerterrain.png", "[ENDOFFILE]"});
    shell::LoadGraphicsLibs(t, d, messages);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(d.LibrarySurfaces[1].width(), 10);
    EXPECT_EQ(d.LibrarySurfaces[1].height(), 6);
    EXPECT_EQ(t.GraphicsLibraries[1].Width, 10);
    EXPECT_EQ(d.LibrarySurfaces[2].width(), 5);
    EXPECT_EQ(t.GraphicsLibraries[2].HalfHeight, 1);
}

TEST_F(GraphicsTest, UnknownOrMissingBitmapLeavesAnEmptyLibrary) {
    // "Scenery1.bmp" is unknown and shows a message. "Bases.bmp" is known but absent from the
    // folder, which leaves the surface empty and shows nothing.
    data.Data("GraphicLibs", {"[GRAPHICSLIBRARYDEF]", "LibraryName: A", "File: Scenery1.bmp",
                              "[GRAPHICSLIBRARYDEF]", "LibraryName: B", "File: Bases.bmp", "[ENDOFFILE]"});
    shell::LoadGraphicsLibs(t, d, messages);
    EXPECT_TRUE(t.GraphicsLibraries[1].InUse);
    EXPECT_TRUE(d.LibrarySurfaces[1].empty());
    EXPECT_TRUE(d.LibrarySurfaces[2].empty());
    // The size fields keep their defaults when no bitmap is decoded.
    EXPECT_EQ(t.GraphicsLibraries[2].Width, 0);
    EXPECT_EQ(messages.Shown().size(), 1u);
}

TEST_F(GraphicsTest, OverfullFilesAreRefusedWithTheFileNamed) {
    struct Case {
        const char* file;
        std::vector<std::string> lines;
    };
    std::vector<std::string> libs, pics, sprites, groups, frames;
    // Each list holds one entry more than its table: 201 pictures, 101 sprites, 11 groups and 11
    // frames. The test expects library 100 to be the last one loaded.
    for (int i = 0; i < 101; ++i) {
        libs.insert(libs.end(),
                    {"[GRAPHICSLIBRARYDEF]", "LibraryName: L" + std::to_string(i), "File: Tanks.bmp"});
    }
    for (int i = 0; i < 201; ++i) {
        pics.insert(pics.end(), {"[PICDEF]", "PicName: P" + std::to_string(i), "GraphicsLib: Tanks", "X: 0",
                                 "Y: 0", "Width: 1", "Height: 1"});
    }
    for (int i = 0; i < 101; ++i)
        sprites.insert(sprites.end(), {"[SPRITEDEF]", "SpriteName: S", "[ENDSPRITEDEF]"});
    groups = {"[SPRITEDEF]", "SpriteName: G"};
    for (int i = 0; i < 11; ++i)
        groups.insert(groups.end(), {"-FRAMEGROUP-", "GroupName: g", "Repeats: False", "-ENDFRAMEGROUP-"});
    frames = {"[SPRITEDEF]", "SpriteName: F", "-FRAMEGROUP-", "GroupName: g", "Repeats: False"};
    for (int i = 0; i < 11; ++i)
        frames.insert(frames.end(), {"-FRAME-", "FrameName: f", "Duration: 1", "PicName: P1"});
    // Each list ends with the end marker, so only the overflow stops the reading.
    for (auto* v : {&libs, &pics, &sprites, &groups, &frames}) v->push_back("[ENDOFFILE]");

    data.Data("GraphicLibs", libs);
    shell::LoadGraphicsLibs(t, d, messages);
    EXPECT_TRUE(t.GraphicsLibraries[100].InUse);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_NE(messages.Shown()[0].find("GraphicLibs.txt"), std::string::npos);

    data.Data("PictureDefs", pics);
    shell::LoadPictureDefs(t, messages);
    // Picture 200 is "P199", because the names count from P0.
    EXPECT_EQ(t.PicDefs[200].PicName, "P199");
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_NE(messages.Shown()[1].find("PictureDefs.txt"), std::string::npos);

    // Messages are cleared before each sprite file. The groups and frames cases overflow inside a
    // single sprite.
    for (const auto* lines : {&sprites, &groups, &frames}) {
        messages.Clear();
        data.Data("Sprites", *lines);
        shell::LoadSpriteDefs(t, messages);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_NE(messages.Shown()[0].find("Sprites.txt"), std::string::npos);
        EXPECT_LE(t.SpriteCount, 100);
    }
    // The frames case runs last and leaves sprite 1's first group with exactly kMaxFrames frames,
    // since the eleventh ends the block unstored.
    EXPECT_EQ(t.SpriteDefs[1].Groups[1].FrameCount, 10);
}

TEST_F(GraphicsTest, ReleaseFreesLibrariesInUse) {
    LoadAll();
    shell::ReleaseGraphicsLibs(t, d);
    EXPECT_TRUE(d.LibrarySurfaces[1].empty());
    // Release frees the surfaces but leaves InUse set.
    EXPECT_TRUE(t.GraphicsLibraries[1].InUse);
}

}  // namespace
