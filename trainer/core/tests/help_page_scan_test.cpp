#include "trainer/core/help_page_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trainer {
namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Elements nest as the rich-text view nests them, so a page cannot hide its depth from the
// check by leaning on the view's own way of closing elements, nor be refused for what it closes.
TEST(HelpPageScan, ElementsNestAsTheViewNestsThem) {
    struct Case {
        std::string html;
        int nesting;
        int tables;
    };
    const Case cases[] = {
        {"<html><body><p>a</p></body></html>", 3, 0},
        {Repeat("<div>", 100), 100, 0},
        {Repeat("<div>x</div>", 100), 1, 0},
        {Repeat("<table><tr><td>", 20) + "x", 60, 20},
        {Repeat("<td>", 50), 3, 1},                             // one table and row for all
        {Repeat("<tr><td>", 5), 3, 1},                          // rows close rows
        {"<ul>" + Repeat("<li>x", 50) + "</ul>", 2, 0},         // an item closes the one before
        {"<ul>" + Repeat("<li><div>x", 50) + "</ul>", 101, 0},  // but not through a block
        {"<ul>" + Repeat("<li><p>x", 50) + "</ul>", 101, 0},    // nor through a paragraph
        {Repeat("<p>x", 50), 1, 0},                             // paragraphs close paragraphs
        {Repeat("<p><b>x", 50), 2, 0},                          // and their inline elements
        {"<dl>" + Repeat("<dt>a<dd>b", 50) + "</dl>", 3, 0},
        {Repeat("<div/>", 50) + Repeat("<br><img src=a.png><hr><meta>", 50), 1, 0},
        {Repeat("<input>", 50), 50, 0},       // the view keeps it open
        {Repeat("<div></ div>", 50), 50, 0},  // "</ div>" closes nothing
        {Repeat("< div>", 50), 50, 0},        // "< div>" opens one
        {"<!--" + Repeat("<div>", 50) + "-->", 0, 0},
        {"<script>" + Repeat("<div>", 50) + "</script>", 51, 0},         // tags in scripts count
        {Repeat("<div>", 10) + "</body>" + Repeat("<span>", 5), 15, 0},  // unknown ends do nothing
        {Repeat("<table>", 10) + Repeat("</table>", 10) + "<table>", 10, 10},
    };
    for (const Case& c : cases) {
        const HelpPageShape shape = ScanHelpPage(c.html);
        EXPECT_EQ(shape.deepestNesting, c.nesting) << c.html.substr(0, 80);
        EXPECT_EQ(shape.deepestTables, c.tables) << c.html.substr(0, 80);
    }
}

TEST(HelpPageScan, CountsElementsAndTheLongestUnbrokenText) {
    EXPECT_EQ(ScanHelpPage(Repeat("<p>x</p>", 1234)).elements, 1234u);
    struct Case {
        std::string html;
        size_t longest;
    };
    const Case cases[] = {
        {"<p>one two three</p>", 5},
        {"<p>" + std::string(5000, 'a') + "</p>", 5000},
        {"<p>aaa<b>bbb</b>ccc</p><p>dd</p>", 9},   // inline tags do not break a line
        {"<p>aaa</p><p>bbb</p>", 3},               // blocks do
        {"<p>aa&nbsp;bb&amp;cc</p>", 8},           // neither do entities
        {"<p>" + Repeat("汉", 5000) + "</p>", 0},  // East Asian text breaks anywhere
        {"<p>ab汉cd</p>", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanHelpPage(c.html).longestWord, c.longest) << c.html.substr(0, 40);
}

TEST(HelpPageScan, TheTextLeavesOutTagsHeadScriptsAndStyles) {
    const HelpPageShape shape = ScanHelpPage(
        "<html><head><title>帮助</title><style>p { color: red }</style></head>"
        "<body><h1>拾语  灯塔</h1><p>a &amp; b&lt;c&#x41;&#66;</p><script>var x;</script>"
        "<ul><li>one<li>two</ul>x<br>y &unknown; &#0;</body></html>");
    EXPECT_EQ(shape.text, "拾语 灯塔\na & b<cAB\none\ntwo\nx\ny &unknown; \xEF\xBF\xBD");
}

TEST(HelpPageScan, FindsWhatThePageLoads) {
    const HelpPageShape shape = ScanHelpPage(
        "<html><head><link rel=\"StyleSheet\" href=\"a.css\"><link rel=\"icon\" href=\"i.ico\">"
        "<style>@import url(b.css); @import 'c.css'; td { background-image: url( \"bg.png\" ) }"
        "/* url(comment.png) */</style></head>"
        "<body background='body.png'><img src=\"one.png\"><img src=two.png><img src=\"\">"
        "<p style=\"background: url(style.png)\">x</p><table background=\"t.png\"></table></body></html>");
    EXPECT_EQ(shape.styleSheets, (std::vector<std::string>{"a.css", "b.css", "c.css"}));
    EXPECT_EQ(shape.pictures,
              (std::vector<std::string>{"bg.png", "body.png", "one.png", "two.png", "style.png", "t.png"}));
}

// Whatever the bytes, the scan ends, in time that grows with the page's size alone.
TEST(HelpPageScan, BrokenMarkupEndsTheScanCleanly) {
    for (const std::string html : {"<", "</", "<!", "<!--", "<a href=\"", "<a href='x", "&", "&#", "&#x",
                                   "&#99999999999;", "\xE6\xB1", "<style>url(", "<style>@import",
                                   "<td><th><tr></table></tr>", "<p =x>", "<<<>>>", "\xFF\xFE<\0d\0"}) {
        const HelpPageShape shape = ScanHelpPage(html);
        EXPECT_LE(shape.elements, html.size()) << html;
    }
    const std::string deep = Repeat("<b>", 20000) + Repeat("<td></table>", 20000);
    const HelpPageShape shape = ScanHelpPage(deep);
    EXPECT_EQ(shape.deepestNesting, 20003);
}

}  // namespace
}  // namespace trainer
