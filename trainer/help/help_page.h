#pragma once
// Whether a help page is fit for the trainer's own help window. The rich-text view lays pages
// out in time that grows fast with their nesting (tables: about twice as long for each level,
// and thousands of levels overflow its stack), their number of elements and their longest words,
// and it holds every picture whole in memory; its parser itself walks every element's ancestors
// and matches every style rule at each of them. So a page is read once, looked at quickly for
// what would make the parser itself slow (help_page_precheck.h), then parsed by Qt into a
// document that is measured before anything lays it out (help_document.h); a page that fits is
// shown as that very document, one past what a help page needs as its text.
#include <QUrl>

#include <memory>
#include <string>

#include "trainer/help/help_document.h"
#include "trainer/help/help_page_limits.h"

namespace trainer {

struct HelpPageCheck {
    bool fits = false;
    std::string problem;                     // what the learner is told when it does not fit
    std::string text;                        // the page's text, when it was read
    std::unique_ptr<HelpDocument> document;  // the page as parsed and measured, when it fits
};

// Reads and measures a page on this computer (a file: URL) with the pictures and style sheets it
// loads from here. A page from anywhere else is not read.
HelpPageCheck CheckHelpPage(const QUrl& page, const HelpPageLimits& limits = {});

}  // namespace trainer
