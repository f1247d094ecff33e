#pragma once
#include <deque>
#include <string>
#include <vector>

#include "trainer/core/messages.h"

// Records every box and beep; questions take their answers from a script (No when it runs out).
class RecordingMessages : public trainer::MessageService {
public:
    bool AskYesNo(const std::string& prompt) override {
        shown.push_back(prompt);
        if (answers.empty())
            return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowInfo(const std::string& prompt) override { shown.push_back(prompt); }
    void ShowPlain(const std::string& prompt) override { shown.push_back(prompt); }
    void Beep() override { ++beeps; }

    std::vector<std::string> shown;
    std::deque<bool> answers;
    int beeps = 0;
};
