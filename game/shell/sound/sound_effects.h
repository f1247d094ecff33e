#pragma once
// The battle's sound effects and music list. Sounds are named in the data file "Sound" and
// played through a ring of ten mixer channels, so up to ten overlap and a new one cuts off the
// oldest. Music entries are read but nothing plays music. Without an audio device everything
// is silent and nothing fails.
//
// The battle holds at most kHeldSoundBytes of sound at a time. The data file's sounds are read and
// converted to the mixer's format when the sounds are loaded, and kept for the whole battle while
// together they take no more than half of it. Any other sound (a word's wave, the laser's sounds,
// a data file's sound that did not fit) is read when it plays and kept only while a slot of the
// ring holds it: until its slot comes round again, ten sounds later. A sound that would take the
// held sounds beyond the bound plays nothing, as a file that cannot be read plays nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/messages/messages.h"

namespace shell {

inline constexpr int kMaxSoundDefs = 100;
inline constexpr int kSoundRingSize = 10;
// Entries rewritten just before playing: the word timer's wave, the laser's shot and hit.
inline constexpr int kWordSoundSlot = 7;
inline constexpr int kShotSoundSlot = 8;
inline constexpr int kHitSoundSlot = 9;
// The volume of each ring channel (of the mixer's 128). The effects peak at up to 0.71 of full
// scale and a crowded battle keeps all ten channels busy; recorded battles of a hundred fighting
// tanks peak at 0.65 to 0.85 of full scale at this volume, with no sample cut off.
inline constexpr int kRingVolume = 18;
// The word being taught is what the learner listens for: its wave plays louder than the effects
// around it (a spoken word peaks near 0.66 of full scale, so about 0.33 here), still leaving the
// crowded mix below full scale.
inline constexpr int kWordVolume = 64;
// What the battle's sounds may hold together, in the mixer's format: 48 MiB, four of the longest
// sounds (a minute, 10 MB each) or some three hundred effects and words, which last a second or
// two (176 KB a second).
inline constexpr uint64_t kHeldSoundBytes = uint64_t{48} << 20;
// What the data file's sounds may keep of it for the whole battle; the rest is the ring's.
inline constexpr uint64_t kDataFileSoundBytes = kHeldSoundBytes / 2;

struct SoundDef {
    std::string FileName;  // the data folder and the file name from the data file
    std::string Name;
};

struct MusicDef {
    std::string FileName;  // as written
    std::string Name;
};

struct SoundState {
    // Every sound is read and played through mixer.
    explicit SoundState(audio::Mixer& mixer) : mixer(mixer) {}

    audio::Mixer& mixer;
    // Entries 1 to SoundCount filled in file order; entry 0 is never used.
    std::array<SoundDef, kMaxSoundDefs + 1> SoundDefs;
    int16_t SoundCount = 0;
    std::array<MusicDef, kMaxSoundDefs + 1> MusicDefs;
    int16_t MusicCount = 0;
    std::string CurrentMusicAlias;

    // The ring: slot k (1 to 10) plays on channel FirstChannel + k - 1; NextSoundSlot is the
    // slot used last (0 before the first sound).
    int NextSoundSlot = 0;
    int FirstChannel = -1;
    std::array<std::shared_ptr<audio::Sound>, kSoundRingSize> SoundBuffers;
    // The file each slot was last asked to play ("" when none).
    std::array<std::string, kSoundRingSize> SlotFiles;

    // The data file's sounds read when the sounds were loaded, by file name; kept until
    // ReleaseDirectSound.
    std::unordered_map<std::string, std::shared_ptr<audio::Sound>> LoadedSounds;
    // The files the entities' events have started in the current turn.
    std::vector<std::string> TurnFiles;
};

// What the sounds held take together: the data file's and those the ring's slots hold.
uint64_t HeldSoundBytes(const SoundState& s);

// Reserves the ring's ten channels (opening the mixer when a device is there) and sets their
// volume to kRingVolume.
void InitDirectSound(SoundState& s);
// Stops and frees the ring's sounds and every sound read.
void ReleaseDirectSound(SoundState& s);

// Reads "Sound.txt": each "[SOUNDDEF]" is followed by "Name: " and "FileName: " lines; the file
// name gets dataFolder in front. More than 100 sounds: a message naming the file (through
// messages), the rest unread. With the mixer open, the entries' files are read here, in order,
// while they fit in kDataFileSoundBytes.
void LoadSoundDefs(SoundState& s, const std::string& dataFolder, messages::MessageService& messages);
// Reads "Music.txt" the same way ("[MUSICDEF]", file names as written).
void LoadMusicDefs(SoundState& s, messages::MessageService& messages);
void LoadMusic(SoundState& s, messages::MessageService& messages);

// The entry (1 to 100) whose Name equals name exactly; nullopt when none does. Entries above
// SoundCount have empty names and match only an empty name.
std::optional<int> FindSoundByName(const SoundState& s, std::string_view name);

// Plays entry index (1 to 100) once on the next slot of the ring, cutting off what played
// there. Nothing happens while soundOn is false or for an index outside 1 to 100; a file that
// is missing, unreadable or would take the held sounds beyond kHeldSoundBytes plays nothing.
// Pan is not applied (every caller passes 0).
void PlaySound(SoundState& s, bool soundOn, int index, int pan = 0);
void StopAllSounds(SoundState& s);

// An entity event's sound: plays entry index as PlaySound does, unless an event has already
// started the same file in this turn (two tanks firing together sound as one shot, not as one
// twice as loud).
void PlayEventSound(SoundState& s, bool soundOn, int index);
// A new turn: every event sound may play once more.
void StartSoundTurn(SoundState& s);

// Music: accepted and ignored.
void PlayMusicSound(SoundState& s, int index);
void StopMusic(SoundState& s);

}  // namespace shell
