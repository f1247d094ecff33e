#pragma once
// Whether a help page is fit for the trainer's own help window. The rich-text view lays pages
// out in time that grows fast with their nesting (tables: about twice as long for each level,
// and thousands of levels overflow its stack), their number of elements and their longest words,
// and it holds every picture whole in memory. A page is read and measured first; one past what a
// help page needs is shown as its text instead.
#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <string>

namespace trainer {

struct HelpPageLimits {
    std::uint64_t mostBytes = 256 * 1024;  // the page and its style sheets together
    int deepestNesting = 64;               // elements inside one another
    int deepestTables = 8;                 // tables inside one another
    size_t mostElements = 8000;
    size_t longestWord = 4096;             // characters of text with no place to break a line
    size_t mostPictures = 500;             // places that show a picture
    std::int64_t mostPixels = 16'000'000;  // all its different pictures together
    std::uint64_t mostPictureBytes = std::uint64_t{8} << 20;  // each picture's file
};

struct HelpPageCheck {
    bool fits = false;
    std::string problem;  // what the learner is told when it does not fit
    std::string text;     // the page's text, when it was read
    QByteArray page;      // the page as read, when it fits
};

// Reads and measures a page on this computer (a file: URL) with the pictures and style sheets it
// loads from here; a page from anywhere else is left to the view and fits.
HelpPageCheck CheckHelpPage(const QUrl& page, const HelpPageLimits& limits = {});

}  // namespace trainer
