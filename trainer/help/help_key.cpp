#include "trainer/help/help_key.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>

#include "trainer/help/help_window.h"

namespace trainer {

HelpKey::HelpKey(std::function<std::string()> helpFile, QObject* parent)
    : QObject(parent),
      OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      helpFile_(std::move(helpFile)) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

HelpKey::~HelpKey() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    delete window_.data();
}

void HelpKey::SetEnabled(bool on) {
    enabled_ = on;
    if (!on)
        CloseWindow();
}

void HelpKey::CloseWindow() {
    if (!window_)
        return;
    // Later, since the key that leads here may be one of the window's own.
    window_->hide();
    window_->deleteLater();
    window_ = nullptr;
}

void HelpKey::ShowPage(const QUrl& page) {
    // While a modal window is up only its own windows take input: the page becomes one of them.
    QWidget* owner = QApplication::activeModalWidget();
    if (window_ && window_->parentWidget() != owner)
        CloseWindow();
    if (!window_) {
        window_ = new HelpWindow(owner);
        window_->setWindowFlag(Qt::Window);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setOpenExternalLinks(true);
        window_->resize(720, 560);
    }
    // Read again each time, as the page stands.
    window_->setSource(page);
    const QString title = window_->documentTitle();
    window_->setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : title);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (!enabled_ || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && window_ &&
        static_cast<QWidget*>(watched)->window() == window_) {
        CloseWindow();
        return true;
    }
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    const std::string file = helpFile_ ? helpFile_() : std::string();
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
        ShowPage(page);
    return true;
}

}  // namespace trainer
