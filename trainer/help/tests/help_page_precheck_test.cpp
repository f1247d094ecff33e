#include "trainer/help/help_page_precheck.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <string>
#include <vector>

namespace trainer {
namespace {

QString Repeat(const QString& text, int times) {
    QString out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Tables inside one another, and the cells of all tables, in the document Qt's parser makes.
struct QtTables {
    int deepest = 0;
    std::uint64_t cells = 0;
};

QtTables ParsedByQt(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    QtTables tables;
    struct Frame {
        QTextFrame* frame;
        int depth;
    };
    std::vector<Frame> frames{{document.rootFrame(), 0}};
    while (!frames.empty()) {
        const Frame at = frames.back();
        frames.pop_back();
        for (QTextFrame* child : at.frame->childFrames()) {
            const auto* table = qobject_cast<QTextTable*>(child);
            const int depth = at.depth + (table ? 1 : 0);
            tables.deepest = std::max(tables.deepest, depth);
            if (table)
                tables.cells +=
                    static_cast<std::uint64_t>(table->rows()) * static_cast<std::uint64_t>(table->columns());
            frames.push_back({child, depth});
        }
    }
    return tables;
}

// A tag name ends where Qt's parser ends it, at any space character; it may be quoted, and
// entities are decoded in it. Each shape is checked against the document Qt itself makes.
TEST(HelpPagePrecheck, TagNamesAreReadAsQtReadsThem) {
    struct Case {
        const char* name;
        QString open;  // opens a table, or not
        int tables;    // of three written inside one another
    };
    const Case cases[] = {
        {"plain", QStringLiteral("<table>"), 3},
        {"vertical tab", QStringLiteral("<table\v>"), 3},
        {"no-break space", QStringLiteral("<table") + QChar(0xA0) + u'>', 3},
        {"paragraph separator", QStringLiteral("<table") + QChar(0x2029) + u'>', 3},
        {"ideographic space", QStringLiteral("<table") + QChar(0x3000) + u'>', 3},
        {"character reference", QStringLiteral("<t&#97;ble>"), 3},
        {"hexadecimal reference", QStringLiteral("<t&#x61;ble>"), 3},
        {"reference with a sign", QStringLiteral("<t&#+97;ble>"), 3},
        {"capitals and a reference", QStringLiteral("<T&#65;BLE>"), 3},
        {"double-quoted", QStringLiteral("<\"table\">"), 3},
        {"single-quoted", QStringLiteral("<'table'>"), 3},
        {"space after <", QStringLiteral("<\vtable>"), 3},
        // A decoded space stays in the name: no table (only the rows bring one).
        {"&nbsp; entity", QStringLiteral("<table&nbsp;>"), 1},
        {"&#32; reference", QStringLiteral("<table&#32;>"), 1},
        {"reference without ';'", QStringLiteral("<ta&#98ble>"), 1},
        {"dotted capital I", QStringLiteral("<tabl") + QChar(0x130) + u'>', 1},
        {"'/' in the name", QStringLiteral("<table/x>"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString html = Repeat(c.open + QStringLiteral("<tr><td>"), 3) + u'x';
        const HelpPageOutline outline = OutlineHelpPage(html);
        EXPECT_EQ(outline.deepestTables, c.tables);
        EXPECT_EQ(ParsedByQt(html).deepest, c.tables);
    }
}

// Elements nest as the parser nests them, so a page can neither hide its depth behind the
// parser's own way of closing elements nor be refused for what the parser closes.
TEST(HelpPagePrecheck, ElementsNestAsTheParserNestsThem) {
    struct Case {
        QString html;
        int nesting;
        int tables;
    };
    const Case cases[] = {
        {QStringLiteral("<html><body><p>a</p></body></html>"), 3, 0},
        {Repeat(QStringLiteral("<div>"), 100), 100, 0},
        {Repeat(QStringLiteral("<div>x</div>"), 100), 1, 0},
        {Repeat(QStringLiteral("<table><tr><td>"), 20) + u'x', 60, 20},
        {Repeat(QStringLiteral("<td>"), 50), 3, 1},     // one table and row for all
        {Repeat(QStringLiteral("<th>"), 50), 1, 0},     // a header cell goes up to the top
        {Repeat(QStringLiteral("<tr><td>"), 5), 3, 1},  // rows close rows
        {QStringLiteral("<ul>") + Repeat(QStringLiteral("<li>x"), 50), 2,
         0},  // an item closes the one before
        {QStringLiteral("<ul>") + Repeat(QStringLiteral("<li><div>x"), 50), 101,
         0},                                                                        // but not through a block
        {QStringLiteral("<ul>") + Repeat(QStringLiteral("<li><p>x"), 50), 101, 0},  // nor through a paragraph
        {Repeat(QStringLiteral("<p>x"), 50), 1, 0},     // paragraphs close paragraphs
        {Repeat(QStringLiteral("<p><b>x"), 50), 2, 0},  // and their inline elements
        {QStringLiteral("<dl>") + Repeat(QStringLiteral("<dt>a<dd>b"), 50), 2, 0},
        {Repeat(QStringLiteral("<div/>"), 50) + Repeat(QStringLiteral("<br><img src=a.png><hr><meta>"), 50),
         1, 0},
        {Repeat(QStringLiteral("<input>"), 50), 50, 0},           // the parser keeps it open
        {Repeat(QStringLiteral("<div></ div>"), 50), 50, 0},      // "</ div>" closes nothing
        {Repeat(QStringLiteral("< div>"), 50), 50, 0},            // "< div>" opens one
        {Repeat(QStringLiteral("<div></div\v>"), 50), 1, 0},      // "</div\v>" closes it
        {Repeat(QStringLiteral("<div></d&#105;v>"), 50), 1, 0},   // so does a reference
        {Repeat(QStringLiteral("<div></div&nbsp;>"), 50), 1, 0},  // and a close tag's name is trimmed
        {QStringLiteral("<!--") + Repeat(QStringLiteral("<div>"), 50) + QStringLiteral("-->"), 0, 0},
        {QStringLiteral("<script>") + Repeat(QStringLiteral("<div>"), 50) + QStringLiteral("</script>"), 51,
         0},
        {QStringLiteral("<script>x</script\v>") + Repeat(QStringLiteral("<div>"), 5), 5, 0},
        {Repeat(QStringLiteral("<div>"), 10) + QStringLiteral("</body>") +
             Repeat(QStringLiteral("<span>"), 5),
         15, 0},
        {Repeat(QStringLiteral("<table><tr><td>"), 5) + Repeat(QStringLiteral("</table\v>"), 5) +
             Repeat(QStringLiteral("<table><tr><td>"), 5),
         15, 5},
        {QStringLiteral("<div<p>") + Repeat(QStringLiteral("<b>"), 3), 4, 0},  // "<div<p>" is one tag
        {QStringLiteral("<div title=\"<table>\">") + Repeat(QStringLiteral("<b>"), 3), 4, 0},
    };
    for (const Case& c : cases) {
        const HelpPageOutline outline = OutlineHelpPage(c.html);
        EXPECT_EQ(outline.deepestNesting, c.nesting) << c.html.left(80).toStdString();
        EXPECT_EQ(outline.deepestTables, c.tables) << c.html.left(80).toStdString();
        EXPECT_EQ(ParsedByQt(c.html).deepest, c.tables) << c.html.left(80).toStdString();
    }
    EXPECT_EQ(OutlineHelpPage(Repeat(QStringLiteral("<p>x</p>"), 1234)).elements, 1234u);
}

// The cells the parser's importer makes: every row as wide as the widest, spans included.
TEST(HelpPagePrecheck, CountsTheCellsOfTablesWithTheirSpans) {
    struct Case {
        const char* name;
        QString html;
        std::uint64_t cells;  // at least
    };
    const Case cases[] = {
        {"3 rows of 4", QStringLiteral("<table>") + Repeat(QStringLiteral("<tr><td>a<td>b<td>c<td>d"), 3),
         12},
        {"a row made wider", QStringLiteral("<table><tr><td>a<tr><td colspan=5>b"), 10},
        {"rows in head and body",
         QStringLiteral("<table><thead><tr><td>a</thead><tbody><tr><td>b<tr><td>c</table>"), 3},
        {"a colspan written as references", QStringLiteral("<table><tr><td colspan=\"&#51;\">a<tr><td>b"), 6},
        // (Qt takes long to build this one, so it is not asked.)
        {"ten cells each 20480 wide",
         QStringLiteral("<table><tr>") + Repeat(QStringLiteral("<td colspan=20480>x"), 10), 204800},
        {"rows pushed right by spans above",
         QStringLiteral("<table>") + Repeat(QStringLiteral("<tr><td rowspan=100000000>x"), 100), 10000},
        {"cells outside any table", Repeat(QStringLiteral("<td>x"), 40), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t counted = OutlineHelpPage(c.html).tableCells;
        EXPECT_GE(counted, c.cells);
        // Never fewer than the document holds.
        if (c.cells < 100'000) {
            EXPECT_GE(counted, ParsedByQt(c.html).cells);
        }
    }
}

// The parser matches every selector at every element and every element around it, and reads a
// style element's text again at each close tag right after it: the work counts both.
TEST(HelpPagePrecheck, WeighsTheStyleSheetsAsTheParserUsesThem) {
    const QString body = Repeat(QStringLiteral("<div>"), 20) + Repeat(QStringLiteral("<b>x</b>"), 100);
    const QString rules = Repeat(QStringLiteral(".a *{color:red}"), 10);
    const HelpPageOutline plain = OutlineHelpPage(body);
    const HelpPageOutline styled =
        OutlineHelpPage(QStringLiteral("<style>") + rules + QStringLiteral("</style>") + body);
    const HelpPageOutline reread =
        OutlineHelpPage(QStringLiteral("<style>") + rules + Repeat(QStringLiteral("</x>"), 50) +
                        QStringLiteral("</style>") + body);
    EXPECT_EQ(plain.selectors, 0u);
    EXPECT_EQ(styled.selectors, 11u);
    EXPECT_EQ(reread.selectors, 51u * 11u);
    EXPECT_GT(styled.StyleWork(), 10 * plain.StyleWork());
    EXPECT_GT(reread.StyleWork(), 40 * styled.StyleWork());
    // "<style\v>" is a style element too.
    EXPECT_EQ(
        OutlineHelpPage(QStringLiteral("<style\v>") + rules + QStringLiteral("</style>") + body).selectors,
        11u);
    // Selectors that look at siblings cost the square of the siblings before each element.
    const HelpPageOutline siblings = OutlineHelpPage(QStringLiteral("<style>x ~ b{}</style><p>") +
                                                     Repeat(QStringLiteral("<b>x</b>"), 1000));
    EXPECT_TRUE(siblings.siblingSelectors);
    EXPECT_GT(siblings.StyleWork(), 100'000'000u);
    // A linked style sheet adds its selectors.
    const StyleSheetWeight linked = WeighStyleSheet(u"p, td { color: red } h1 + p { }");
    EXPECT_EQ(linked.selectors, 4u);
    EXPECT_TRUE(linked.siblingSelectors);
    EXPECT_GT(styled.StyleWork(linked.selectors), styled.StyleWork());
}

TEST(HelpPagePrecheck, TheTextLeavesOutTagsHeadScriptsAndStyles) {
    const HelpPageOutline outline = OutlineHelpPage(
        QStringLiteral("<html><head><title>帮助</title><style>p { color: red }</style></head>"
                       "<body><h1>拾语  灯塔</h1><p>a &amp; b&lt;c&#x41;&#66;</p><script>var x;</script>"
                       "<ul><li>one<li>two</ul>x<br>y &unknown; &#0x;</body></html>"));
    EXPECT_EQ(outline.text.toStdString(), "拾语 灯塔\na & b<cAB\none\ntwo\nx\ny &unknown; &#0x;");
}

// Whatever the characters, the look ends, in time that grows with the page's size alone.
TEST(HelpPagePrecheck, BrokenMarkupEndsCleanly) {
    for (const char* html : {"<", "</", "<!", "<!--", "<a href=\"", "<a href='x", "&", "&#", "&#x",
                             "&#99999999999;", "<style>url(", "<td><th><tr></table></tr>", "<p =x>", "<<<>>>",
                             "<'", "<a b='\\'>", "</\"", "<td colspan=99999999999>", "<td rowspan=-5>"}) {
        const HelpPageOutline outline = OutlineHelpPage(QString::fromUtf8(html));
        EXPECT_LE(outline.elements, strlen(html)) << html;
    }
    const QString deep = Repeat(QStringLiteral("<b>"), 20000) + Repeat(QStringLiteral("<td></table>"), 20000);
    EXPECT_EQ(OutlineHelpPage(deep).deepestNesting, 20003);
}

// Where the parser walks through every element around the current one (so a deep page of
// 256 KB keeps it busy for minutes), the look takes a moment: well under a second in a release
// build, and within ten under the sanitizers on a machine busy with the other tests.
TEST(HelpPagePrecheck, DeepPagesAreLookedAtQuickly) {
    const int depth = 40000;
    for (const QString& html :
         {Repeat(QStringLiteral("<b>"), depth) + Repeat(QStringLiteral("</x>"), depth),
          Repeat(QStringLiteral("<b>"), depth) + Repeat(QStringLiteral("<td></table>"), depth / 4),
          Repeat(QStringLiteral("<head>"), depth) + Repeat(QStringLiteral("<body>"), depth),
          Repeat(QStringLiteral("<span><div>"), depth / 2) +
              Repeat(QStringLiteral("<p><dd><tr><th>"), depth / 4),
          // The close tag of a line break takes the parser back to the element around it.
          Repeat(QStringLiteral("<b>"), depth) + Repeat(QStringLiteral("<br><dd></br>"), depth / 4)}) {
        QElapsedTimer clock;
        clock.start();
        const HelpPageOutline outline = OutlineHelpPage(html);
        EXPECT_LT(clock.elapsed(), 10000) << html.left(20).toStdString();
        EXPECT_GE(outline.deepestNesting, depth / 2);
    }
}

}  // namespace
}  // namespace trainer
