/*
 * Keeps the process's single TrainerState, and ResetState overwrites it with the member defaults.
 */
#include "trainer/core/trainer_state.h"

namespace trainer {

TrainerState& State() {
    static TrainerState state;
    return state;
}

void ResetState() {
    State() = TrainerState{};
}

}  // namespace trainer
