#pragma once
// A message service for tests: records every message instead of showing a box.
#include <memory>
#include <string>
#include <vector>

#include "trainer/core/messages.h"

namespace shell_test {

class RecordingMessages : public trainer::MessageService {
public:
    bool AskYesNo(const std::string& prompt) override {
        shown->push_back(prompt);
        return true;
    }
    void ShowInfo(const std::string& prompt) override { shown->push_back(prompt); }
    void ShowPlain(const std::string& prompt) override { shown->push_back(prompt); }
    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
};

// Installs a recorder for the scope of a test and gives its messages.
class MessageCapture {
public:
    MessageCapture() {
        auto service = std::make_unique<RecordingMessages>();
        shown_ = service->shown;
        trainer::SetMessageService(std::move(service));
    }
    ~MessageCapture() { trainer::SetMessageService(nullptr); }
    const std::vector<std::string>& shown() const { return *shown_; }
    void clear() { shown_->clear(); }

private:
    std::shared_ptr<std::vector<std::string>> shown_;
};

}  // namespace shell_test
