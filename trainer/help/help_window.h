#pragma once
// The trainer's own help window: a page view that checks every page before it shows it (the
// first one, every one a link leads to, and every one it goes back or forward to) and shows a
// page that fits as the very document that was measured, one past what a help page needs as a
// plain message and the page's text. The view itself reads nothing: its own loading is handed
// an empty page, and only keeps its place in the pages it has shown. The tooltip of a page's
// title attribute shows as plain text, never as a page of its own.
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>

#include <functional>
#include <memory>
#include <string>

#include "trainer/help/help_page.h"

namespace trainer {

class HelpWindow : public QTextBrowser {
public:
    explicit HelpWindow(QWidget* parent = nullptr, const HelpPageLimits& limits = {});
    ~HelpWindow() override;

    // What the window told instead of showing the last page asked for; "" when it shows it.
    const std::string& Refusal() const { return refusal_; }

    void backward() override;
    void forward() override;

    // Where a link to a page that is not on this computer (a web or mail address) goes; unset, the
    // window tells that it cannot read that page.
    std::function<void(const QUrl&)> OpenElsewhere;

    // The most characters of a title attribute its tooltip shows.
    static constexpr int kLongestToolTip = 500;

protected:
    bool viewportEvent(QEvent* event) override;
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // Shows a page the view moved to through its history, checked as any other.
    void ShowRequested();
    void Show(std::unique_ptr<QTextDocument> document, const QString& fragment);
    void Refuse(const std::string& problem, const std::string& text);
    // Puts a document on show, laid out with the given wrapping, in place of the one before.
    void Install(std::unique_ptr<QTextDocument> document, QTextOption::WrapMode wrap);
    void ShowToolTip(const QPoint& at, const QPoint& globalAt);

    HelpPageLimits limits_;
    std::string refusal_;
    QUrl requested_;                        // a page the view asked to load
    QTextDocument blank_;                   // on show while the wrapping changes
    std::unique_ptr<QTextDocument> shown_;  // the document on show
};

}  // namespace trainer
