#include "trainer/help/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTextOption>
#include <QToolTip>

namespace trainer {

HelpWindow::HelpWindow(QWidget* parent, const HelpPageLimits& limits)
    : QTextBrowser(parent), limits_(limits) {}

HelpWindow::~HelpWindow() {
    // The view lets go of the document before it goes.
    setDocument(nullptr);
}

bool HelpWindow::viewportEvent(QEvent* event) {
    // The view would show a title attribute as a tooltip of rich text: a page of its own that Qt
    // parses, loads and lays out outside every check made here.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowToolTip(help->pos(), help->globalPos());
        return true;
    }
    return QTextBrowser::viewportEvent(event);
}

void HelpWindow::ShowToolTip(const QPoint& at, const QPoint& globalAt) {
    QString title = cursorForPosition(at).charFormat().toolTip();
    if (title.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    if (title.size() > kLongestToolTip) {
        const qsizetype cut =
            title.at(kLongestToolTip - 1).isHighSurrogate() ? kLongestToolTip - 1 : kLongestToolTip;
        title = title.left(cut) + QChar(0x2026);
    }
    // Escaped, and made a paragraph, so that the tooltip shows the text as it stands.
    QToolTip::showText(globalAt, Qt::convertFromPlainText(title, Qt::WhiteSpaceNormal), viewport());
}

void HelpWindow::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    const QUrl page = source().resolved(name);
    if (!page.isLocalFile() && OpenElsewhere) {
        OpenElsewhere(page);
        return;
    }
    HelpPageCheck check = CheckHelpPage(page, limits_);
    if (!check.fits) {
        Refuse(check.problem, check.text);
        return;
    }
    // The view keeps its place (the page's address, its history) with an empty page, then
    // shows the measured document.
    QTextBrowser::doSetSource(name, type);
    requested_.clear();
    Show(std::move(check.document), page.fragment());
}

void HelpWindow::backward() {
    requested_.clear();
    QTextBrowser::backward();
    ShowRequested();
}

void HelpWindow::forward() {
    requested_.clear();
    QTextBrowser::forward();
    ShowRequested();
}

void HelpWindow::ShowRequested() {
    if (requested_.isEmpty())
        return;  // the same page: the view only scrolled
    const QUrl page = requested_;
    requested_.clear();
    HelpPageCheck check = CheckHelpPage(page, limits_);
    if (check.fits)
        Show(std::move(check.document), page.fragment());
    else
        Refuse(check.problem, check.text);
}

QVariant HelpWindow::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource) {
        requested_ = name;
        return QString(QLatin1Char(' '));
    }
    return QByteArray("");
}

void HelpWindow::Show(std::unique_ptr<QTextDocument> document, const QString& fragment) {
    refusal_.clear();
    Install(std::move(document), QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (!fragment.isEmpty())
        scrollToAnchor(fragment);
}

void HelpWindow::Install(std::unique_ptr<QTextDocument> document, QTextOption::WrapMode wrap) {
    // The wrapping changes over a blank document, so the page on show is not laid out again.
    if (wordWrapMode() != wrap) {
        setDocument(&blank_);
        setWordWrapMode(wrap);
    }
    document->setDefaultFont(font());
    std::unique_ptr<QTextDocument> previous = std::move(shown_);
    shown_ = std::move(document);
    setDocument(shown_.get());
    shown_->documentLayout()->setPaintDevice(viewport());
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void HelpWindow::Refuse(const std::string& problem, const std::string& text) {
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(QString::fromStdString(text.empty() ? problem : problem + "\n\n" + text));
    // A text of long unbroken runs lays out in time that grows with their square unless it
    // may break anywhere.
    Install(std::move(document), QTextOption::WrapAnywhere);
    refusal_ = problem;
}

}  // namespace trainer
