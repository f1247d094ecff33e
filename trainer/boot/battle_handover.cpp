#include "trainer/boot/battle_handover.h"

#include "game/shell/launch/launch.h"
#include "trainer/core/voice_face.h"
#include "trainer/settings/settings.h"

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
    shell::BattleHandover h;
    h.choice = choice;
    h.shotWavPath = launch::AppPath() + "wavfire/MTW_004.wav";
    h.blastWavPath = launch::AppPath() + "wavfire/bao.wav";
    h.englishWavFolder = launch::AppPath() + "english/";
    h.saveRank = [&s](int16_t post) {
        s.RankLevel = post;
        SaveRankLevel(s);
    };
    h.speakToWave = [&voices](const std::string& word, const std::string& file) {
        if (VoiceFace* voice = voices.CurrentVoices())
            voice->FileSaveToWave(word, file);
    };
    return h;
}

}  // namespace trainer
