#pragma once
// F1 opens the application's help file in the desktop's browser, from any of the trainer's
// windows, as long as the trainer's windows are up (the battle has keys of its own).
#include <QObject>
#include <QUrl>

#include <functional>
#include <string>

namespace trainer {

class HelpKey : public QObject {
public:
    // Opens a URL; the desktop's handler (QDesktopServices) unless a test puts its own here.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // helpFile gives the application's help file at the moment F1 is pressed ("" for none).
    explicit HelpKey(std::function<std::string()> helpFile, QObject* parent = nullptr);
    ~HelpKey() override;

    // Watches the keys of every window of the application while enabled (from the start).
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }

    UrlOpener OpenUrl;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<std::string()> helpFile_;
    bool enabled_ = true;
};

}  // namespace trainer
