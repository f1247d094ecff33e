#pragma once
// F1 opens the application's help file in the desktop's browser, from any of the trainer's
// windows, as long as the trainer's windows are up (the battle has keys of its own). Where the
// desktop cannot open it (no browser launcher), the page shows in a window of the trainer's own
// (HelpWindow: a page past what a help page needs shows as its text), which Esc closes.
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <string>

namespace trainer {

class HelpWindow;

class HelpKey : public QObject {
public:
    // Opens a URL; the desktop's handler (QDesktopServices) unless a test puts its own here.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // helpFile gives the application's help file at the moment F1 is pressed ("" for none).
    explicit HelpKey(std::function<std::string()> helpFile, QObject* parent = nullptr);
    ~HelpKey() override;

    // Watches the keys of every window of the application while enabled (from the start).
    // Disabling closes the trainer's own help window.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

    // Opens the page; false when the desktop could not.
    UrlOpener OpenUrl;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPage(const QUrl& page);
    void CloseWindow();

    std::function<std::string()> helpFile_;
    bool enabled_ = true;
    QPointer<HelpWindow> window_;  // the trainer's own help window, while it is open
};

}  // namespace trainer
