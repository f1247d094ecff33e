#pragma once
// The marks files Mark/<book>.bak: section "mark", one key per word number in the book, "1" for
// a marked word and "0" for one that is not. Saving a unit rewrites only that unit's keys.
#include <functional>
#include <string>

#include "platform/messages/messages.h"
#include "trainer/core/trainer_state.h"

namespace filter {

inline constexpr const char* kCannotMakeFolder = "不能建立路径";
inline constexpr const char* kMarksNotSaved = " 标记不能保存";

// The marks file of the current book: MarkFolder, "/", BookNumber, ".bak".
std::string MarksFilePath(const trainer::TrainerState& state);

// `SaveSkip`: writes the marks of the unit (keys UnitFirstWord + i) in one write of the file.
// When the folder cannot be made: "不能建立路径 标记不能保存" and nothing is written. When the
// file cannot be read (MarksTooLarge when it is larger than trainer::kMostMarksBytes) or written
// (MarksNotWritten), the learner is told once and the file on disk stays as it was. The learner
// is told through messages.
void SaveSkip(const trainer::TrainerState& state, messages::MessageService& messages);

// The messages for a marks file that was too large to read, or that could not be written,
// naming it.
std::string MarksTooLarge(const std::string& path);
std::string MarksNotWritten(const std::string& path);

// Deletes files; returns false when the file is still there afterwards. Tests replace it.
using FileRemover = std::function<bool(const std::string& path)>;
bool RemoveFile(const std::string& path);

// Deletes the current book's marks file when it exists; one that stays is reported.
void DeleteCurrentMarks(const trainer::TrainerState& state, messages::MessageService& messages,
                        const FileRemover& remove = RemoveFile);

// Deletes every "*.bak" of the marks folder in one pass; a file that cannot be deleted is
// reported once and ends the pass. Returns the number of files deleted.
int DeleteAllMarks(const trainer::TrainerState& state, messages::MessageService& messages,
                   const FileRemover& remove = RemoveFile);

}  // namespace filter
