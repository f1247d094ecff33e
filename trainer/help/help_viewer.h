#pragma once
// The help viewer: the program (wordtank_help) in which the trainer shows its help page where the
// desktop cannot open it. Qt's rich-text engine lays out and draws whatever a page asks of it,
// and no check made before can foresee all of that; so the page is shown in a process of its own,
// which bounds itself (platform/process/self_limits.h), and the trainer only learns how it ended.
//
// The viewer shows the page it is started with in its window (HelpWindow, which checks every page
// it shows). Each line it reads on its input names a page to show again, read as it stands then,
// and brings the window to the front. It ends when its window closes (Esc closes it) or, when its
// input is a pipe, when the pipe's other end is gone. Each time a page is on show and drawn, it
// writes one line on its output: "shown", a tab and the page's title, or "told", a tab and what
// the learner is told instead of the page. A link to a web or mail address is not followed here
// (the viewer starts nothing: what it starts would inherit its limits): it writes "open", a tab
// and the address, for the trainer to open.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace trainer {

class HelpWindow;

class HelpViewer : public QObject {
public:
    // input and output are file descriptors (the process's standard input and output); progress
    // is called often while the window thread runs (the watchdog's beat).
    HelpViewer(int input, int output, std::function<void()> progress);
    ~HelpViewer() override;

    // Shows the page (a file on this computer) and brings the window to the front.
    void Show(const QString& path);

    HelpWindow& window() { return *window_; }

    // Where the window is first placed, and its size.
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 560;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadInput();
    void Report();
    void WriteLine(const QString& line);

    int input_;
    int output_;
    bool inputIsPipe_ = false;
    QByteArray pending_;  // input read up to the end of a line
    std::unique_ptr<HelpWindow> window_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer beat_;
    bool reportDue_ = false;
};

}  // namespace trainer
