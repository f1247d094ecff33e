#pragma once
// The trainer's hand-over to the battle: the learner's unit, stage and post, the laser's and the
// words' wave files, and the trainer services the battle calls (the speech window's voice, the
// stage and the saved post), each reaching the trainer's state when called.
#include "game/shell/launch/battle_handover.h"
#include "trainer/core/trainer_state.h"
#include "trainer/core/voice_source.h"

namespace trainer {

// The learner's unit, stage and post as the battle reads them.
world::BattleChoice BattleChoiceOf(const TrainerState& trainer);

// The folder of the English waves the trainer plays for the current character (male or female);
// empty before a unit has been loaded.
std::string TrainerEnglishWavFolder(const TrainerState& trainer);

// The hand-over from the trainer's state, which the battle's stage and post then reach (it must
// outlive the battle); englishWavFolder is the program folder's "english/"
// as the battle sees that folder. The battle's words are spoken by the voices the source has
// when the battle asks; the source must outlive the battle.
shell::BattleHandover TrainerBattleHandover(TrainerState& state, const VoiceSource& voices);

// The hand-over of a battle started straight from the command line, without the trainer's
// windows: choice is the unit and stage chosen there (its post is not read: the learner's post
// is the one saved in save.log). The state is brought up from the program
// folder as the trainer's start-up brings it up, as far as the battle needs it: the laser's
// waves, and the character saved in save.log with its male or female voice, whose folder of
// English waves the battle takes words' waves from instead of speaking them again. Otherwise as
// TrainerBattleHandover: the state and the source must outlive the battle.
shell::BattleHandover DirectBattleHandover(TrainerState& state, const world::BattleChoice& choice,
                                           const VoiceSource& voices);

}  // namespace trainer
