#pragma once
// What the character settings window needs of the character code: loading a character by its
// row and saving a character's voice sex. The main window installs the real ones; without them
// loading only makes the row current, and saving writes section "sex" of save.log directly.
#include <functional>

namespace setjl {

struct SetJlHooks {
    // Makes AgentCharacters[index] the current character (readSex false: keep its IsMale) and
    // points the words' English wave paths at its voice folder.
    std::function<void(int index, bool readSex)> LoadAgentCharacter;
    // Writes AgentCharacters[index].IsMale as "1" or "0" under its name in section "sex".
    std::function<void(int index)> SaveAgentSex;
};

SetJlHooks& Hooks();

// The default saving: rwini on save.log (SaveLogPath, or the program folder's save.log).
void WriteAgentSex(int index);

}  // namespace setjl
