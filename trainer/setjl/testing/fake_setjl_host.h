#pragma once
// A character settings host for tests: records the loads, makes the loaded row current (and
// calls afterLoad, where a test points the words at the character's voice), and saves straight
// into save.log.
#include <functional>
#include <utility>
#include <vector>

#include "trainer/core/trainer_state.h"
#include "trainer/setjl/setjl_host.h"

namespace setjl::testing {

class FakeSetJlHost : public SetJlHost {
public:
    // Loads make the row current in state; saves write state's save.log.
    explicit FakeSetJlHost(trainer::TrainerState& state) : state_(state) {}

    void LoadAgentCharacter(int index, bool readSex) override {
        loads.push_back({index, readSex});
        state_.AgentIndex = static_cast<int16_t>(index);
        if (afterLoad)
            afterLoad(index);
    }
    void SaveAgentSex(int index) override { WriteAgentSex(state_, index); }

    std::vector<std::pair<int, bool>> loads;
    std::function<void(int index)> afterLoad;

private:
    trainer::TrainerState& state_;
};

}  // namespace setjl::testing
