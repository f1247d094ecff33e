#pragma once
// A program folder holding the shipped book list and word books, scripted message boxes, a
// recording character and a controller whose companions record what the main window asks of
// them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/launch/launch.h"
#include "platform/character/testing/fake_host.h"
#include "platform/messages/testing/fake_messages.h"
#include "platform/testing/test_paths.h"
#include "trainer/boot/boot_controller.h"
#include "trainer/boot/testing/recording_boot_hooks.h"
#include "trainer/core/testing/fixed_character.h"
#include "trainer/core/testing/fixed_voices.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"

namespace trainer::testing {

inline std::string ShippedFile(const std::string& name) {
    return platform_testing::ReadBytes(testpaths::DataDir() + "/" + name);
}

class BootFixture : public ::testing::Test {
protected:
    BootFixture() : folder(TempFolder::AsProgramFolder::Yes) {
        ResetState();
        launch::SetDisplayResolution(800, 600, 16);
        launch::RegisterBattleProgram(nullptr);
        for (const char* name : {"book.txt", "word/book1.txt", "word/book2.txt", "word/book3.txt"})
            folder.Write(name, ShippedFile(name));
    }
    ~BootFixture() override {
        launch::RegisterBattleProgram(nullptr);
        ResetState();
    }

    // A character on the desktop that records what it is asked to do.
    void GiveCharacter() {
        character = std::make_unique<agent::FakeCharacter>("XM", characterLog, std::vector<std::string>{});
        current.character = character.get();
    }
    // The battle program as a recorder.
    void RegisterBattle() {
        launch::RegisterBattleProgram([this](shell::BattleHandover h) {
            calls.push_back("Battle");
            handover = std::move(h);
        });
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    TempFolder folder;
    // What the recorded battle was handed.
    shell::BattleHandover handover;
    messages::testing::ScopedFakeMessages messages;
    FixedCharacter current;
    FixedVoices voices;
    RecordingBootHooks hooks;
    BootController boot{current, voices, hooks};
    int& saves = hooks.saves;
    std::vector<std::string>& calls = hooks.calls;
    std::vector<std::string> characterLog;
    std::unique_ptr<agent::FakeCharacter> character;
};

}  // namespace trainer::testing
