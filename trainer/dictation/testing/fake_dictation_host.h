#pragma once
// A dictation host for tests: counts what the dictation asks of the main window and plays the
// animations it asks for on a given character.
#include <string>
#include <vector>

#include "platform/character/character.h"
#include "trainer/dictation/dictation_host.h"

namespace dictation::testing {

class FakeDictationHost : public DictationHost {
public:
    void StopReadingTimer() override { ++readingStopped; }
    void ShowMainWindow() override { ++mainShown; }
    void PlayAgentAnimation(std::string& name) override {
        animations.push_back(name);
        if (character)
            character->Play(name);
    }

    int readingStopped = 0;
    int mainShown = 0;
    std::vector<std::string> animations;
    agent::Character* character = nullptr;  // plays the animations when set
};

}  // namespace dictation::testing
