#pragma once
// What the battle takes from the trainer when it starts: the learner's unit, stage and post, the
// laser's wave files, the folder of the words' waves, and the few trainer services the battle
// calls. The trainer fills one and hands it over with the start of the battle; nothing under
// game/ reads the trainer otherwise.
#include <cstdint>
#include <functional>
#include <string>

#include "game/world/director/director_shell.h"

namespace shell {

struct BattleHandover {
    // The learner's unit, stage and post. The battle keeps stage and post up to date as it
    // moves them on, and passes each change back through setStage and saveRank.
    world::BattleChoice choice;
    // The laser's shot and blast.
    std::string shotWavPath;
    std::string blastWavPath;
    // Where the words' English waves are made and played from, ending in "/".
    std::string englishWavFolder;
    // Where the trainer keeps its own English waves of the words (the voice its character speaks
    // with), ending in "/"; the battle takes a sound one from there instead of speaking the word
    // again. Empty: every wave is spoken.
    std::string trainerWavFolder;

    // Makes the wave file of a word with the trainer's speech voice; unset, no file is made.
    std::function<void(const std::string& word, const std::string& file)> speakToWave;
    // Gives the trainer the stage the battle has moved on to.
    std::function<void(int16_t level)> setStage;
    // Records and saves the learner's new post.
    std::function<void(int16_t post)> saveRank;
};

}  // namespace shell
