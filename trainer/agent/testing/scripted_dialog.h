#pragma once
// A file dialog for tests: gives the queued answers in turn (cancelled once they run out) and
// records where each opening started and with which filter.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "trainer/agent/agent_controller.h"

namespace trainer::testing {

class ScriptedDialog : public FileDialog {
public:
    std::optional<std::string> Open(const std::string& startFolder, const std::string& filter) override {
        starts.push_back(startFolder);
        filters.push_back(filter);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> starts, filters;
};

}  // namespace trainer::testing
