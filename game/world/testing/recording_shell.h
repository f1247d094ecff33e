#pragma once
// A director shell for tests that records what the director asks of it and answers from fields
// the test sets.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/world/director/director_shell.h"
#include "platform/basic/vb.h"

namespace world::testing {

class RecordingShell : public NullDirectorShell {
public:
    std::vector<std::string> cards;  // status codes, and "MSG:" + title + "|" + text for messages
    int beeps = 0;
    int ends = 0;
    int rankSaves = 0;
    int timerStarts = 0;
    std::vector<std::pair<std::string, std::string>> spoken;
    // The words spoken and the progress shown, in order.
    std::vector<std::string> steps;
    std::string trainerFolder;
    int escapeAt = -1;  // the progress of that many words done answers Esc
    std::vector<double> seeds;
    std::vector<bool> soundSwitches;
    double now = 1000;
    std::string folder;
    std::string version = " v1";
    vb::Random* rng = nullptr;
    BattleChoice choice;

    void ShowStatusScreen(std::string_view code) override { cards.emplace_back(code); }
    void ShowMessageScreen(const std::string& title, const std::string& text) override {
        cards.push_back("MSG:" + title + "|" + text);
    }
    std::string GameVersion() const override { return version; }
    void Beep() override { ++beeps; }
    void EndProgram() override { ++ends; }
    double SystemTimer() const override { return now; }
    void SeedRandom(double seed) override {
        seeds.push_back(seed);
        if (rng)
            rng->Seed(static_cast<uint32_t>(seed * 1000) + 7);
    }
    void SetSoundOn(bool on) override { soundSwitches.push_back(on); }
    std::string ProgramFolder() const override { return folder; }
    void SpeakToWave(const std::string& word, const std::string& file) override {
        spoken.emplace_back(word, file);
        steps.push_back("speak " + word);
    }
    std::string TrainerWavFolder() const override { return trainerFolder; }
    bool ShowWaveProgress(int done, int total) override {
        steps.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
        return done != escapeAt;
    }
    BattleChoice Choice() const override { return choice; }
    void SetGameLevel(int16_t level) override { choice.GameLevel = level; }
    void SaveRankLevel(int16_t post) override {
        choice.RankLevel = post;
        ++rankSaves;
    }
    void StartWordTimer() override { ++timerStarts; }
};

}  // namespace world::testing
