#pragma once
// What a help page (HTML) asks of the text view that shows it, measured without laying it out:
// how deeply its elements nest, how many it has, its longest run of text with no place to break a
// line, the pictures and style sheets it loads, and its text. Elements nest as the rich-text
// view nests them: only img, hr, br and meta are empty, "<x/>" closes at once, a p or li closes
// the one it follows directly, and a td, th or tr outside a table brings the table rows it needs.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

struct HelpPageShape {
    size_t elements = 0;  // start tags
    int deepestNesting = 0;
    int deepestTables = 0;   // tables open inside one another
    size_t longestWord = 0;  // characters of text in a row without a blank or a CJK character
    // What the page loads as pictures: src and background attributes, and url() of its styles
    // (as written, relative or not).
    std::vector<std::string> pictures;
    // The style sheets it loads: <link rel="stylesheet" href> and @import.
    std::vector<std::string> styleSheets;
    // The page's text without its tags, one line for each block, blanks run together (UTF-8).
    std::string text;
};

// Measures a page given as UTF-8.
HelpPageShape ScanHelpPage(std::string_view html);

// Adds what a style sheet loads to a page's shape: its url() values to pictures, its @import
// targets to styleSheets.
void ScanStyleSheet(std::string_view css, HelpPageShape& shape);

}  // namespace trainer
