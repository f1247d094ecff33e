#pragma once
// A scripted message service for tests: answers AskYesNo from a queue, records every box and
// beep, and can run a test's step while a box is up. ScopedFakeMessages installs one for the length
// of a test and puts the real one back after.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages/messages.h"

namespace messages::testing {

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
    // Runs while each box is up, once it is recorded: a modal box lets the application's events
    // (its timers among them) run.
    std::function<void(const Box&)> WhileShown;

    bool AskYesNo(const std::string& prompt) override;
    void ShowInfo(const std::string& prompt) override;
    void ShowPlain(const std::string& prompt) override;
    void Beep() override { ++beeps_; }

    // Every box shown, in order.
    const std::vector<Box>& Boxes() const { return boxes_; }
    // The prompts of every box, in order, whatever their kind.
    std::vector<std::string> Shown() const;
    // The prompts of the boxes of one kind, in order.
    std::vector<std::string> Prompts(Kind kind) const;
    int Beeps() const { return beeps_; }
    void Clear() { boxes_.clear(); }

private:
    void Record(Kind kind, const std::string& prompt);

    std::deque<bool> answers_;
    std::vector<Box> boxes_;
    int beeps_ = 0;
};

// Installs a FakeMessages (a new one, or one set up beforehand) for its lifetime.
class ScopedFakeMessages {
public:
    ScopedFakeMessages();
    explicit ScopedFakeMessages(std::unique_ptr<FakeMessages> fake);
    ~ScopedFakeMessages();
    ScopedFakeMessages(const ScopedFakeMessages&) = delete;
    ScopedFakeMessages& operator=(const ScopedFakeMessages&) = delete;

    FakeMessages& operator*() { return *fake_; }
    FakeMessages* operator->() { return fake_; }

private:
    FakeMessages* fake_;  // owned by the installed service slot
};

}  // namespace messages::testing
