#pragma once
// What the character settings window needs of the character code: loading a character by its
// row and saving a character's voice sex. The trainer hands one to the window when it opens it.
#include "trainer/core/trainer_state.h"

namespace setjl {

class SetJlHost {
public:
    virtual ~SetJlHost() = default;
    // Makes AgentCharacters[index] the current character (readSex false: keep its IsMale) and
    // points the words' English wave paths at its voice folder.
    virtual void LoadAgentCharacter(int index, bool readSex) = 0;
    // Writes AgentCharacters[index].IsMale as "1" or "0" under its name in section "sex".
    virtual void SaveAgentSex(int index) = 0;
};

// Saving a character's voice sex without the character code: rwini on save.log (the state's
// SaveLogPath, or the program folder's save.log).
void WriteAgentSex(const trainer::TrainerState& state, int index);

}  // namespace setjl
