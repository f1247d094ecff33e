/*
 * Stands in for the speech window's host. It records every advice message and dialog request,
 * counts saved-file notices and unloads, and answers open and save dialogs from a queue the case
 * fills beforehand; an empty queue acts as Cancel.
 */
#pragma once
// A scripted host for the speech window's model.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "trainer/voiceset/voice_set_host.h"

namespace trainer::testing {

class FakeHost : public VoiceSetHost {
public:
    std::vector<std::string> advice;
    std::vector<FileDialogRequest> dialogs;
    std::deque<std::optional<std::string>> answers;  // next dialog answers; nullopt = Cancel
    int fileSaved = 0;
    int unloaded = 0;

    void ShowAdvice(const std::string& message) override { advice.push_back(message); }
    std::optional<std::string> AskOpenFile(const FileDialogRequest& r) override { return Answer(r); }
    std::optional<std::string> AskSaveFile(const FileDialogRequest& r) override { return Answer(r); }
    void ShowFileSaved() override { ++fileSaved; }
    void Changed(VoiceSetAspect) override {}
    void Unloaded() override { ++unloaded; }

private:
    // Open and save dialogs share one queue, so answers are used strictly in call order, whatever
    // kind of dialog asked. Each request is recorded even when it is cancelled.
    std::optional<std::string> Answer(const FileDialogRequest& r) {
        dialogs.push_back(r);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace trainer::testing
