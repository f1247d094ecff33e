#pragma once
// The progress of a load's wave files for tests: records what a load tells it into a log that
// outlives it (a load makes its own progress), stops the making when asked, and can run a test's
// step between two files, as the running trainer lets the application's events run.
#include <functional>
#include <string>
#include <vector>

#include "trainer/words/wave_progress.h"

namespace trainer::testing {

class RecordingProgress : public WaveProgress {
public:
    struct Log {
        std::vector<int> starts;
        std::vector<std::string> words;  // each file announced, by its word
        int finishes = 0;
        int stopAfter = -1;            // files to let through before stopping; -1 never
        std::function<void()> onNext;  // runs before each file is announced
    };
    explicit RecordingProgress(Log& log) : log_(log) {}
    void Start(int total) override { log_.starts.push_back(total); }
    bool Next(int done, const std::string& word) override {
        if (log_.onNext)
            log_.onNext();
        if (log_.stopAfter >= 0 && done >= log_.stopAfter)
            return false;
        log_.words.push_back(word);
        return true;
    }
    void Finish() override { ++log_.finishes; }

private:
    Log& log_;
};

}  // namespace trainer::testing
