#pragma once
// The main window's companions for tests: the start-up calls, the settings writes, the end of the
// application and the windows the main window shows are recorded; the rest do nothing. Closing
// the window runs closeWindow when a test has a view, else the controller closes itself.
#include <functional>
#include <string>
#include <vector>

#include "trainer/boot/boot_hooks.h"
#include "trainer/core/trainer_state.h"
#include "trainer/settings/settings.h"

namespace trainer::testing {

class RecordingBootHooks : public BootHooks {
public:
    // The settings are written from state, as the trainer writes them.
    explicit RecordingBootHooks(TrainerState& state) : state_(state) {}

    void LoadVoiceSet() override { calls.push_back("LoadVoiceSet"); }
    int FindVoiceIndex(const std::string& name, int fallback) override {
        calls.push_back("FindVoiceIndex " + name);
        return fallback;
    }
    void InitMenu(bool run) override {
        calls.push_back(std::string("InitMenu ") + (run ? "true" : "false") + " with " +
                        std::to_string(state_.ReadingWords.size()) + " words");
    }
    void MoveCharacterBesideWindow() override { calls.push_back("MoveCharacterBesideWindow"); }
    void HoldReading() override { calls.push_back("HoldReading"); }
    void ReadFromFirstWord() override { calls.push_back("ReadFromFirstWord"); }
    void ShowVoiceSet() override {}
    void ShowReadmeModeless() override {}
    void ShowReadmeModal() override { calls.push_back("ShowReadmeModal"); }
    void ShowMainWindow() override { calls.push_back("ShowMainWindow"); }
    void ShowFilter() override {}
    void ShowDictation() override {}
    void ShowCharacterSettings() override {}
    void ShowAbout() override {}
    void CloseMenu() override {}
    void Unloaded() override {}
    bool CloseWindow() override {
        if (!closeWindow)
            return false;
        closeWindow();
        return true;
    }
    void EndApplication() override { calls.push_back("EndApplication"); }
    // The settings file is written as the trainer writes it.
    bool SaveSettings(const BookSelection& lists) override {
        ++saves;
        const bool written = trainer::SaveSettings(state_, lists);
        calls.push_back("SaveSettings");
        return written;
    }

    std::vector<std::string> calls;
    int saves = 0;
    std::function<void()> closeWindow;

private:
    TrainerState& state_;
};

}  // namespace trainer::testing
