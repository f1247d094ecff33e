#pragma once
// The trainer's message boxes. Windows call them through Messages() so tests can script answers.
#include <memory>
#include <string>

namespace trainer {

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

// The service in use (the Qt one unless a test installed another).
MessageService& Messages();
// Installs a service (tests); nullptr restores the Qt one.
void SetMessageService(std::unique_ptr<MessageService> service);

inline bool AskYesNo(const std::string& prompt) { return Messages().AskYesNo(prompt); }
inline void ShowInfo(const std::string& prompt) { Messages().ShowInfo(prompt); }

// True when the text, stripped of leading and trailing blanks, is empty.
bool IsBlank(const std::string& value);

}  // namespace trainer
