#include "trainer/core/help_window.h"

#include <QTextOption>

namespace trainer {

HelpWindow::HelpWindow(QWidget* parent, const HelpPageLimits& limits)
    : QTextBrowser(parent), limits_(limits) {}

void HelpWindow::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    const QUrl page = source().resolved(name);
    HelpPageCheck check = CheckHelpPage(page, limits_);
    if (!check.fits) {
        refusal_ = check.problem;
        // A text of long unbroken runs lays out in time that grows with their square unless it
        // may break anywhere.
        setWordWrapMode(QTextOption::WrapAnywhere);
        setPlainText(
            QString::fromStdString(check.text.empty() ? check.problem : check.problem + "\n\n" + check.text));
        return;
    }
    refusal_.clear();
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The view reads the page through loadResource: it gets the bytes that were checked.
    checkedUrl_ = page.adjusted(QUrl::RemoveFragment);
    checkedPage_ = std::move(check.page);
    QTextBrowser::doSetSource(name, type);
    checkedUrl_.clear();
    checkedPage_.clear();
}

QVariant HelpWindow::loadResource(int type, const QUrl& name) {
    if (!checkedPage_.isNull() && name.adjusted(QUrl::RemoveFragment) == checkedUrl_)
        return checkedPage_;
    return QTextBrowser::loadResource(type, name);
}

}  // namespace trainer
