#pragma once
// The trainer's side of the help viewer (help_viewer.h): starts it on a page, asks the one running
// to show the page again, ends it, and learns how it ended, without ever waiting on it. When the
// viewer ended on its own before the learner closed it (stopped answering, out of memory, killed
// by a signal), or could not be started, the learner is told why in one message.
#include <QObject>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>

namespace trainer {

class HelpViewerProcess : public QObject {
public:
    // program is the viewer's executable; told is called with what the learner is told, from the
    // event loop, once the viewer has ended.
    HelpViewerProcess(QString program, std::function<void(const std::string&)> told,
                      QObject* parent = nullptr);
    // Ends the viewer.
    ~HelpViewerProcess() override;

    // Shows the page (a file on this computer) in the viewer, started first when none runs.
    void Show(const QString& page);
    // Ends the viewer, if one runs, and tells nothing.
    void Close();
    bool Running() const;
    // The running viewer's process id; 0 when none runs.
    qint64 ProcessId() const;

    // Each line the viewer writes ("shown", a tab and the title; "told", a tab and what the page
    // shows instead; "open", a tab and an address), for whoever watches.
    std::function<void(const QString&)> Reported;
    // Opens the web and mail addresses that the viewer's links lead to (the desktop's handler),
    // since the viewer starts nothing itself. Addresses of any other kind are not opened.
    std::function<bool(const QUrl&)> OpenUrl;

    // What the learner is told of a viewer that ended with status (an exit status, or the signal
    // that ended it when crashed); "" for a viewer the learner closed.
    static std::string EndNote(int status, bool crashed);
    static std::string StartNote(const QString& program);

private:
    void ReadOutput();
    void Open(const QUrl& url);
    void Ended(QProcess* process, int status, bool crashed);

    QString program_;
    std::function<void(const std::string&)> told_;
    QProcess* process_ = nullptr;  // the running viewer, a child of this object
    QByteArray pending_;           // its output up to the end of a line
};

}  // namespace trainer
