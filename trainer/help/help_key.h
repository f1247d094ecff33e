#pragma once
// F1 opens the application's help file in the desktop's browser, from any of the trainer's
// windows, as long as the trainer's windows are up (the battle has keys of its own). Where the
// desktop cannot open it (no browser launcher), the page shows in the trainer's own help window,
// which runs in a process of its own (viewer_process.h): one at a time, shown again and brought
// to the front by the next F1. When it could not show the page, the learner is told.
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

namespace messages {
class MessageService;
}

namespace trainer {

class HelpViewerProcess;

class HelpKey : public QObject {
public:
    // Opens a URL; the desktop's handler (QDesktopServices) unless a test puts its own here.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // helpFile gives the application's help file at the moment F1 is pressed ("" for none).
    // viewer is the help viewer's executable ("": wordtank_help beside the running program);
    // messages tells the learner when it could not show the page (the application's own service
    // when none is given).
    explicit HelpKey(std::function<std::string()> helpFile, QString viewer = {},
                     messages::MessageService* messages = nullptr, QObject* parent = nullptr);
    ~HelpKey() override;

    // Watches the keys of every window of the application while enabled (from the start).
    // Disabling ends the trainer's own help window.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

    // Opens the page; false when the desktop could not.
    UrlOpener OpenUrl;

    // The trainer's own help window.
    HelpViewerProcess& Viewer() { return *viewer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tell(const std::string& note);

    std::function<std::string()> helpFile_;
    messages::MessageService* messages_;
    bool enabled_ = true;
    std::unique_ptr<HelpViewerProcess> viewer_;
};

}  // namespace trainer
