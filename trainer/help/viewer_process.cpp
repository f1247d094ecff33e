/*
 * Keeps at most one help viewer as process_, a child QProcess. Show gives a running viewer the
 * page as a line on its input, or starts a new viewer with the page as its argument. The viewer's
 * output is split into lines for Reported and Open. A process's end reaches told_ only while that
 * process is still process_. Close clears process_ before killing, so a closed viewer stays quiet.
 */
#include "trainer/help/viewer_process.h"

#include <sys/prctl.h>

#include <csignal>

#include "platform/process/self_limits.h"

namespace trainer {
namespace {

// The viewer's lines are short; anything longer is cut off.
constexpr qsizetype kLongestLine = 64 * 1024;

}  // namespace

HelpViewerProcess::HelpViewerProcess(QString program, std::function<void(const std::string&)> told,
                                     QObject* parent)
    : QObject(parent), program_(std::move(program)), told_(std::move(told)) {}

HelpViewerProcess::~HelpViewerProcess() {
    // Close kills only process_, and viewers closed earlier may still be children, so each one is
    // killed and waited on for up to 2000 ms.
    Close();
    // Every viewer is killed by now: its end is only collected.
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->kill();
        process->waitForFinished(2000);
    }
}

bool HelpViewerProcess::Running() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

qint64 HelpViewerProcess::ProcessId() const {
    return Running() ? process_->processId() : 0;
}

void HelpViewerProcess::Show(const QString& page) {
    if (Running()) {
        process_->write((page + u'\n').toUtf8());
        return;
    }
    auto* process = new QProcess(this);
    process->setProgram(program_);
    process->setArguments({page});
    // Its one line on why it ended itself goes where the trainer's own go.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Gone with the trainer, even when it cannot read its input then.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Output of a closed or replaced viewer is left unread, because ReadOutput reads only
    // process_.
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == process_)
            ReadOutput();
    });
    connect(process, &QProcess::finished, this, [this, process](int status, QProcess::ExitStatus how) {
        Ended(process, status, how == QProcess::CrashExit);
    });
    // A viewer that fails to start sends no finished signal, so this is where it is deleted and
    // where the learner is told.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;  // an end is told when it has finished
        const bool ours = process == process_;
        if (ours)
            process_ = nullptr;
        process->deleteLater();
        if (ours && told_)
            told_(StartNote(program_));
    });
    // process_ is set before start, so that signals from start count as this viewer's. pending_
    // drops any unfinished line of the last viewer.
    process_ = process;
    pending_.clear();
    process->start();
}

void HelpViewerProcess::Close() {
    QProcess* process = process_;
    process_ = nullptr;
    if (!process)
        return;
    // It ends at once; its end, when it comes, is not told.
    process->kill();
}

// Passes on every whole line and keeps the rest. For example, pending_ "shown\tA\nopen\th" reports
// "shown\tA" and keeps "open\th" until its newline comes. A rest longer than kLongestLine is
// dropped.
void HelpViewerProcess::ReadOutput() {
    pending_ += process_->readAllStandardOutput();
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
        const QString line = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        if (line.startsWith(QLatin1String("open\t")))
            Open(QUrl::fromEncoded(line.mid(5).toLatin1(), QUrl::StrictMode));
        if (Reported)
            Reported(line);
    }
    if (pending_.size() > kLongestLine)
        pending_.clear();
}

void HelpViewerProcess::Open(const QUrl& url) {
    static const QStringList kinds{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                   QStringLiteral("ftp")};
    if (url.isValid() && kinds.contains(url.scheme(), Qt::CaseInsensitive) && OpenUrl)
        OpenUrl(url);
}

void HelpViewerProcess::Ended(QProcess* process, int status, bool crashed) {
    const bool ours = process == process_;
    if (ours) {
        // Buffered lines are read before process_ is cleared, because ReadOutput reads from
        // process_.
        ReadOutput();
        process_ = nullptr;
    }
    process->deleteLater();
    if (!ours)
        return;
    if (const std::string note = EndNote(status, crashed); !note.empty() && told_)
        told_(note);
}

// Exit 0 gives no note. The two exit codes of the viewer's own limiter get their own wording, and
// any other code or signal is named by its number.
std::string HelpViewerProcess::EndNote(int status, bool crashed) {
    const std::string unshown = "，已被关闭：这个帮助页无法显示。";
    if (crashed)
        return "帮助窗口意外终止（信号 " + std::to_string(status) + "）" + unshown;
    switch (status) {
        case 0:
            return {};
        case process::kExitStalled:
            return "帮助窗口停止了响应" + unshown;
        case process::kExitOutOfMemory:
            return "帮助窗口用完了它能用的内存" + unshown;
        default:
            return "帮助窗口意外退出（退出码 " + std::to_string(status) + "）" + unshown;
    }
}

std::string HelpViewerProcess::StartNote(const QString& program) {
    return "无法打开帮助窗口：没有找到或无法运行 " + program.toStdString() + "。";
}

}  // namespace trainer
