#pragma once
// The cache of spoken word files: one folder per voice under the program's "english" folder, one
// wave file per word, rendered by the speech window whenever a file is missing or too short.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/folder_listing.h"
#include "platform/messages/messages.h"
#include "trainer/core/trainer_state.h"
#include "trainer/words/wave_progress.h"

namespace trainer {

class VoiceFace;

// A cached file of this size or less is rendered again.
inline constexpr int32_t kShortestGoodWave = 2049;

// True when the folder exists (made, one level, when missing). On failure: a beep and the plain
// box "建立" & folder & "不成功!", then false.
bool EnsureFolder(const std::string& folder, messages::MessageService& messages);

// True when the folder exists and new files can be made in it by the one running the program.
bool TakesNewFiles(const std::string& folder);

// The file name a word's wave files take (the battle names them alike): the trimmed word with
// path separators and control characters replaced, and ".wav" added. Empty when the word cannot
// name a file ("", "." or "..").
std::string WaveFileName(std::string_view word);

// What a voice speaks for a word: "." becomes " ", "(" and ")" are dropped.
std::string SpokenWord(std::string_view word);

// The most characters spoken into one word's file: a word is a few letters and a meaning a line
// or two, a minute's speech at most; anything longer is cut there (the 7,000 characters of an
// edited meaning would take half an hour and 90 MB).
inline constexpr size_t kMostSpokenChars = 200;

// The text as it is spoken into a word's file: its first kMostSpokenChars characters.
std::string SpokenText(std::string_view text);

// True when the word names a wave file the system can make: not blank, "." or "..", and its file
// name no longer than a file name may be (NAME_MAX bytes).
bool HasWaveFileName(std::string_view word);

// The words of the state's unit that can have no wave file.
std::vector<std::string> WordsWithoutWave(const TrainerState& state);

// The message for words that can have no wave file, naming them (the first few, and how many).
std::string WordsWithoutSound(const std::vector<std::string>& words);

// Renders the missing or too short files of every word of the state's unit into one folder with the voice
// of the speech window's list (none: nothing is made) at voiceIndex (-1 becomes 0 and stays so in the
// caller's variable). speakMeaning renders the meaning instead of the word. A voice outside the voice list
// makes nothing. False, making nothing, when files are to be made but the folder cannot take new files. With
// a run, each file is counted and announced to its progress first, and a stopped run makes no further file.
// A word without a wave file name (HasWaveFileName) gets no file, and what is spoken for a word is
// SpokenText of it.
// The files are looked up in `listing`, one reading of the folder, kept up to date as files are
// made (the folder is read here when none is given). A file that was there and is gone after its
// rendering is told to the learner.
bool MakeWordWavs(const TrainerState& state, messages::MessageService& messages, VoiceFace* voices,
                  int32_t& voiceIndex, const std::string& folder, bool speakMeaning, WaveRun* run = nullptr,
                  files::FolderListing* listing = nullptr);

// How many of the state's unit's files in the folder (or in one reading of it) are missing or too
// short.
int CountWordWavsToMake(const TrainerState& state, const std::string& folder);
int CountWordWavsToMake(const TrainerState& state, const files::FolderListing& listing);

// The message for wave folders that could not take new files, naming them.
std::string WavesNotMade(const std::vector<std::string>& folders);

// Sets EnglishWav (male or female folder by the current character) and, when still empty,
// ChineseWav of every word of the state's unit.
void SetWordWavPaths(TrainerState& state);

// Size in bytes of the file at exactly this path; 0 when there is none.
int32_t GetFileSizeBytes(const std::string& path);

// Upper-cased, then trimmed of blanks.
std::string NormalizeName(std::string_view text);

// True when an item equals the text after upper-casing both (no trimming).
bool IsInList(std::string_view text, const std::vector<std::string>& list);

}  // namespace trainer
