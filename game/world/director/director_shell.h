#pragma once
// What the battle director asks of the program around it: the cards, the system beep, the end of
// the program, the clock, the random seed, the sound switch, the word timer, the speech voice that
// makes word wave files, the learner's choice of unit and stage and the learner's post, and the
// screen and input resets of a rebuilt battle. NullDirectorShell does nothing, so a director works
// on its own in tests.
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
    virtual void ShowStatusScreen(std::string_view code) = 0;
    // A message card; returns on a mouse button.
    virtual void ShowMessageScreen(const std::string& title, const std::string& text) = 0;
    // The version text of the card titles.
    virtual std::string GameVersion() const = 0;
    virtual void Beep() = 0;
    // Ends the battle and with it the process, saving no settings. Returns only under test.
    virtual void EndProgram() = 0;

    // Seconds since midnight.
    virtual double SystemTimer() const = 0;
    // Re-seeds the battle's random sequence (the one the world draws from).
    virtual void SeedRandom(double seed) = 0;
    // The battle's sound switch.
    virtual void SetSoundOn(bool on) = 0;

    // The program folder, ending in "/".
    virtual std::string ProgramFolder() const = 0;
    // Speaks the word into the wave file with the speech voice; returns when the file is written.
    virtual void SpeakToWave(const std::string& word, const std::string& file) = 0;
    // The folder (ending in "/") where the trainer keeps its own English waves of the same words,
    // named as the battle names them; "" when there is none.
    virtual std::string TrainerWavFolder() const = 0;
    // Before each word still to be spoken: `done` of `total` are spoken. False stops the speaking
    // (the learner pressed Esc); no further word is spoken.
    virtual bool ShowWaveProgress(int done, int total) = 0;
    // The learner's choice as it stands now.
    virtual BattleChoice Choice() const = 0;
    // The stage after a won one.
    virtual void SetGameLevel(int16_t level) = 0;
    // Keeps the learner's new post and writes it to the trainer's settings file.
    virtual void SaveRankLevel(int16_t post) = 0;
    // Enables the word timer and fires it once at once.
    virtual void StartWordTimer() = 0;

    // A battle rebuilt in place: the screen layout again, the keys cleared and the input box
    // focused, the music reloaded.
    virtual void ComputeScreenLayout() = 0;
    virtual void ResetInput() = 0;
    virtual void LoadMusic() = 0;
};

// A director on its own: no cards, no sound, no clock (always midnight), no folder, no speech, the
// empty choice, nothing kept or reset.
class NullDirectorShell : public DirectorShell {
public:
    void ShowStatusScreen(std::string_view) override {}
    void ShowMessageScreen(const std::string&, const std::string&) override {}
    std::string GameVersion() const override { return {}; }
    void Beep() override {}
    void EndProgram() override {}
    double SystemTimer() const override { return 0; }
    void SeedRandom(double) override {}
    void SetSoundOn(bool) override {}
    std::string ProgramFolder() const override { return {}; }
    void SpeakToWave(const std::string&, const std::string&) override {}
    std::string TrainerWavFolder() const override { return {}; }
    bool ShowWaveProgress(int, int) override { return true; }
    BattleChoice Choice() const override { return {}; }
    void SetGameLevel(int16_t) override {}
    void SaveRankLevel(int16_t) override {}
    void StartWordTimer() override {}
    void ComputeScreenLayout() override {}
    void ResetInput() override {}
    void LoadMusic() override {}
};

}  // namespace world
