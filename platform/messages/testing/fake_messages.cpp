/*
 * Records each box and beep, and answers questions from a queue. ScopedFakeMessages puts a fake
 * into the global slot for its lifetime and empties the slot when it ends.
 */
#include "platform/messages/testing/fake_messages.h"

#include <memory>

namespace messages::testing {

void FakeMessages::Record(Kind kind, const std::string& prompt) {
    // The box is appended before WhileShown runs, so the callback sees it as the last entry of
    // Boxes().
    boxes_.push_back({kind, prompt});
    if (WhileShown)
        WhileShown(boxes_.back());
}

bool FakeMessages::AskYesNo(const std::string& prompt) {
    Record(Kind::AskYesNo, prompt);
    // The question is recorded either way; an exhausted queue falls back to DefaultAnswer.
    if (answers_.empty())
        return DefaultAnswer;
    bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void FakeMessages::ShowInfo(const std::string& prompt) {
    Record(Kind::ShowInfo, prompt);
}

void FakeMessages::ShowPlain(const std::string& prompt) {
    Record(Kind::ShowPlain, prompt);
}

std::vector<std::string> FakeMessages::Shown() const {
    std::vector<std::string> out;
    for (const Box& b : boxes_) out.push_back(b.prompt);
    return out;
}

std::vector<std::string> FakeMessages::Prompts(Kind kind) const {
    std::vector<std::string> out;
    for (const Box& b : boxes_) {
        if (b.kind == kind)
            out.push_back(b.prompt);
    }
    return out;
}

ScopedFakeMessages::ScopedFakeMessages() : ScopedFakeMessages(std::make_unique<FakeMessages>()) {}

// The raw pointer is taken before ownership moves into the slot, and it stays valid only while the
// slot still holds this fake.
ScopedFakeMessages::ScopedFakeMessages(std::unique_ptr<FakeMessages> fake) : fake_(fake.get()) {
    SetMessageService(std::move(fake));
}

ScopedFakeMessages::~ScopedFakeMessages() {
    // Emptying the slot destroys the fake, so the next Messages() builds the Qt service again.
    SetMessageService(nullptr);
}

}  // namespace messages::testing
