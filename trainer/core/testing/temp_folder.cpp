/*
 * Points WORDTANK_HOME at the scratch folder while an instance made with AsProgramFolder::Yes
 * lives, and puts the earlier setting back when it goes.
 */
#include "trainer/core/testing/temp_folder.h"

#include <cstdlib>

namespace trainer::testing {

TempFolder::TempFolder(AsProgramFolder asProgramFolder) {
    if (asProgramFolder == AsProgramFolder::Yes) {
        if (const char* home = std::getenv("WORDTANK_HOME"))
            savedHome_ = home;
        setenv("WORDTANK_HOME", Path().c_str(), 1);
        setHome_ = true;
    }
}

TempFolder::~TempFolder() {
    if (!setHome_)
        return;
    // A variable that was unset before is unset again, rather than left holding some value.
    if (savedHome_) {
        setenv("WORDTANK_HOME", savedHome_->c_str(), 1);
    } else {
        unsetenv("WORDTANK_HOME");
    }
}

}  // namespace trainer::testing
