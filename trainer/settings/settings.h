#pragma once
// The learner's settings between runs, kept in save.log in the program folder: section "set"
// holds the chosen book, unit size and unit rows, the name, the character in use and the rank;
// section "sex" holds each character's voice (read and written by the character code). The file
// is found and read through save_log.h; only SaveSettings reports a failure, to the caller,
// which tells the learner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trainer/settings/save_log.h"

namespace trainer {

class BookSelection;

// The eleven post titles, 上士 (0) to 司令 (10).
const std::vector<std::string>& RankTitles();

// The title of the state's rank level: positions 1 to 10 of RankTitles(), otherwise empty text.
std::string ConvZw(const TrainerState& state);

// Writes "Book", "unit", "team" (the selected rows), "username" and "jl" (AgentIndex) to section
// "set" of save.log; a list with no row selected keeps its stored value. False when the file could
// not be written (a read-only program folder, or a save.log too large to read).
bool SaveSettings(const TrainerState& state, const BookSelection& lists);

// What the learner is told when SaveSettings could not write the file at path.
std::string SettingsNotWritten(const std::string& path);

// What LoadSettings puts into the main window's two text boxes.
struct SettingsTexts {
    std::string Zw;        // TxtZw: the rank title
    std::string UserName;  // TxtUserName: the learner's name
};

// Restores the settings from save.log: the book, unit size and unit rows (each only when it lies
// from 1 to below the list's row count, selecting it as a click would), the rank (only 1 to 10),
// SavedAgentIndex ("jl", -1 when absent) and UserName ("无名" when blank). Without save.log it
// does nothing and returns nullopt: the text boxes keep their text.
std::optional<SettingsTexts> LoadSettings(TrainerState& state, BookSelection& lists);

// The character saved in save.log ("jl", -1 when absent) into SavedAgentIndex, and the saved
// post ("zw", when 1 to 10) into RankLevel, as LoadSettings reads them; without save.log both stay
// as they are.
void LoadSavedAgentAndRank(TrainerState& state);

// Writes "zw" = RankLevel to section "set" of the battle's program folder's save.log.
void SaveRankLevel(const TrainerState& state);

}  // namespace trainer
