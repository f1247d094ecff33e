#pragma once
// save.log, the learner's settings file in the program folder: where it is, and how the trainer
// reads and writes it. Every reader and writer of the file goes through here.
#include <cstdint>
#include <string>

#include "trainer/core/rwini.h"
#include "trainer/core/trainer_state.h"

namespace trainer {

// The save.log of a folder given with its closing "/".
std::string SaveLogIn(const std::string& folder);

// The save.log in use: the state's SaveLogPath once start-up has set it, otherwise the program
// folder's.
std::string SaveLogFile(const TrainerState& state);

// Whether SaveLogFile(state) is there as a regular file.
bool SaveLogExists(const TrainerState& state);

// An rwini on SaveLogFile(state). While a SaveLogReading lives, every one of them works on one parsed
// copy of the file, read once (and read again only if the file changes on disk); otherwise each
// reads the file afresh.
rwini SaveLogIni(const TrainerState& state);

// The whole number of key in section (blank: "set") of save.log: 0 when there is no save.log,
// -1 when the key is absent.
int32_t ReadSaveLogInt(const TrainerState& state, const std::string& key, const std::string& section = "");

// Start-up reads save.log once: from the settings to the character's voice, everything read
// while this object lives shares the copy the first reading made.
class SaveLogReading {
public:
    SaveLogReading();
    ~SaveLogReading();
    SaveLogReading(const SaveLogReading&) = delete;
    SaveLogReading& operator=(const SaveLogReading&) = delete;
};

}  // namespace trainer
