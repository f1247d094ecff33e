#include "game/shell/sound/sound_effects.h"

#include "game/shell/data_files/data_files.h"
#include "trainer/core/messages.h"

namespace shell {
namespace {

void ShowOverfull(const char* file) {
    trainer::Messages().ShowPlain(std::string("数据文件 ") + file + " 的条目超出上限（" +
                                  std::to_string(kMaxSoundDefs) + "），其余部分未读取。");
}

std::string NextValue(text::LineReader& r) {
    std::string line;
    return r.ReadLine(line) ? GetLineValue(line) : std::string();
}

}  // namespace

void InitDirectSound(SoundState& s) {
    audio::Mixer& mixer = audio::Mixer::Instance();
    mixer.Open();
    if (s.FirstChannel < 0)
        s.FirstChannel = mixer.ReserveChannels(kSoundRingSize);
}

void ReleaseDirectSound(SoundState& s) {
    StopAllSounds(s);
    for (auto& buffer : s.SoundBuffers) buffer.reset();
    s.SlotFiles.fill(std::string());
}

void LoadSoundDefs(SoundState& s, const std::string& dataFolder) {
    text::LineReader r = OpenGameDataFile("Sound.txt");
    std::string line;
    int count = 0;
    while (r.ReadLine(line) && line != "[ENDOFFILE]") {
        if (line != "[SOUNDDEF]")
            continue;
        if (count == kMaxSoundDefs) {
            ShowOverfull("Sound.txt");
            break;
        }
        SoundDef& def = s.SoundDefs[++count];
        def.Name = NextValue(r);
        def.FileName = dataFolder + NextValue(r);
    }
    s.SoundCount = static_cast<int16_t>(count);
}

void LoadMusicDefs(SoundState& s) {
    text::LineReader r = OpenGameDataFile("Music.txt");
    std::string line;
    int count = 0;
    while (r.ReadLine(line) && line != "[ENDOFFILE]") {
        if (line != "[MUSICDEF]")
            continue;
        if (count == kMaxSoundDefs) {
            ShowOverfull("Music.txt");
            break;
        }
        MusicDef& def = s.MusicDefs[++count];
        def.Name = NextValue(r);
        def.FileName = NextValue(r);
    }
    s.MusicCount = static_cast<int16_t>(count);
}

void LoadMusic(SoundState& s) {
    LoadMusicDefs(s);
}

std::optional<int> FindSoundByName(const SoundState& s, std::string_view name) {
    for (int i = 1; i <= kMaxSoundDefs; ++i) {
        if (s.SoundDefs[i].Name == name)
            return i;
    }
    return std::nullopt;
}

void PlaySound(SoundState& s, bool soundOn, int index, int /*pan*/) {
    if (!soundOn || index < 1 || index > kMaxSoundDefs)
        return;
    s.NextSoundSlot = s.NextSoundSlot >= kSoundRingSize ? 1 : s.NextSoundSlot + 1;
    const int slot = s.NextSoundSlot - 1;
    audio::Mixer& mixer = audio::Mixer::Instance();
    if (s.FirstChannel >= 0)
        mixer.Stop(s.FirstChannel + slot);
    s.SoundBuffers[slot].reset();
    s.SlotFiles[slot] = s.SoundDefs[index].FileName;
    if (s.FirstChannel < 0 || s.SoundDefs[index].FileName.empty())
        return;
    s.SoundBuffers[slot] = audio::Sound::FromFile(s.SoundDefs[index].FileName);
    if (s.SoundBuffers[slot])
        mixer.Play(s.FirstChannel + slot, *s.SoundBuffers[slot]);
}

void StopAllSounds(SoundState& s) {
    if (s.FirstChannel < 0)
        return;
    for (int i = 0; i < kSoundRingSize; ++i) audio::Mixer::Instance().Stop(s.FirstChannel + i);
}

void PlayMusicSound(SoundState&, int) {}

void StopMusic(SoundState& s) {
    // No music device is ever opened, so there is nothing to stop.
    s.CurrentMusicAlias.clear();
}

}  // namespace shell
