#pragma once
// The application's message boxes and its beep. The trainer's parts and the battle's are handed
// the service by their roots, which look it up once with Messages() unless they are handed one
// themselves. Tests hand in, or install, a scripted one.
#include <memory>
#include <string>

namespace messages {

inline constexpr const char* kAppTitle = "拾语灯塔";
inline constexpr const char* kInfoTitle = "岚溪工坊[wordtank.example.org]";

class MessageService {
public:
    virtual ~MessageService() = default;
    // Yes/No question with the question icon, titled kAppTitle; true for Yes.
    virtual bool AskYesNo(const std::string& prompt) = 0;
    // Information box with an OK button, titled kInfoTitle.
    virtual void ShowInfo(const std::string& prompt) = 0;
    // Plain box: OK, no icon, titled kAppTitle.
    virtual void ShowPlain(const std::string& prompt) = 0;
    // The system beep.
    virtual void Beep() {}
};

// The service in use (the Qt one unless another was installed).
MessageService& Messages();
// Installs a service; nullptr restores the Qt one.
void SetMessageService(std::unique_ptr<MessageService> service);

}  // namespace messages
