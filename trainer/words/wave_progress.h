#pragma once
// What the learner sees while a unit's wave files are made: how many there are to make, and each
// file before it is made. Making them can take long (three renderings per word), so the learner
// may stop it; the files made so far stay and the rest are made on the next load.
#include <functional>
#include <memory>
#include <string>

namespace trainer {

class WaveProgress {
public:
    virtual ~WaveProgress() = default;
    // total files are about to be made.
    virtual void Start(int total) = 0;
    // Before the file of word is made, done files having been made. False stops the making:
    // no further file is made.
    virtual bool Next(int done, const std::string& word) = 0;
    // The making is over (every file made, or stopped).
    virtual void Finish() = 0;
};

// Makes the progress of one load. Empty (tests, no windows): files are made without one.
using WaveProgressMaker = std::function<std::unique_ptr<WaveProgress>()>;

// One making of files over the three folders of a load.
struct WaveRun {
    WaveProgress* progress = nullptr;
    int done = 0;          // files made so far
    bool stopped = false;  // the learner stopped it: no further file is made
};

}  // namespace trainer
