#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "game/shell/data_files/testing/data_folder.h"
#include "game/shell/sound/sound_effects.h"
#include "platform/audio/testing/sound_files.h"
#include "platform/messages/testing/fake_messages.h"
#include "platform/testing/test_process.h"

namespace {

using shell_test::DataFolder;

// A mono 22050 Hz tone as a wave file: two seconds unless told.
void WriteTone(const std::string& path, int frames = 22050 * 2) {
    const int rate = 22050;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + frames * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(frames * 2);
    for (int i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.1))));
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = wavs.path().toStdString() + "/";
        std::vector<std::string> lines = {"ZEP FORMAT VERSION: 1.0"};
        const char* names[] = {"qmo",
                               "music",
                               "EDF_HEAVYTANK.Fire",
                               "SHELL_HEAVY.Explode",
                               "EDF_HEAVYTANK.Spawn",
                               "EDF_BUILDER.BuildObject",
                               "MainMenu"};
        for (int i = 0; i < 7; ++i) {
            const std::string file = "s" + std::to_string(i + 1) + ".wav";
            WriteTone(folder + file);
            lines.insert(lines.end(), {"[SOUNDDEF]", std::string("Name: ") + names[i], "FileName: " + file,
                                       "[ENDMUSICDEF]"});
        }
        lines.push_back("[ENDOFFILE]");
        data.Data("Sound", lines);
        data.Data("Music", {"ZEP FORMAT VERSION: 1.0", "[MUSICDEF]", "Name: TestMusic", "FileName: QMO.MID",
                            "[ENDMUSICDEF]", "[ENDOFFILE]"});
        shell::LoadSoundDefs(s, folder, messages);
        shell::LoadMusic(s, messages);
    }
    QTemporaryDir wavs;
    std::string folder;
    DataFolder data;
    messages::testing::FakeMessages messages;
    shell::SoundState s{testprocess::Mixer()};
};

TEST_F(SoundTest, TablesAndLookUps) {
    EXPECT_EQ(s.SoundCount, 7);
    EXPECT_EQ(s.SoundDefs[3].Name, "EDF_HEAVYTANK.Fire");
    EXPECT_EQ(s.SoundDefs[3].FileName, folder + "s3.wav");
    EXPECT_EQ(shell::FindSoundByName(s, "MainMenu"), 7);
    EXPECT_EQ(shell::FindSoundByName(s, "mainmenu"), std::nullopt);
    EXPECT_EQ(shell::FindSoundByName(s, ""), 8);  // the first unused entry
    EXPECT_EQ(s.MusicCount, 1);
    EXPECT_EQ(s.MusicDefs[1].Name, "TestMusic");
    EXPECT_EQ(s.MusicDefs[1].FileName, "QMO.MID");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SoundTest, StopBeforeAnySoundAndMusicCommandsDoNothing) {
    shell::StopAllSounds(s);  // before set-up
    shell::InitDirectSound(s);
    shell::StopAllSounds(s);
    shell::PlayMusicSound(s, 2);
    shell::StopMusic(s);
    EXPECT_EQ(s.NextSoundSlot, 0);
}

TEST_F(SoundTest, TheRingOfTenCutsOffTheOldest) {
    shell::InitDirectSound(s);
    ASSERT_GE(s.FirstChannel, 0);
    audio::Mixer& mixer = testprocess::Mixer();
    // SDL's dummy driver (the tests' environment) gives a mixer that plays in silence.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::string(driver) == "dummy") {
        EXPECT_TRUE(mixer.IsOpen());
    }
    for (int i = 0; i < 10; ++i) shell::PlaySound(s, true, 1 + i % 7);
    EXPECT_EQ(s.NextSoundSlot, 10);
    if (mixer.IsOpen()) {
        for (int c = 0; c < 10; ++c) EXPECT_TRUE(mixer.IsPlaying(s.FirstChannel + c)) << c;
    }
    EXPECT_EQ(s.SlotFiles[0], folder + "s1.wav");
    shell::PlaySound(s, true, 7);  // the eleventh takes slot 1 again
    EXPECT_EQ(s.NextSoundSlot, 1);
    EXPECT_EQ(s.SlotFiles[0], folder + "s7.wav");
    EXPECT_EQ(s.SlotFiles[1], folder + "s2.wav");
    if (mixer.IsOpen()) {
        ASSERT_NE(s.SoundBuffers[0], nullptr);
        EXPECT_TRUE(mixer.IsPlaying(s.FirstChannel));
    }
    shell::StopAllSounds(s);
    for (int c = 0; c < 10; ++c) EXPECT_FALSE(mixer.IsPlaying(s.FirstChannel + c)) << c;
    shell::ReleaseDirectSound(s);
    EXPECT_EQ(s.SoundBuffers[0], nullptr);
}

TEST_F(SoundTest, SoundOffBadIndicesAndMissingFilesPlayNothing) {
    shell::InitDirectSound(s);
    shell::PlaySound(s, false, 3);
    EXPECT_EQ(s.NextSoundSlot, 0);  // switched off: the ring does not move
    for (int bad : {0, -1, 101, 30000}) shell::PlaySound(s, true, bad);
    EXPECT_EQ(s.NextSoundSlot, 0);
    s.SoundDefs[shell::kShotSoundSlot].FileName = folder + "missing.wav";
    shell::PlaySound(s, true, shell::kShotSoundSlot);
    EXPECT_EQ(s.NextSoundSlot, 1);
    EXPECT_EQ(s.SoundBuffers[0], nullptr);
    EXPECT_FALSE(testprocess::Mixer().IsPlaying(s.FirstChannel));
    shell::PlaySound(s, true, 50);  // an entry in range but never filled
    EXPECT_EQ(s.SoundBuffers[1], nullptr);
}

TEST_F(SoundTest, TheDataFilesSoundsPlayFromMemoryAndOthersWhileTheirSlotHoldsThem) {
    shell::InitDirectSound(s);
    if (!testprocess::Mixer().IsOpen())
        GTEST_SKIP() << "no audio device";
    shell::LoadSoundDefs(s, folder, messages);  // with the mixer open: every entry's file is read now
    const std::string word = folder + "word.wav";
    WriteTone(word);
    s.SoundDefs[shell::kWordSoundSlot].FileName = word;
    shell::PlaySound(s, true, shell::kWordSoundSlot);  // a rewritten entry: read on its first play
    for (const std::string& file : {folder + "s3.wav", word})
        ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));
    shell::PlaySound(s, true, 3);
    shell::PlaySound(s, true, shell::kWordSoundSlot);
    EXPECT_NE(s.SoundBuffers[1], nullptr) << "the entry's sound was read when the sounds were loaded";
    EXPECT_NE(s.SoundBuffers[2], nullptr) << "the word's wave is held by the slot it played in";
    EXPECT_EQ(s.SoundBuffers[0], s.SoundBuffers[2]) << "one sound, not two copies";
    EXPECT_TRUE(testprocess::Mixer().IsPlaying(s.FirstChannel + 1));
    // Once the ring has come round past both slots that held it, the word's wave is gone.
    for (int k = 0; k < shell::kSoundRingSize; ++k) shell::PlaySound(s, true, 1);
    EXPECT_EQ(s.SlotFiles[2], s.SoundDefs[1].FileName);
    shell::PlaySound(s, true, shell::kWordSoundSlot);
    EXPECT_EQ(s.SoundBuffers[3], nullptr) << "read again, and the file is gone";
    // A file missing at its first play is looked for again next time.
    s.SoundDefs[shell::kShotSoundSlot].FileName = folder + "later.wav";
    shell::PlaySound(s, true, shell::kShotSoundSlot);
    EXPECT_EQ(s.SoundBuffers[4], nullptr);
    WriteTone(folder + "later.wav");
    shell::PlaySound(s, true, shell::kShotSoundSlot);
    EXPECT_NE(s.SoundBuffers[5], nullptr);
    shell::ReleaseDirectSound(s);
    EXPECT_TRUE(s.LoadedSounds.empty());
}

// A battle says hundreds of words, each from a wave file of its own, between its effects: each
// wave is let go when the slot it played in comes round again, so the sounds held stay what ten
// slots hold.
TEST_F(SoundTest, WordWavesAreLetGoWhenTheirSlotComesRound) {
    shell::InitDirectSound(s);
    if (!testprocess::Mixer().IsOpen())
        GTEST_SKIP() << "no audio device";
    const size_t loaded = s.LoadedSounds.size();
    const uint64_t dataFiles = shell::HeldSoundBytes(s);
    std::weak_ptr<audio::Sound> first;
    uint64_t wordBytes = 0;
    for (int w = 0; w < 300; ++w) {
        const std::string word = folder + "word" + std::to_string(w) + ".wav";
        WriteTone(word, 11025);
        s.SoundDefs[shell::kWordSoundSlot].FileName = word;
        shell::PlaySound(s, true, shell::kWordSoundSlot);
        const int slot = s.NextSoundSlot - 1;
        ASSERT_NE(s.SoundBuffers[slot], nullptr) << word;
        if (w == 0) {
            first = s.SoundBuffers[slot];
            wordBytes = s.SoundBuffers[slot]->chunk()->alen;
        }
        shell::PlaySound(s, true, 3);  // a shot between two words
        EXPECT_LE(shell::HeldSoundBytes(s), dataFiles + shell::kSoundRingSize * wordBytes);
    }
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(s.LoadedSounds.size(), loaded);
    shell::ReleaseDirectSound(s);
}

// Sounds as long as a sound may be, as the data file's sounds and as words: the data file's are
// kept while they fit in their share, and the sounds held never take more than the battle's
// bound; a sound that would does not play, and plays once the ring has let go of others.
TEST_F(SoundTest, TheHeldSoundsStayWithinTheirBound) {
    using audio::testing::WriteWave;
    shell::InitDirectSound(s);
    if (!testprocess::Mixer().IsOpen())
        GTEST_SKIP() << "no audio device";
    shell::ReleaseDirectSound(s);               // what the set-up read
    const uint64_t fiftySeconds = 50 * 176400;  // CD-quality stereo: 8.8 MB as the mixer holds it
    for (int i = 1; i <= 7; ++i)
        WriteWave(folder + "s" + std::to_string(i) + ".wav", 44100, 16, 2, fiftySeconds);
    shell::LoadSoundDefs(s, folder, messages);
    EXPECT_EQ(s.LoadedSounds.size(), shell::kDataFileSoundBytes / fiftySeconds);
    EXPECT_LE(shell::HeldSoundBytes(s), shell::kDataFileSoundBytes);
    int played = 0;
    for (int w = 0; w < 2 * shell::kSoundRingSize; ++w) {
        const std::string word = folder + "word" + std::to_string(w) + ".wav";
        WriteWave(word, 44100, 16, 2, fiftySeconds);
        s.SoundDefs[shell::kWordSoundSlot].FileName = word;
        shell::PlaySound(s, true, shell::kWordSoundSlot);
        played += s.SoundBuffers[s.NextSoundSlot - 1] != nullptr;
        EXPECT_LE(shell::HeldSoundBytes(s), shell::kHeldSoundBytes);
    }
    EXPECT_GE(played, 2);
    EXPECT_LT(played, 2 * shell::kSoundRingSize);
    // The ring comes round with short effects: a long word plays again.
    for (int k = 0; k < shell::kSoundRingSize; ++k) shell::PlaySound(s, true, 1);
    shell::PlaySound(s, true, shell::kWordSoundSlot);
    EXPECT_NE(s.SoundBuffers[s.NextSoundSlot - 1], nullptr);
    EXPECT_LE(shell::HeldSoundBytes(s), shell::kHeldSoundBytes);
    shell::ReleaseDirectSound(s);
}

TEST_F(SoundTest, AnEventsFilePlaysOncePerTurn) {
    shell::InitDirectSound(s);
    s.SoundDefs[6].FileName = s.SoundDefs[5].FileName;  // two events that share one file
    shell::PlayEventSound(s, false, 3);                 // switched off: nothing played, nothing remembered
    const struct {
        int index;  // 0 starts a new turn
        int slotAfter;
    } steps[] = {
        {3, 1}, {3, 1},  // two tanks fire in one turn: one shot
        {4, 2},          // another sound in the same turn plays
        {5, 3}, {6, 3},  // the same file under another name does not
        {0, 3}, {3, 4}, {6, 5}, {3, 5},
    };
    for (const auto& step : steps) {
        if (step.index == 0)
            shell::StartSoundTurn(s);
        else
            shell::PlayEventSound(s, true, step.index);
        EXPECT_EQ(s.NextSoundSlot, step.slotAfter) << "after entry " << step.index;
    }
    shell::PlaySound(s, true, 3);  // the word timer and the laser are not events
    EXPECT_EQ(s.NextSoundSlot, 6);
}

TEST_F(SoundTest, TheRingLeavesHeadroomForOverlappingEffects) {
    shell::InitDirectSound(s);
    audio::Mixer& mixer = testprocess::Mixer();
    if (!mixer.IsOpen())
        GTEST_SKIP() << "no audio device";
    for (int c = 0; c < shell::kSoundRingSize; ++c)
        EXPECT_EQ(mixer.Volume(s.FirstChannel + c), shell::kRingVolume);
    // The shipped effects as the mixer holds them: four of the loudest meeting at their peaks
    // stay below full scale.
    const std::string data = std::getenv("WORDTANK_DATA_DIR");
    int peak = 0;
    for (const char* file : {"TankFire.wav", "MissileExplode.wav", "spawn.wav", "MM.wav"}) {
        auto sound = audio::Sound::FromFile(mixer, data + "/" + file);
        ASSERT_TRUE(sound) << file;
        const auto* samples = reinterpret_cast<const int16_t*>(sound->chunk()->abuf);
        for (size_t i = 0; i < sound->chunk()->alen / 2; ++i)
            peak = std::max(peak, std::abs(int{samples[i]}));
    }
    EXPECT_GT(peak, 16000);
    EXPECT_LT(4 * peak * shell::kRingVolume / MIX_MAX_VOLUME, 32767);
    // Beside them the word being taught is louder, and still leaves room.
    EXPECT_GT(shell::kWordVolume, 2 * shell::kRingVolume);
    EXPECT_LT((3 * shell::kRingVolume + shell::kWordVolume) * peak / MIX_MAX_VOLUME, 32767);
}

TEST_F(SoundTest, TheWordPlaysLouderThanTheEffectsOnWhicheverChannelItTakes) {
    shell::InitDirectSound(s);
    audio::Mixer& mixer = testprocess::Mixer();
    if (!mixer.IsOpen())
        GTEST_SKIP() << "no audio device";
    const std::string word = folder + "word.wav";
    WriteTone(word);
    s.SoundDefs[shell::kWordSoundSlot].FileName = word;
    s.SoundDefs[3].FileName = word;
    shell::PlaySound(s, true, 3);
    shell::PlaySound(s, true, shell::kWordSoundSlot);
    EXPECT_EQ(mixer.Volume(s.FirstChannel + 0), shell::kRingVolume);
    EXPECT_EQ(mixer.Volume(s.FirstChannel + 1), shell::kWordVolume);
    // The ring comes round: an effect on the word's channel is back at the effects' volume.
    for (int k = 0; k < shell::kSoundRingSize; ++k) shell::PlaySound(s, true, 3);
    EXPECT_EQ(mixer.Volume(s.FirstChannel + 1), shell::kRingVolume);
    shell::ReleaseDirectSound(s);
}

// Sound files the mixer could not hold, dropped in for the battle's own: they are passed over at
// once, as a missing file is, and the battle starts with the others.
TEST_F(SoundTest, SoundsTooLongToHoldArePassedOverAndTheRestLoad) {
    using audio::testing::kMiB;
    using audio::testing::WriteWave;
    shell::InitDirectSound(s);
    if (!testprocess::Mixer().IsOpen())
        GTEST_SKIP() << "no audio device";
    shell::ReleaseDirectSound(s);                              // what the set-up read
    WriteWave(folder + "s2.wav", 22050, 16, 1, 300 * kMiB);    // "music": a 300 MB song
    WriteWave(folder + "s3.wav", 1, 8, 1, 8192);               // a shot at 1 Hz
    WriteWave(folder + "s4.wav", 22050, 16, 1, 2048 * kMiB);   // 2 GiB, sparse
    WriteWave(folder + "s5.wav", 8000, 8, 1, 42 * 60 * 8000);  // 42 minutes at 8 kHz
    const int64_t peakBefore = audio::testing::PeakMemoryMiB();
    const auto start = std::chrono::steady_clock::now();
    shell::LoadSoundDefs(s, folder, messages);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_LT(audio::testing::PeakMemoryMiB() - peakBefore, 16);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(s.LoadedSounds.contains(s.SoundDefs[i].FileName), i == 1 || i > 5) << s.SoundDefs[i].Name;
    shell::PlaySound(s, true, 2);
    shell::PlaySound(s, true, 7);
    EXPECT_EQ(s.SoundBuffers[0], nullptr);
    EXPECT_NE(s.SoundBuffers[1], nullptr);
    EXPECT_TRUE(messages.Shown().empty());
    shell::ReleaseDirectSound(s);
}

// Every one of the battle's sound files as long as a wave could once be (twelve minutes: 3 MB at
// 4 kHz, 8-bit mono): each is judged from its header, so loading them costs what they are read
// for, not what playing them would have taken.
TEST_F(SoundTest, SoundsTooLongToPlayAreJudgedFromTheirHeaders) {
    shell::InitDirectSound(s);
    if (!testprocess::Mixer().IsOpen())
        GTEST_SKIP() << "no audio device";
    shell::ReleaseDirectSound(s);  // what the set-up read
    for (int i = 1; i <= 7; ++i)
        audio::testing::WriteWave(folder + "s" + std::to_string(i) + ".wav", 4000, 8, 1, 760 * 4000);
    const int64_t peakBefore = audio::testing::PeakMemoryMiB();
    const auto start = std::chrono::steady_clock::now();
    shell::LoadSoundDefs(s, folder, messages);
    for (int i = 1; i <= 7; ++i) shell::PlaySound(s, true, i);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_LT(audio::testing::PeakMemoryMiB() - peakBefore, 8);
    EXPECT_TRUE(s.LoadedSounds.empty());
    for (const auto& buffer : s.SoundBuffers) EXPECT_EQ(buffer, nullptr);
    EXPECT_TRUE(messages.Shown().empty());
    shell::ReleaseDirectSound(s);
}

// Files made to get past a check that reads headers, dropped in for the battle's own sounds: a
// wave whose first format chunk says 1 Hz and whose second says 44.1 kHz as the tank's shot, an
// AIFF with two rates as the explosion, an MP3 of an hour claiming a second as the spawn sound and
// a tracker module that never ends as the builder's. They are passed over at once, as a missing
// file is, and the battle starts with the others.
TEST_F(SoundTest, SoundsMadeToGetPastTheChecksArePassedOver) {
    using namespace audio::testing;
    shell::InitDirectSound(s);
    if (!testprocess::Mixer().IsOpen())
        GTEST_SKIP() << "no audio device";
    shell::ReleaseDirectSound(s);  // what the set-up read
    const std::string twelveKb(12 * 1024, '\x10');
    WriteSparse(folder + "s3.wav",
                Riff(FormatChunk(1, 1, 8) + FormatChunk(1, 44100, 16) + Chunk("data", twelveKb)));
    WriteSparse(folder + "s4.wav",
                Aiff(AiffComm(12 * 1024, 2) + AiffSound(12 * 1024) + AiffComm(12 * 1024, 44100)));
    WriteSparse(folder + "s5.wav", SilentMp3(50000, 14));
    WriteSparse(folder + "s6.wav", LoopingModule());
    const int64_t peakBefore = PeakMemoryMiB();
    const auto start = std::chrono::steady_clock::now();
    shell::LoadSoundDefs(s, folder, messages);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_LT(PeakMemoryMiB() - peakBefore, 32);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(s.LoadedSounds.contains(s.SoundDefs[i].FileName), i < 3 || i > 6) << s.SoundDefs[i].Name;
    shell::PlaySound(s, true, 3);
    shell::PlaySound(s, true, 7);
    EXPECT_EQ(s.SoundBuffers[0], nullptr);
    EXPECT_NE(s.SoundBuffers[1], nullptr);
    EXPECT_TRUE(messages.Shown().empty());
    shell::ReleaseDirectSound(s);
}

TEST_F(SoundTest, OverfullSoundFileIsRefusedWithTheFileNamed) {
    std::vector<std::string> lines;
    for (int i = 0; i < 101; ++i)
        lines.insert(lines.end(), {"[SOUNDDEF]", "Name: n" + std::to_string(i), "FileName: f"});
    lines.push_back("[ENDOFFILE]");
    data.Data("Sound", lines);
    shell::SoundState t{testprocess::Mixer()};
    shell::LoadSoundDefs(t, folder, messages);
    EXPECT_EQ(t.SoundCount, 100);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_NE(messages.Shown()[0].find("Sound.txt"), std::string::npos);
}

}  // namespace
