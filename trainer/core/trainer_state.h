#pragma once
// The trainer's process-wide state: the learner's choice handed to the battle, the paths of the
// program's files, the voices, the reading position and the animated characters. The process's
// one instance, State(), lives as long as the process: the trainer looks it up once and hands it
// to every part that reads or changes it. Tests hand the parts this one (reset with ResetState())
// or their own.
#include <cstdint>
#include <string>
#include <vector>

#include "trainer/core/word_entry.h"

namespace trainer {

struct AgentCharacterEntry {
    std::string Name;     // display name; key of its male/female value in section "sex"
    std::string AcsPath;  // full path of the character file
    int16_t IsMale = 0;   // -1: speaks with the male voice
};

struct TrainerState {
    // The unit chosen for reading, dictation and the battle.
    int32_t BookNumber = 0;
    int32_t BookWordCount = 0;
    int32_t UnitFirstWord = 0;
    int32_t UnitLastWord = 0;
    int16_t GameLevel = 0;
    int16_t RankLevel = 0;
    std::string UserName;

    // Paths (program folder based, "/" separated).
    std::string SaveLogPath;
    std::string MarkFolder;
    std::string MaleWavFolder;
    std::string FemaleWavFolder;
    std::string ChineseWavFolder;
    std::string ShotWavPath;
    std::string BlastWavPath;
    std::string AcsPath;  // folder of the character files, ending in "/"
    std::string HelpFilePath;

    // Voices: positions in the speech window's voice list.
    int32_t MaleVoiceIndex = 0;
    int32_t FemaleVoiceIndex = 0;
    int32_t ChineseVoiceIndex = -1;

    int32_t SavedAgentIndex = 0;
    int32_t WordsPerUnit = 0;
    int32_t UnitIndex = 0;

    // The unit's words and the reading position shared by reading aloud and dictation.
    WordList ReadingWords;
    int32_t CurrentWordIndex = 0;

    // Animated characters.
    std::vector<AgentCharacterEntry> AgentCharacters;
    int16_t AgentIndex = 0;
};

TrainerState& State();
void ResetState();

}  // namespace trainer
