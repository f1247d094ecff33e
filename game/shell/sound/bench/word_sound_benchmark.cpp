// The word timer's sound: a word's wave read, converted and played on the ring, as the battle
// says the word on an enemy tank. The wave is made at run time as the speech window makes them
// (22,050 Hz, 16-bit mono), a second long.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/shell/sound/sound_effects.h"
#include "platform/audio/mixer.h"
#include "platform/wave/wave.h"

namespace {

// A second of a tone as a wave file.
void WriteWord(const std::string& path) {
    std::vector<int16_t> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
    std::string bytes = wave::PcmHeader(22050, 16, 1, static_cast<uint32_t>(samples.size() * 2));
    bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The battle's sounds, with the ring's channels reserved, and a folder for the waves.
struct Battle {
    Battle() { shell::InitDirectSound(sound); }
    ~Battle() { shell::ReleaseDirectSound(sound); }
    QTemporaryDir dir;
    audio::Mixer mixer;
    shell::SoundState sound{mixer};
};

// A word never said before each time, as the word timer says the words of one enemy tank after
// another: the wave is renamed between plays, so it is read under a new name each time.
void BM_WordSound(benchmark::State& state) {
    Battle battle;
    if (!battle.mixer.IsOpen()) {
        state.SkipWithError("no audio device");
        return;
    }
    QTemporaryDir& dir = battle.dir;
    shell::SoundState& s = battle.sound;
    std::string word = dir.filePath("word0.wav").toStdString();
    WriteWord(word);
    int64_t n = 0;
    for (auto _ : state) {
        s.SoundDefs[shell::kWordSoundSlot].FileName = word;
        shell::PlaySound(s, true, shell::kWordSoundSlot);
        state.PauseTiming();
        const std::string next = dir.filePath(QString("word%1.wav").arg(++n)).toStdString();
        QFile::rename(QString::fromStdString(word), QString::fromStdString(next));
        word = next;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WordSound)->Unit(benchmark::kMicrosecond);

// The same word again with two effects between, as the timer says one tank's word again.
void BM_WordSoundAgain(benchmark::State& state) {
    Battle battle;
    if (!battle.mixer.IsOpen()) {
        state.SkipWithError("no audio device");
        return;
    }
    QTemporaryDir& dir = battle.dir;
    shell::SoundState& s = battle.sound;
    const std::string word = dir.filePath("word.wav").toStdString();
    const std::string shot = dir.filePath("shot.wav").toStdString();
    WriteWord(word);
    WriteWord(shot);
    s.SoundDefs[1].FileName = shot;
    for (auto _ : state) {
        s.SoundDefs[shell::kWordSoundSlot].FileName = word;
        shell::PlaySound(s, true, shell::kWordSoundSlot);
        state.PauseTiming();
        shell::PlaySound(s, true, 1);
        shell::PlaySound(s, true, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WordSoundAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
