#pragma once
// The trainer's own help window: a page view that checks every page before it shows it (the
// first one and every one a link leads to) and shows a page past what a help page needs as a
// plain message and the page's text.
#include <QTextBrowser>

#include <string>

#include "trainer/core/help_page.h"

namespace trainer {

class HelpWindow : public QTextBrowser {
public:
    explicit HelpWindow(QWidget* parent = nullptr, const HelpPageLimits& limits = {});

    // What the window told instead of showing the last page asked for; "" when it shows it.
    const std::string& Refusal() const { return refusal_; }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    HelpPageLimits limits_;
    std::string refusal_;
    // The page being shown, as it was read and checked.
    QUrl checkedUrl_;
    QByteArray checkedPage_;
};

}  // namespace trainer
