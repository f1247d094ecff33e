/*
 * Filters every event in the application. While enabled, a plain F1 pressed in a widget opens the
 * help file that the callback names. OpenUrl can be replaced and by default hands the file to the
 * desktop.
 */
#include "trainer/core/help_key.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>

namespace trainer {

HelpKey::HelpKey(std::function<std::string()> helpFile, QObject* parent)
    : QObject(parent),
      OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      helpFile_(std::move(helpFile)) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

// Removes the filter so the application stops calling into this object once it is gone.
HelpKey::~HelpKey() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (!enabled_ || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    const std::string file = helpFile_ ? helpFile_() : std::string();
    if (file.empty())
        return QObject::eventFilter(watched, event);
    try {
        if (OpenUrl)
            OpenUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
    } catch (const std::exception&) {
        // No browser to open it in: F1 does nothing.
    }
    // F1 is consumed once a help file is named, whether or not it opened; F1 with modifiers, or
    // with no file named, passes on.
    return true;
}

}  // namespace trainer
