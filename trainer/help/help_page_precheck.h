#pragma once
// A quick look at a help page before Qt's rich-text parser reads it, for what would make that
// parse itself deep, slow or large: the parser walks every element's ancestors (time that grows
// with the square of the nesting), matches every selector of the page's style sheets at each
// element and at every element around it, and builds every cell of a table's rows and columns,
// spans included. Everything else (nested tables, pictures, long words, the work of laying the
// page out) is measured on the document the parser makes (help_document.h).
//
// The page is read as the parser reads it: a tag name ends at any space character (a vertical
// tab or a no-break space too), it may be quoted, entities are decoded in names and values and
// decoded as the parser decodes them; elements nest by the parser's rules (a p or li closes the
// one it follows, a td outside a row brings a table and a row of its own, an element goes up to
// the first one around it where it is allowed, a close tag closes the nearest open element of its
// name, and one that matches none closes nothing). Where the parser's choice depends on the
// page's styles (whether blanks after a comment are kept), the choice that nests more is taken.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string>

#include "trainer/help/help_page_limits.h"

namespace trainer {

struct HelpPageOutline {
    std::size_t elements = 0;  // start tags
    int deepestNesting = 0;    // elements inside one another
    // Table elements inside one another. (The document may nest its tables deeper: the parser's
    // importer leaves its cursor in a table closed inside a table element that has no rows.)
    int deepestTables = 0;
    std::uint64_t tableCells = 0;  // the rows times the columns of every table, and cells merged
    // What matching one selector at every element costs: at each element and at each element
    // around it, a walk up through the elements around that one, each step reading the element's
    // attributes; with selectors that look at siblings, each step also looks through the
    // siblings before it.
    std::uint64_t matchSteps = 0;
    std::uint64_t matchStepsWithSiblings = 0;
    // The page's own style sheets: their selectors, counted each time the parser reads the sheet
    // (it reads a style element again at each close tag that follows it directly), the
    // characters it reads of them and of style attributes, and whether any selector may look at
    // siblings.
    std::uint64_t selectors = 0;
    std::uint64_t styleCharacters = 0;
    bool siblingSelectors = false;
    QString text;  // the page's text without tags, one line for each block
    // The page was not looked at to its end: it goes back to far elements so often that it
    // must nest thousands deep (the counts are those up to there).
    bool unfinished = false;

    // The work of the page's style sheets, in steps, with more selectors and characters from the
    // style sheets the page links.
    std::uint64_t StyleWork(std::uint64_t moreSelectors = 0, std::uint64_t moreCharacters = 0,
                            bool moreSiblingSelectors = false) const;
};

// The page's text as the view decodes it: by its byte-order mark or its declared charset, else
// as UTF-8.
QString DecodeHelpPage(const QByteArray& bytes);

// Reads a page as Qt's parser will. Decoding entities asks Qt itself, so a QGuiApplication must
// exist.
HelpPageOutline OutlineHelpPage(const QString& html);

// What of the page would make the parser itself deep, slow or large, as the learner is told it,
// or "" when Qt may parse it.
std::string PrecheckProblem(const HelpPageOutline& outline, const HelpPageLimits& limits);

// What a style sheet adds to the parser's matching: its selectors (every '{' and ',' counted as
// one, which counts more than there are) and whether any may look at siblings ('+' or '~').
struct StyleSheetWeight {
    std::uint64_t selectors = 0;
    bool siblingSelectors = false;
};
StyleSheetWeight WeighStyleSheet(QStringView css);

}  // namespace trainer
