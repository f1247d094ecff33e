/*
 * Carries lines between the trainer and the help window. Each complete line read from the input
 * descriptor is a page path passed to Show, which sets reportDue_. The next paint of the viewport
 * then schedules Report, which writes one "shown" or "told" line. Links the window hands to
 * OpenElsewhere go out as "open" lines. An application-wide event filter catches plain Escape in
 * any widget of the window and closes it.
 */
#include "trainer/help/help_viewer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSocketNotifier>

#include "trainer/help/help_window.h"

namespace trainer {
namespace {

// A page's name on input is a path: anything longer is no page of ours.
constexpr qsizetype kLongestLine = 64 * 1024;

// Tabs and line breaks become spaces so that a title or refusal can neither split its
// tab-separated field nor end the output line early.
QString OneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

}  // namespace

HelpViewer::HelpViewer(int input, int output, std::function<void()> progress)
    : input_(input), output_(output), window_(std::make_unique<HelpWindow>()) {
    window_->setWindowFlag(Qt::Window);
    window_->OpenElsewhere = [this](const QUrl& url) {
        WriteLine(QStringLiteral("open\t") + QString::fromLatin1(url.toEncoded()));
    };
    window_->resize(kWidth, kHeight);
    window_->viewport()->installEventFilter(this);
    // The filter is installed on the whole application, not just the viewport, so key presses
    // reaching any child widget of the window pass through eventFilter.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);

    struct stat info {};
    // If fstat fails, no notifier is made and the input is never read.
    if (input_ >= 0 && ::fstat(input_, &info) == 0) {
        inputIsPipe_ = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
        notifier_ = std::make_unique<QSocketNotifier>(input_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadInput(); });
    }
    if (progress) {
        beat_.setInterval(100);
        connect(&beat_, &QTimer::timeout, this, std::move(progress));
        beat_.start();
    }
}

HelpViewer::~HelpViewer() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void HelpViewer::Show(const QString& path) {
    window_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    const QString title = window_->documentTitle();
    window_->setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : title);
    reportDue_ = true;
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->viewport()->update();
}

void HelpViewer::ReadInput() {
    char buffer[4096];
    const ssize_t n = ::read(input_, buffer, sizeof buffer);
    if (n == 0) {
        // The trainer is gone, or the input ended.
        notifier_->setEnabled(false);
        // At end of input from anything other than a pipe or socket, reading stops but the window
        // stays open.
        if (inputIsPipe_)
            QCoreApplication::quit();
        return;
    }
    // A read error is ignored; the notifier stays enabled and calls again.
    if (n < 0)
        return;
    pending_.append(buffer, n);
    // Empty lines are skipped, and a trailing partial line waits in pending_ for more bytes.
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
        const QString path = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        if (!path.isEmpty())
            Show(path);
    }
    // For example, 70000 bytes with no newline are dropped, and the bytes that follow are read as
    // a new line.
    if (pending_.size() > kLongestLine)
        pending_.clear();
}

void HelpViewer::Report() {
    const std::string refusal = window_->Refusal();
    WriteLine(refusal.empty() ? QStringLiteral("shown\t") + OneLine(window_->documentTitle())
                              : QStringLiteral("told\t") + OneLine(QString::fromStdString(refusal)));
}

void HelpViewer::WriteLine(const QString& line) {
    if (output_ < 0)
        return;
    const QByteArray bytes = (line + u'\n').toUtf8();
    for (qsizetype done = 0; done < bytes.size();) {
        // The loop resends after partial writes, and drops the rest of the line on an error or a
        // zero-byte write.
        const ssize_t n =
            ::write(output_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == window_->viewport() && reportDue_) {
        // Once the page has been drawn.
        reportDue_ = false;
        // Deferring to the event loop lets the paint finish before Report reads the window's
        // refusal and title. The flag limits this to one report for each Show.
        QTimer::singleShot(0, this, [this] { Report(); });
    } else if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->window() == window_.get()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            window_->close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace trainer
