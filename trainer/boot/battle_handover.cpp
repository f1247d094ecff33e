#include "trainer/boot/battle_handover.h"

#include "game/shell/launch/launch.h"
#include "platform/files/program_folder.h"
#include "trainer/agent/agent_controller.h"
#include "trainer/boot/boot_controller.h"
#include "trainer/core/voice_face.h"
#include "trainer/settings/save_log.h"
#include "trainer/settings/settings.h"
#include "trainer/words/word_loading.h"

namespace trainer {

world::BattleChoice BattleChoiceOf(const TrainerState& trainer) {
    world::BattleChoice choice;
    choice.BookNumber = trainer.BookNumber;
    choice.BookWordCount = trainer.BookWordCount;
    choice.UnitFirstWord = trainer.UnitFirstWord;
    choice.UnitLastWord = trainer.UnitLastWord;
    choice.GameLevel = trainer.GameLevel;
    choice.RankLevel = trainer.RankLevel;
    return choice;
}

std::string TrainerEnglishWavFolder(const TrainerState& trainer) {
    const bool male = trainer.AgentIndex >= 0 &&
                      static_cast<size_t>(trainer.AgentIndex) < trainer.AgentCharacters.size() &&
                      trainer.AgentCharacters[static_cast<size_t>(trainer.AgentIndex)].IsMale != 0;
    return male ? trainer.MaleWavFolder : trainer.FemaleWavFolder;
}

shell::BattleHandover TrainerBattleHandover(TrainerState& s, const VoiceSource& voices) {
    shell::BattleHandover h;
    h.choice = BattleChoiceOf(s);
    h.shotWavPath = s.ShotWavPath;
    h.blastWavPath = s.BlastWavPath;
    h.englishWavFolder = launch::BattleFolder() + "english/";
    h.trainerWavFolder = TrainerEnglishWavFolder(s);
    h.speakToWave = [&voices](const std::string& word, const std::string& file) {
        // The speech window as it is when the battle asks: none loaded, no file.
        if (VoiceFace* voice = voices.CurrentVoices())
            voice->FileSaveToWave(word, file);
    };
    h.setStage = [&s](int16_t level) { s.GameLevel = level; };
    h.saveRank = [&s](int16_t post) {
        s.RankLevel = post;
        SaveRankLevel(s);
    };
    return h;
}

shell::BattleHandover DirectBattleHandover(TrainerState& s, const world::BattleChoice& choice,
                                           const VoiceSource& voices) {
    // What the trainer's start-up would have set by the time of its enter button: the program
    // folder's paths, and the saved character with its voice, which names the folder of the
    // English waves the trainer has made for that character.
    {
        const SaveLogReading reading;
        SetProgramPaths(s, files::ProgramFolder());
        LoadSavedAgentAndRank(s);
        ListAgentCharacters(s);
        ReadAgentSexOf(s, s.AgentIndex);
    }
    SetWordWavFolders(s);
    s.BookNumber = choice.BookNumber;
    s.BookWordCount = choice.BookWordCount;
    s.UnitFirstWord = choice.UnitFirstWord;
    s.UnitLastWord = choice.UnitLastWord;
    s.GameLevel = choice.GameLevel;
    // The post is the learner's saved one (read with the character above): a victory must not
    // save a lower post over it.
    return TrainerBattleHandover(s, voices);
}

}  // namespace trainer
