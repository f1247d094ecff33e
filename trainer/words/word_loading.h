#pragma once
// Loading the chosen unit of a word book into the trainer's word list, with the learner's marks
// and the spoken wave files of every word.
#include <cstdint>
#include <string>

#include "platform/messages/messages.h"
#include "trainer/core/trainer_state.h"
#include "trainer/words/wave_progress.h"

namespace trainer {

class VoiceFace;

// The learner's choice as the main window's lists show it.
struct UnitChoice {
    int32_t BookNumber = 0;    // the book's number in book.txt; names word/book<N>.txt
    int32_t WordsPerUnit = 0;  // the chosen unit size
    int32_t UnitIndex = 0;     // 0-based position of the unit
};

// Reads the unit's words of book N into the state's ReadingWords, marks them from Mark/<N>.bak and makes
// their missing wave files. A wave folder that cannot be made ends the load with the old list kept. A missing
// word book, one larger than cipher::kMostWordBookBytes, a book shorter than its count or a line that does
// not decipher stops the reading there: the words read so far stay and the learner is told once, through
// messages; so does a line of the unit longer than cipher::kMostWordLineBytes, which is passed over
// unread. A marks file larger than kMostMarksBytes is not read: the words stay unmarked and the learner is
// told. Returns false when the load stopped early. The files are rendered with the speech window's voices
// (none: no file is made); the progress, when given, shows their making.
bool LoadUnitWords(TrainerState& state, messages::MessageService& messages, const UnitChoice& choice,
                   VoiceFace* voices, const WaveProgressMaker& progress = {});

// The confirm button's work: load the unit, then point every word at its wave files.
void CmdOk_Click(TrainerState& state, messages::MessageService& messages, const UnitChoice& choice,
                 VoiceFace* voices, const WaveProgressMaker& progress = {});

// The folders of the words' waves under the program folder's english/: the male and the female
// English voice's and the Chinese voice's.
void SetWordWavFolders(TrainerState& state);

// The path of book N's word book, and of its marks file in the state's marks folder.
std::string WordBookPath(int32_t bookNumber);
std::string MarksFilePath(const TrainerState& state, int32_t bookNumber);

// What the learner is told when the marks file at path is too large to read.
std::string MarksNotRead(const std::string& path);

}  // namespace trainer
