/*
 * Hands out the one process-wide DictationHooks, created with empty hooks on first use.
 */
#include "trainer/dictation/dictation_hooks.h"

namespace dictation {

DictationHooks& Hooks() {
    static DictationHooks hooks;
    return hooks;
}

}  // namespace dictation
