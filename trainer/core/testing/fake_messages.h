#pragma once
// A scripted message service for tests: answers AskYesNo from a queue and records every box.
// ScopedFakeMessages installs one for the length of a test and puts the real one back after.
#include <deque>
#include <string>
#include <vector>

#include "trainer/core/messages.h"

namespace trainer::testing {

class FakeMessages : public MessageService {
public:
    enum class Kind { AskYesNo, ShowInfo, ShowPlain };
    struct Box {
        Kind kind;
        std::string prompt;
    };

    // Queues answers for the next AskYesNo calls; once the queue is empty, DefaultAnswer is given.
    void Answer(bool yes) { answers_.push_back(yes); }
    bool DefaultAnswer = false;

    bool AskYesNo(const std::string& prompt) override;
    void ShowInfo(const std::string& prompt) override;
    void ShowPlain(const std::string& prompt) override;

    // Every box shown, in order.
    const std::vector<Box>& Boxes() const { return boxes_; }
    // The prompts of the boxes of one kind, in order.
    std::vector<std::string> Prompts(Kind kind) const;
    void Clear() { boxes_.clear(); }

private:
    std::deque<bool> answers_;
    std::vector<Box> boxes_;
};

class ScopedFakeMessages {
public:
    ScopedFakeMessages();
    ~ScopedFakeMessages();
    ScopedFakeMessages(const ScopedFakeMessages&) = delete;
    ScopedFakeMessages& operator=(const ScopedFakeMessages&) = delete;

    FakeMessages& operator*() { return *fake_; }
    FakeMessages* operator->() { return fake_; }

private:
    FakeMessages* fake_;  // owned by the installed service slot
};

}  // namespace trainer::testing
