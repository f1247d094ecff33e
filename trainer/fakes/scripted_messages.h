#pragma once
// A message service that records every box and answers questions from a script.
#include <deque>
#include <string>
#include <vector>

#include "trainer/core/messages.h"

namespace fakes {

class ScriptedMessages : public trainer::MessageService {
public:
    struct Shown {
        std::string Kind;  // "AskYesNo", "ShowInfo", "ShowPlain"
        std::string Text;
    };
    bool AskYesNo(const std::string& prompt) override {
        Log->push_back({"AskYesNo", prompt});
        if (Answers.empty())
            return false;
        bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void ShowInfo(const std::string& prompt) override { Log->push_back({"ShowInfo", prompt}); }
    void ShowPlain(const std::string& prompt) override { Log->push_back({"ShowPlain", prompt}); }

    explicit ScriptedMessages(std::vector<Shown>* log) : Log(log) {}
    std::vector<Shown>* Log;
    std::deque<bool> Answers;
};

}  // namespace fakes
