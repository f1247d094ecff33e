/*
 * Catches an unmodified F1 in any of the application's widgets through a filter on the application
 * object, installed on construction and removed on destruction. Each press asks helpFile_ for the
 * current page and tries OpenUrl first. When that returns false or throws, the page's local path
 * goes to the viewer process instead. The viewer reports its own troubles through Tell, which
 * posts them to the event loop.
 */
#include "trainer/help/help_key.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QTimer>

#include "platform/messages/messages.h"
#include "trainer/help/viewer_limits.h"
#include "trainer/help/viewer_process.h"

namespace trainer {
namespace {

QString ViewerBesideTheProgram() {
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(kHelpViewerName);
}

}  // namespace

HelpKey::HelpKey(std::function<std::string()> helpFile, QString viewer, messages::MessageService* messages,
                 QObject* parent)
    : QObject(parent),
      OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      helpFile_(std::move(helpFile)),
      messages_(messages),
      viewer_(std::make_unique<HelpViewerProcess>(viewer.isEmpty() ? ViewerBesideTheProgram() : viewer,
                                                  [this](const std::string& note) { Tell(note); })) {
    // The viewer looks up OpenUrl at each call, so an opener a test puts there later also serves
    // the viewer; an empty one counts as a failure.
    viewer_->OpenUrl = [this](const QUrl& url) { return OpenUrl && OpenUrl(url); };
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

HelpKey::~HelpKey() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void HelpKey::SetEnabled(bool on) {
    enabled_ = on;
    if (!on)
        viewer_->Close();
}

void HelpKey::Tell(const std::string& note) {
    // Later, from the event loop: the box waits for the learner, and whatever ended the viewer
    // goes on meanwhile.
    QTimer::singleShot(0, this,
                       [this, note] { (messages_ ? *messages_ : messages::Messages()).ShowInfo(note); });
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (!enabled_ || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    const std::string file = helpFile_ ? helpFile_() : std::string();
    // With no help file, F1 passes on untouched, like any other key.
    if (file.empty())
        return QObject::eventFilter(watched, event);
    const QUrl page = QUrl::fromLocalFile(QString::fromStdString(file));
    bool opened = false;
    try {
        opened = OpenUrl && OpenUrl(page);
    } catch (const std::exception&) {
        opened = false;
    }
    if (!opened)
        viewer_->Show(page.toLocalFile());
    // F1 is consumed once a page was asked for, whether the desktop or the viewer shows it.
    return true;
}

}  // namespace trainer
