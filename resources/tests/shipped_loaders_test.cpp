// Runs the battle's own loaders over the shipped data files, in the start-up order (libraries,
// pictures, sprites, music, imprints, sounds, definitions, terrain profiles, built-in words), and
// checks that every field lands where the loaders' readers expect it.
#include <gtest/gtest.h>

// Before any Qt header: the fake store has a member named like a Qt keyword.
#include "game/world/testing/fake_entity_store.h"

#include "game/shell/data_files/builtin_words.h"
#include "game/shell/data_files/data_files.h"
#include "game/shell/graphics/graphics_tables.h"
#include "game/shell/program/shell_services.h"
#include "game/shell/sound/sound_effects.h"
#include "game/world/defs/object_defs.h"
#include "game/world/defs/object_imprints.h"
#include "game/world/map/map_generation.h"
#include "game/world/map/terrain_profiles.h"
#include "game/world/testing/fakes.h"
#include "platform/basic/vb.h"
#include "platform/messages/testing/fake_messages.h"
#include "platform/testing/test_process.h"

namespace {

namespace a = world::attribute;

// The fixture runs the loaders once per test in SetUp. Its members are built in the order
// declared, so graphics and sound exist before assets, which is built from them. They are
// destroyed in reverse order, so w goes first and its service pointers never outlive their
// targets.
class ShippedLoaders : public ::testing::Test {
protected:
    // The graphics and sound tables are filled before the definitions are read, because the later
    // tests expect the definitions' sprite, picture and sound attributes to equal indices found in
    // those tables. The terrain profile refers to both sprites and definition numbers, so it comes
    // after both.
    void SetUp() override {
        shell::LoadGraphicsLibs(graphics, display, messages);
        shell::LoadPictureDefs(graphics, messages);
        shell::LoadSpriteDefs(graphics, messages);
        shell::LoadMusic(sound, messages);
        // The world's assets, messages and random services point at fixture members and are set
        // before the imprints and definitions are loaded.
        w.Services.assets = &assets;
        w.Services.messages = &worldMessages;
        w.Services.random = &rng;
        text::LineReader imprints = shell::OpenGameDataFile("ObjectImprints.txt", messages);
        world::LoadObjectImprints(w, imprints);
        // The prefix is put in front of each sound's file name; for example, the test below
        // expects "/prog/MM.wav" for MainMenu.
        shell::LoadSoundDefs(sound, "/prog/", messages);
        text::LineReader units = shell::OpenGameDataFile("Units.txt", messages);
        world::LoadObjectDefinitions(w, units);
        text::LineReader profiles = shell::OpenGameDataFile("TerrainProfiles.txt", messages);
        world::LoadTerrainProfiles(w, profiles);
        shell::LoadBuiltinWords(words, messages);
    }

    int Sprite(const char* name) const { return shell::FindSprite(graphics, name); }
    int Picture(const char* name) const { return shell::FindPicture(graphics, name); }

    messages::testing::FakeMessages messages;
    shell::DisplayState display;
    shell::GraphicsTables graphics;
    // The sound state is built on the test process's mixer.
    shell::SoundState sound{testprocess::Mixer()};
    shell::BuiltinWordList words;
    shell::ShellAssets assets{graphics, sound};
    world::testing::RecordingMessages worldMessages;
    // A fixed seed means GenerateRandomMap in the terrain test starts from the same random
    // sequence on every run.
    vb::Random rng{1234};
    world::World w;
};

// Every loader reports through one of the two message sinks, so two empty logs mean no shipped
// file raised a message.
TEST_F(ShippedLoaders, ReadWithoutAMessage) {
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(worldMessages.shown.empty());
}

TEST_F(ShippedLoaders, LibrariesPicturesAndSpritesResolve) {
    const char* libraries[] = {"Font",          "Tanks",         "Tanks2",    "SummerTerrain",
                               "MessageWindow", "QMOLogos",      "Cursors",   "WaterOverlay",
                               "Background",    "InterfacePics", "BuildPics", "Ammunition",
                               "Explosions",    "UnitBuilder",   "Bases",     "BaseBuilder",
                               "InterfaceObjs", "Scenery1",      "PAO"};
    // Library slots count from 1, so slot n is checked against libraries[n - 1], and slot 20 must
    // be unused. HalfHeight must be the integer half of Height; for example, a height of 45 needs
    // 22.
    for (int n = 1; n <= 19; ++n) {
        const shell::GraphicsLibraryDef& lib = graphics.GraphicsLibraries[n];
        EXPECT_EQ(lib.LibraryName, libraries[n - 1]) << n;
        EXPECT_FALSE(display.LibrarySurfaces[n].empty()) << lib.LibraryName;
        EXPECT_EQ(lib.Width, display.LibrarySurfaces[n].width()) << lib.LibraryName;
        EXPECT_EQ(lib.HalfHeight, lib.Height / 2) << lib.LibraryName;
    }
    EXPECT_FALSE(graphics.GraphicsLibraries[20].InUse);

    int pictures = 0;
    // Counting stops at the first unused slot or at kMaxPictures, whichever comes first. The
    // ASSERT on LibraryIndex ends the test before a slot below 1 is used as an index.
    for (int i = 1; i <= shell::kMaxPictures && graphics.PicDefs[i].InUse; ++i, ++pictures) {
        const shell::PicDef& p = graphics.PicDefs[i];
        ASSERT_GE(p.LibraryIndex, 1) << p.PicName;
        const shell::GraphicsLibraryDef& lib = graphics.GraphicsLibraries[p.LibraryIndex];
        EXPECT_GT(p.Width, 0) << p.PicName;
        EXPECT_LE(p.Right, lib.Width) << p.PicName;
        EXPECT_LE(p.Bottom, lib.Height) << p.PicName;
        EXPECT_EQ(p.HalfWidth, p.Width / 2) << p.PicName;
    }
    EXPECT_GT(pictures, 0);

    // Sprites and groups are numbered from 1, and the frames within a group from 0.
    ASSERT_GT(graphics.SpriteCount, 0);
    for (int s = 1; s <= graphics.SpriteCount; ++s) {
        const shell::SpriteDef& def = graphics.SpriteDefs[s];
        EXPECT_GE(def.GroupCount, 1) << def.SpriteName;
        for (int g = 1; g <= def.GroupCount; ++g) {
            for (int f = 0; f < def.Groups[g].FrameCount; ++f)
                EXPECT_GE(def.Groups[g].Frames[f].PicIndex, 1) << def.SpriteName << " group " << g;
        }
    }
    // The turret must have exactly two groups, in this order, with one frame each.
    const shell::SpriteDef& turret = graphics.SpriteDefs[Sprite("HeavyTankTurretSprite")];
    ASSERT_EQ(turret.GroupCount, 2);
    EXPECT_EQ(turret.Groups[1].GroupName, "Normal");
    EXPECT_EQ(turret.Groups[2].GroupName, "Shooting");
    EXPECT_EQ(turret.Groups[1].FrameCount, 1);
    EXPECT_EQ(turret.Groups[2].FrameCount, 1);
}

TEST_F(ShippedLoaders, SoundsMusicWordsAndVersion) {
    // The counts match the shipped files exactly, so adding a sound, tune or word to them means
    // updating these numbers.
    ASSERT_EQ(sound.SoundCount, 7);
    EXPECT_EQ(shell::FindSoundByName(sound, "MainMenu"), 7);
    EXPECT_EQ(sound.SoundDefs[7].FileName, "/prog/MM.wav");
    EXPECT_EQ(sound.SoundDefs[3].Name, "EDF_HEAVYTANK.Fire");
    EXPECT_EQ(sound.SoundDefs[3].FileName, "/prog/TankFire.wav");
    ASSERT_EQ(sound.MusicCount, 1);
    EXPECT_EQ(sound.MusicDefs[1].Name, "TestMusic");
    EXPECT_EQ(sound.MusicDefs[1].FileName, "QMO.MID");

    ASSERT_EQ(words.BuiltinWordCount, 8);
    EXPECT_EQ(words.BuiltinWords[1].Word, "ability");
    EXPECT_EQ(words.BuiltinWords[1].Meaning, " 能力,能耐/n");
    // The version string is read from the Original.TXT data file.
    EXPECT_EQ(shell::ReadGameVersion("Original.TXT"), "0.09b");
}

TEST_F(ShippedLoaders, DefinitionsResolveTheShellsNames) {
    // Definitions are numbered from 1, in the order they appear in Units.txt.
    ASSERT_EQ(w.ObjectDefCount, 8);
    const world::ObjectDef& tank = w.ObjectDefs[1];
    EXPECT_EQ(tank.ObjClass, "EDF_HEAVYTANK");
    EXPECT_EQ(tank.ObjName, "Heavy Tank");
    EXPECT_EQ(tank.Attr(a::kSprite), Sprite("HeavyTankSprite"));
    EXPECT_EQ(tank.Attr(a::kTopSprite), Sprite("HeavyTankTurretSprite"));
    EXPECT_EQ(tank.Attr(a::kBuildPicture), Picture("HeavyTankBuildPic"));
    EXPECT_EQ(tank.Attr(a::kShadowPic), Picture("EDF_HEAVYTANKShadow"));
    EXPECT_GE(tank.Attr(a::kBuildPicture), 1);
    EXPECT_GE(tank.Attr(a::kShadowPic), 1);
    // Sound slots hold indices into sound.SoundDefs; for example, 3 is "EDF_HEAVYTANK.Fire",
    // checked in the test above. The tank has no explode sound, so that slot holds kNoSound.
    EXPECT_EQ(tank.Sounds[world::kSoundFire], 3);
    EXPECT_EQ(tank.Sounds[world::kSoundSpawn], 5);
    EXPECT_EQ(tank.Sounds[world::kSoundExplode], world::kNoSound);
    // Object references are definition numbers: weapon 2 is the shell below, and deploy object 4,
    // checked further down, is the definition whose sprite is EDF_Base.
    EXPECT_EQ(tank.Attr(a::kDefaultWeaponObject), 2);

    const world::ObjectDef& shellDef = w.ObjectDefs[2];
    EXPECT_EQ(shellDef.Attr(a::kExplosionSprite), Sprite("ExplosionSprite_Large"));
    EXPECT_GE(shellDef.Attr(a::kExplosionSprite), 1);
    EXPECT_EQ(shellDef.Sounds[world::kSoundExplode], 4);
    EXPECT_EQ(shellDef.Attr(a::kExplosionType), 2);

    EXPECT_EQ(w.ObjectDefs[3].Sounds[world::kSoundBuildObject], 6);
    EXPECT_EQ(w.ObjectDefs[3].Attr(a::kBuildPicture), Picture("EDFBuildStationBuildPic"));
    EXPECT_EQ(w.ObjectDefs[4].Attr(a::kSprite), Sprite("EDF_Base"));
    EXPECT_EQ(w.ObjectDefs[5].Attr(a::kDeployObject), 4);
    EXPECT_EQ(w.ObjectDefs[6].Attr(a::kSprite), Sprite("PalmTree"));
    EXPECT_EQ(w.ObjectDefs[7].Attr(a::kSprite), Sprite("Boulder"));
    EXPECT_EQ(w.ObjectDefs[8].Attr(a::kSprite), Sprite("PAO"));
    EXPECT_EQ(w.ObjectDefs[8].Attr(a::kBuildPicture), Picture("PAO"));
    // Every shipped definition must resolve to a real sprite.
    for (int k = 1; k <= 8; ++k) EXPECT_GE(w.ObjectDefs[k].Attr(a::kSprite), 1) << w.ObjectDefs[k].ObjClass;
    // The buildable ones name their build pictures; the others have a bare tag, which finds none.
    for (int k : {1, 3, 4, 5, 8}) EXPECT_GE(w.ObjectDefs[k].Attr(a::kBuildPicture), 1) << k;
    for (int k : {2, 6, 7}) EXPECT_EQ(w.ObjectDefs[k].Attr(a::kBuildPicture), -1) << k;
}

TEST_F(ShippedLoaders, SummerProfileBuildsAMapFromTheShippedSprites) {
    // The profile's lists count from 1. Tree object 6 and rock object 7 are the definitions using
    // the PalmTree and Boulder sprites.
    const world::TerrainProfile& summer = w.TerrainProfiles[world::kSummerProfile];
    ASSERT_EQ(summer.GrassCount, 1);
    EXPECT_EQ(summer.GrassSprites[1], Sprite("SummerGrass1"));
    EXPECT_EQ(summer.WaterSprites[1], Sprite("SummerWater"));
    EXPECT_EQ(summer.WaterBorder, "SummerWaterOverlay");
    EXPECT_EQ(summer.TreeObjects[1], 6);
    EXPECT_EQ(summer.RockObjects[1], 7);
    // The water border name is a prefix, and each of the eight compass suffixes must complete it
    // to an existing sprite.
    for (const char* d : {"W", "N", "E", "S", "NW", "NE", "SE", "SW"})
        EXPECT_GE(Sprite((std::string("SummerWaterOverlay") + d).c_str()), 1) << d;

    // Map generation gets a fake entity store, set only in this test, so the entities it places
    // can be counted by definition number.
    world::testing::FakeEntityStore entities(w);
    w.Services.entities = &entities;
    world::MapArgs args = world::kNewGameMapArgs;
    world::ClearMap(w);
    world::GenerateRandomMap(w, args);
    const int grass = Sprite("SummerGrass1");
    const int frames = graphics.SpriteDefs[grass].Groups[1].FrameCount;
    ASSERT_GE(frames, 1);
    // Every seventh tile from 0 to 140 is sampled on both axes, 21 × 21 = 441 tiles. Layer 1 must
    // hold the grass sprite with a frame between 1 and the grass sprite's frame count.
    for (int x = 0; x <= 140; x += 7) {
        for (int y = 0; y <= 140; y += 7) {
            const world::MapTile& t = w.MapTiles(x, y);
            EXPECT_EQ(t.LayerSprites[1], grass);
            EXPECT_GE(t.LayerFrames[1], 1);
            EXPECT_LE(t.LayerFrames[1], frames);
        }
    }
    // At least one tree (definition 6) and one rock (definition 7) must be placed.
    EXPECT_GT(entities.CountOf(6), 0);
    EXPECT_GT(entities.CountOf(7), 0);
}

}  // namespace
