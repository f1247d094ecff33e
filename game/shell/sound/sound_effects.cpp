/*
 * Reads the sound entries from the data file and plays them on a ring of mixer channels, with one
 * memory budget for all the sounds held. LoadSoundDefs fills SoundDefs and, with the mixer open,
 * reads their files into LoadedSounds within kDataFileSoundBytes. PlaySound moves NextSoundSlot,
 * stops that channel, drops the slot's old sound and asks SoundFor for the new one. SoundFor
 * reuses a kept or slot-held sound before reading the file within what HeldSoundBytes leaves.
 * InitDirectSound must run first: until FirstChannel is set, PlaySound moves the ring and records
 * file names but plays nothing.
 */
#include "game/shell/sound/sound_effects.h"

#include <algorithm>

#include "game/shell/data_files/data_files.h"

namespace shell {
namespace {

// Gives the value of the next line, or an empty string at the end of the file, so a cut-off entry
// gets empty fields.
std::string NextValue(text::LineReader& r) {
    std::string line;
    return r.ReadLine(line) ? GetLineValue(line) : std::string();
}

// The sound of a file for a slot of the ring: the data file's, or the one another slot still
// holds (a word the timer says again, the laser firing again), else read now, within what the
// held sounds leave of kHeldSoundBytes; null when it cannot be read or does not fit. A file that
// cannot be read is tried again next time (a word's wave may be made later).
std::shared_ptr<audio::Sound> SoundFor(SoundState& s, const std::string& file) {
    if (file.empty())
        return nullptr;
    if (auto it = s.LoadedSounds.find(file); it != s.LoadedSounds.end())
        return it->second;
    // A rewritten entry, such as the word or the shot, shares the sound another slot still holds
    // instead of reading the file a second time.
    for (int k = 0; k < kSoundRingSize; ++k)
        if (s.SoundBuffers[k] && s.SlotFiles[k] == file)
            return s.SoundBuffers[k];
    // The remaining budget is the most the file may take: with 40 MiB held, a sound needing more
    // than 8 MiB comes back null.
    const uint64_t held = HeldSoundBytes(s);
    if (held >= kHeldSoundBytes)
        return nullptr;
    return audio::Sound::FromFile(s.mixer, file, kHeldSoundBytes - held);
}

}  // namespace

uint64_t HeldSoundBytes(const SoundState& s) {
    // Each sound once, however many slots hold it.
    std::vector<const audio::Sound*> held;
    for (const auto& [file, sound] : s.LoadedSounds) held.push_back(sound.get());
    for (const auto& sound : s.SoundBuffers)
        if (sound)
            held.push_back(sound.get());
    // Sorting and removing duplicate pointers counts a sound once, even when LoadedSounds and
    // several slots hold it.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    uint64_t bytes = 0;
    for (const audio::Sound* sound : held) bytes += sound->Bytes();
    return bytes;
}

void InitDirectSound(SoundState& s) {
    audio::Mixer& mixer = s.mixer;
    mixer.Open();
    // Channels are reserved only once, so a second call keeps the same ten channels.
    if (s.FirstChannel < 0)
        s.FirstChannel = mixer.ReserveChannels(kSoundRingSize);
    for (int i = 0; i < kSoundRingSize; ++i) mixer.SetVolume(s.FirstChannel + i, kRingVolume);
}

void ReleaseDirectSound(SoundState& s) {
    StopAllSounds(s);
    for (auto& buffer : s.SoundBuffers) buffer.reset();
    s.SlotFiles.fill(std::string());
    s.LoadedSounds.clear();
    s.TurnFiles.clear();
}

void LoadSoundDefs(SoundState& s, const std::string& dataFolder, messages::MessageService& messages) {
    text::LineReader r = OpenGameDataFile("Sound.txt", messages);
    std::string line;
    int count = 0;
    while (r.ReadLine(line) && line != "[ENDOFFILE]") {
        if (line != "[SOUNDDEF]")
            continue;
        // Checked before the entry is filled: with 100 entries read, a 101st "[SOUNDDEF]" shows
        // the message and ends the reading.
        if (count == kMaxSoundDefs) {
            ShowOverfullDataFile(messages, "Sound.txt", kMaxSoundDefs);
            break;
        }
        // The count is incremented before use, so entries fill from 1 and entry 0 stays empty.
        SoundDef& def = s.SoundDefs[++count];
        def.Name = NextValue(r);
        def.FileName = dataFolder + NextValue(r);
    }
    s.SoundCount = static_cast<int16_t>(count);
    if (!s.mixer.IsOpen())
        return;
    uint64_t kept = 0;
    for (const auto& [file, sound] : s.LoadedSounds) kept += sound->Bytes();
    for (int i = 1; i <= count; ++i) {
        const std::string& file = s.SoundDefs[i].FileName;
        // The loop continues rather than breaks: with 24 MiB and 8.8 MB sounds, two fit, the third
        // gets a 6.4 MB limit and is refused, and a later, smaller file may still fit.
        if (s.LoadedSounds.contains(file) || kept >= kDataFileSoundBytes)
            continue;
        if (std::shared_ptr<audio::Sound> sound =
                audio::Sound::FromFile(s.mixer, file, kDataFileSoundBytes - kept)) {
            kept += sound->Bytes();
            s.LoadedSounds.emplace(file, std::move(sound));
        }
    }
}

void LoadMusicDefs(SoundState& s, messages::MessageService& messages) {
    text::LineReader r = OpenGameDataFile("Music.txt", messages);
    std::string line;
    int count = 0;
    while (r.ReadLine(line) && line != "[ENDOFFILE]") {
        if (line != "[MUSICDEF]")
            continue;
        if (count == kMaxSoundDefs) {
            ShowOverfullDataFile(messages, "Music.txt", kMaxSoundDefs);
            break;
        }
        MusicDef& def = s.MusicDefs[++count];
        def.Name = NextValue(r);
        def.FileName = NextValue(r);
    }
    s.MusicCount = static_cast<int16_t>(count);
}

void LoadMusic(SoundState& s, messages::MessageService& messages) {
    LoadMusicDefs(s, messages);
}

std::optional<int> FindSoundByName(const SoundState& s, std::string_view name) {
    // All 100 entries are searched, not only the first SoundCount.
    for (int i = 1; i <= kMaxSoundDefs; ++i) {
        if (s.SoundDefs[i].Name == name)
            return i;
    }
    return std::nullopt;
}

void PlaySound(SoundState& s, bool soundOn, int index, int /*pan*/) {
    if (!soundOn || index < 1 || index > kMaxSoundDefs)
        return;
    // Goes 0 to 1, then up to 10 and back to 1; slot is the zero-based index.
    s.NextSoundSlot = s.NextSoundSlot >= kSoundRingSize ? 1 : s.NextSoundSlot + 1;
    const int slot = s.NextSoundSlot - 1;
    audio::Mixer& mixer = s.mixer;
    if (s.FirstChannel >= 0) {
        mixer.Stop(s.FirstChannel + slot);
        // The volume follows the entry index, not the file, and is set on each play, so an effect
        // on the word's old channel is back at kRingVolume.
        mixer.SetVolume(s.FirstChannel + slot, index == kWordSoundSlot ? kWordVolume : kRingVolume);
    }
    // Released before SoundFor so the replaced sound is neither counted in HeldSoundBytes nor
    // returned for this slot.
    s.SoundBuffers[slot].reset();
    s.SlotFiles[slot] = s.SoundDefs[index].FileName;
    if (s.FirstChannel < 0 || s.SoundDefs[index].FileName.empty())
        return;
    s.SoundBuffers[slot] = SoundFor(s, s.SoundDefs[index].FileName);
    if (s.SoundBuffers[slot])
        mixer.Play(s.FirstChannel + slot, *s.SoundBuffers[slot]);
}

void StopAllSounds(SoundState& s) {
    if (s.FirstChannel < 0)
        return;
    for (int i = 0; i < kSoundRingSize; ++i) s.mixer.Stop(s.FirstChannel + i);
}

void PlayEventSound(SoundState& s, bool soundOn, int index) {
    if (!soundOn || index < 1 || index > kMaxSoundDefs)
        return;
    const std::string& file = s.SoundDefs[index].FileName;
    // Matched by file, so two entries sharing one file play once per turn; with soundOn false
    // nothing is remembered.
    for (const std::string& played : s.TurnFiles)
        if (played == file)
            return;
    s.TurnFiles.push_back(file);
    PlaySound(s, soundOn, index);
}

void StartSoundTurn(SoundState& s) {
    s.TurnFiles.clear();
}

void PlayMusicSound(SoundState&, int) {}

void StopMusic(SoundState& s) {
    // No music device is ever opened, so there is nothing to stop.
    s.CurrentMusicAlias.clear();
}

}  // namespace shell
