/*
 * Holds the process-wide message service in one static slot. The first Messages() call fills the
 * slot with a Qt implementation, and SetMessageService can replace it at any time. The Qt boxes
 * are modal, parented to the active window, and have their button labels replaced.
 */
#include "platform/messages/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace messages {
namespace {

class QtMessageService : public MessageService {
public:
    // exec() blocks in a nested event loop until the box closes and returns the standard button
    // chosen; only Yes yields true.
    bool AskYesNo(const std::string& prompt) override {
        QMessageBox box(QMessageBox::Question, QString::fromUtf8(kAppTitle), QString::fromStdString(prompt),
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        // button() finds these because Yes and No were requested in the constructor above.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否"));
        return box.exec() == QMessageBox::Yes;
    }
    void ShowInfo(const std::string& prompt) override { Show(QMessageBox::Information, kInfoTitle, prompt); }
    void ShowPlain(const std::string& prompt) override { Show(QMessageBox::NoIcon, kAppTitle, prompt); }
    void Beep() override { QApplication::beep(); }

private:
    // Shared by ShowInfo and ShowPlain, which differ only in icon and title.
    static void Show(QMessageBox::Icon icon, const char* title, const std::string& prompt) {
        QMessageBox box(icon, QString::fromUtf8(title), QString::fromStdString(prompt), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.exec();
    }
};

// A function-local static, so the slot exists from its first use.
std::unique_ptr<MessageService>& Installed() {
    static std::unique_ptr<MessageService> service;
    return service;
}

}  // namespace

MessageService& Messages() {
    auto& s = Installed();
    // An empty slot, whether never filled or reset with nullptr, gets a new Qt service here.
    if (!s)
        s = std::make_unique<QtMessageService>();
    return *s;
}

void SetMessageService(std::unique_ptr<MessageService> service) {
    // Assigning destroys the previous service, so references to it from earlier Messages() calls
    // must not be used afterwards.
    Installed() = std::move(service);
}

}  // namespace messages
