#pragma once
// What the battle director asks of the program around it: the cards, the system beep, the end of
// the program, the clock, the random seed, the sound switch, the word timer, the speech voice that
// makes word wave files, the learner's choice of unit and stage and the learner's post, and the
// screen and input resets of a rebuilt battle. Every member does nothing by default, so a director
// works on its own in tests.
#include <cstdint>
#include <string>
#include <string_view>

namespace world {

// What the battle reads of the learner's choice.
struct BattleChoice {
    int32_t BookNumber = 0;     // names "word/book<N>.txt"
    int32_t BookWordCount = 0;  // the words in that book
    int32_t UnitFirstWord = 0;  // the unit: the book's words first to last, counted from 1
    int32_t UnitLastWord = 0;
    int16_t GameLevel = 0;  // the stage: 0 to 2
    int16_t RankLevel = 0;  // the learner's post
};

class DirectorShell {
public:
    virtual ~DirectorShell() = default;

    // A status card by code ("WIN", "LOST", "LOST2", "GATE1" ...); returns on a mouse button.
    virtual void ShowStatusScreen(std::string_view /*code*/) {}
    // A message card; returns on a mouse button.
    virtual void ShowMessageScreen(const std::string& /*title*/, const std::string& /*text*/) {}
    // The version text of the card titles.
    virtual std::string GameVersion() const { return {}; }
    virtual void Beep() {}
    // Ends the battle and with it the process, saving no settings. Returns only under test.
    virtual void EndProgram() {}

    // Seconds since midnight.
    virtual double SystemTimer() const { return 0; }
    // Re-seeds the process-wide random generator.
    virtual void SeedRandom(double /*seed*/) {}
    // The battle's sound switch.
    virtual void SetSoundOn(bool /*on*/) {}

    // The program folder, ending in "/".
    virtual std::string ProgramFolder() const { return {}; }
    // Speaks the word into the wave file with the speech voice; returns when the file is written.
    virtual void SpeakToWave(const std::string& /*word*/, const std::string& /*file*/) {}
    // The folder (ending in "/") where the trainer keeps its own English waves of the same words,
    // named as the battle names them; "" when there is none.
    virtual std::string TrainerWavFolder() const { return {}; }
    // Before each word still to be spoken: `done` of `total` are spoken. False stops the speaking
    // (the learner pressed Esc); no further word is spoken.
    virtual bool ShowWaveProgress(int /*done*/, int /*total*/) { return true; }
    // The learner's choice as it stands now.
    virtual BattleChoice Choice() const { return {}; }
    // The stage after a won one.
    virtual void SetGameLevel(int16_t /*level*/) {}
    // Keeps the learner's new post and writes it to the trainer's settings file.
    virtual void SaveRankLevel(int16_t /*post*/) {}
    // Enables the word timer and fires it once at once.
    virtual void StartWordTimer() {}

    // A battle rebuilt in place: the screen layout again, the keys cleared and the input box
    // focused, the music reloaded.
    virtual void ComputeScreenLayout() {}
    virtual void ResetInput() {}
    virtual void LoadMusic() {}
};

}  // namespace world
