/*
 * Tests CheckHelpPage, which reads a local help page and decides whether it fits the limits of a
 * help page, and HelpWindow, which shows the result. Each case writes HTML into a temporary folder
 * through the fixture and checks it. It then compares the HelpPageCheck's fits flag, problem
 * message, plain text and parsed document with what is expected. A refused page carries no
 * document but keeps its text, so the window can show the message above that text. Each refusal is
 * also timed, and must come back within a few seconds.
 */
#include "trainer/help/help_page.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/image/testing/test_gif.h"
#include "platform/testing/fifo.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/test_paths.h"
#include "trainer/help/help_window.h"
#include "trainer/help/tests/help_pages.h"

namespace trainer::testing {
namespace {

// Turns a local path into a file URL, the form that both CheckHelpPage and setSource take here.
QUrl Url(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

// Each test gets a fresh temporary folder, and Check overwrites the same page.html. A test may
// therefore check several pages in turn, with Path naming each of them.
class HelpPageTest : public ::testing::Test {
protected:
    // Writes the page as page.html and checks it.
    HelpPageCheck Check(const std::string& html) {
        folder.Write("page.html", html);
        return CheckHelpPage(Url(Path()));
    }
    std::string Path() const { return folder.File("page.html"); }
    platform_testing::TempFolder folder;
};

// The page shipped in the data folder must fit and parse, and its title and a known heading must
// reach the document.
TEST_F(HelpPageTest, TheShippedPageFits) {
    const HelpPageCheck check = CheckHelpPage(Url(testpaths::DataDir() + "/help/wordhelp.html"));
    EXPECT_TRUE(check.fits) << check.problem;
    EXPECT_TRUE(check.problem.empty());
    ASSERT_TRUE(check.document);
    EXPECT_EQ(check.document->metaInformation(QTextDocument::DocumentTitle), QStringLiteral("拾语灯塔 帮助"));
    EXPECT_TRUE(check.document->toPlainText().contains(QStringLiteral("选择学习内容")));
}

// Each page past what a help page needs is refused with what is past it; its text is kept.
TEST_F(HelpPageTest, PagesPastTheLimitsAreRefusedWithTheReason) {
    // Each case names a page generator and a part of the expected message. The generators run
    // inside the loop, so the pictures they write land in the fixture's folder just before the
    // check.
    struct Case {
        const char* name;
        std::function<std::string()> page;
        std::string told;  // a part of the problem
    };
    // Worked counts: NestedLists(12000) opens ul and li per level, 24000 elements, and html and
    // body bring it to 24002. 63 divisions give 65 against the limit of 64. 9000 paragraphs plus
    // html, head, title and body give 9004 tags.
    const Case cases[] = {
        {"3,000 nested tables", [] { return NestedTables(3000); }, "表格嵌套 3000 层，最多 8 层"},
        {"tables 20 deep", [] { return NestedTables(20); }, "表格嵌套 20 层"},
        {"tables 9 deep", [] { return NestedTables(9); }, "表格嵌套 9 层"},
        {"tables 16 deep, their tags ended by a vertical tab",
         [] { return NestedTables(16, "<table\v>", 100); }, "表格嵌套 16 层"},
        {"tables 16 deep, a no-break space after their tags",
         [] { return NestedTables(16, "<table\u00a0>", 100); }, "表格嵌套 16 层"},
        {"tables 16 deep, written with a reference", [] { return NestedTables(16, "<t&#97;ble>", 100); },
         "表格嵌套 16 层"},
        // The parser nests no table in another here; its importer, left inside each table it
        // closes, nests them all.
        {"7,000 tables closed inside a table element without rows",
         [] { return Page("<table>" + Repeat("<td>x</table>", 7000)); }, "表格嵌套 7000 层"},
        {"lists 12,000 deep", [] { return NestedLists(12000); }, "标记嵌套 24002 层，最多 64 层"},
        {"divisions 63 deep", [] { return Page(Repeat("<div>", 63)); }, "标记嵌套 65 层"},
        {"9,000 paragraphs", [] { return Page(Repeat("<p>x", 9000)); }, "标记 9004 个，最多 8000 个"},
        {"cells 20480 wide", [] { return Page("<table><tr>" + Repeat("<td colspan=20480>x", 10)); },
         "表格单元格"},
        {"a style sheet read again at each of 100 close tags",
         [] {
             // Twenty nested divisions and 2000 bold runs give the sheet's descendant rules many
             // elements to match, and the refusal names style sheet matching.
             return Page(Repeat("<div>", 20) + Repeat("<b>x</b>", 2000),
                         "<style>" + Repeat(".a *{color:red}", 10) + Repeat("</x>", 100) + "</style>");
         },
         "样式表匹配"},
        {"eight tables deep around a thousand cells", [] { return NestedTables(8, "<table>", 1000); },
         "排版量"},
        {"a word of 5,000 letters", [] { return Page("<p>" + std::string(5000, 'a')); },
         "一段无处断行的文字长 5000 个字符，最多 4096 个字符"},
        {"a run of 250,000 letters after \"</script\\v>\"",
         [] { return Page("<script>x</script\v>" + std::string(250000, 'a')); },
         "一段无处断行的文字长 250000 个字符"},
        {"600 pictures", [] { return Page(Repeat("<img src=\"x.png\">", 600)); }, "图片 600 处，最多 500 处"},
        {"40 blank pictures of 4000 x 4000", [this] { return Page(BlankPictures(folder, 40, 4000)); },
         "图片共 3200 万像素，最多 1600 万像素"},
        {"ten pictures after \"<img\\v\" of 5600 x 5600 (one file)",
         [this] {
             // One 5600 x 5600 file is 31.36 million pixels, already past the 16 million limit.
             // Ten query strings make ten addresses of that file, and the expected total of 31.36
             // million is a single picture's count.
             BlankPictures(folder, 1, 5600);
             std::string pictures;
             for (int i = 0; i < 10; ++i) pictures += "<img\vsrc=\"big0.png?" + std::to_string(i) + "\">";
             return Page(pictures);
         },
         "图片共 3136 万像素"},
        {"a background of \"<style\\v>\" of 5600 x 5600",
         [this] {
             // The picture is named only by a CSS background inside a style element whose tag ends
             // with a vertical tab, so the check must read that sheet as well.
             BlankPictures(folder, 1, 5600);
             return Page("<p>x", "<style\v>body { background-image: url(big0.png) }</style>");
         },
         "图片共 3136 万像素"},
        {"a table background",
         [this] {
             // big0.png is both the table's background and an img after the table. The expected
             // total is one picture's 5000 x 5000 = 25 million.
             return Page("<table background=\"big0.png\"><tr><td>x</table>" + BlankPictures(folder, 1, 5000));
         },
         "图片共 2500 万像素"},
        {"pictures of a linked style sheet",
         [this] {
             // sheet.css and more.css import each other, so following imports must stop at a sheet
             // already read. Their rules name big0.png and big1.png at 9 million pixels each,
             // which gives 18 million.
             BlankPictures(folder, 2, 3000);
             folder.Write("sheet.css", "@import url(more.css); p { background-image: url(big0.png) }");
             folder.Write("more.css", "@import 'sheet.css'; td { background-image: url('big1.png') }");
             return Page("<p>x<table><tr><td>y</table>",
                         "<link rel=\"stylesheet\" type=\"text/css\" href=\"sheet.css\">");
         },
         "图片共 1800 万像素"},
        {"a picture in the page",
         [] {
             // A 5000 x 5000 PNG carried inside a data URL counts like a file, at 25 million
             // pixels.
             QImage blank(5000, 5000, QImage::Format_Mono);
             blank.fill(0);
             QByteArray png;
             QBuffer buffer(&png);
             buffer.open(QIODevice::WriteOnly);
             blank.save(&buffer, "PNG");
             return Page("<img src=\"data:image/png;base64," + png.toBase64().toStdString() + "\">");
         },
         "图片共 2500 万像素"},
        {"a picture of 9 MB",
         [this] {
             // The file's size alone, 9 << 20 bytes, passes the 8 MB allowed for one picture file.
             folder.WriteSized("huge.png", "", std::uint64_t{9} << 20);
             return Page("<img src=\"huge.png\">");
         },
         "大于 8 MB"},
        {"a style sheet of 300 KB",
         [this] {
             // The page itself is tiny, but the 300 KB sheet it imports counts toward the 256 KB
             // allowed for a page together with its sheets.
             folder.WriteSized("big.css", "p { }", 300 * 1024);
             return Page("x", "<style>@import \"big.css\";</style>");
         },
         "连同样式表超过 256 KB"},
        {"nested tables in UTF-16",
         [] {
             // FF FE is the UTF-16 little-endian byte order mark, and each ASCII byte is followed
             // by a zero byte. The nesting must therefore be found after decoding, not in the raw
             // bytes.
             const std::string ascii = NestedTables(12);
             std::string utf16 = "\xFF\xFE";
             for (char c : ascii) utf16 += std::string{c, '\0'};
             return utf16;
         },
         "表格嵌套 12 层"},
    };
    // Every case must be refused within three seconds, with a message naming the page path and
    // including its reason, and must carry no document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        const HelpPageCheck check = Check(c.page());
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_FALSE(check.fits);
        EXPECT_NE(check.problem.find("帮助页 " + Path() + " 不能按网页显示："), std::string::npos)
            << check.problem;
        EXPECT_NE(check.problem.find(c.told), std::string::npos) << check.problem;
        EXPECT_FALSE(check.document);
    }
    // The full message ends with a sentence saying that only the text follows, and the text of
    // 3000 nested tables is their single x.
    const HelpPageCheck tables = Check(NestedTables(3000));
    EXPECT_EQ(tables.text, "x");
    EXPECT_EQ(tables.problem,
              "帮助页 " + Path() + " 不能按网页显示：表格嵌套 3000 层，最多 8 层。下面只显示它的文字。");
    // Script content up to a close tag ended by a vertical tab is left out of the text. The
    // paragraph ends with a line break before the 5000 letters.
    const HelpPageCheck run = Check(Page("<script>x</script\v><p>a b</p>" + std::string(5000, 'c')));
    EXPECT_EQ(run.text, "a b\n" + std::string(5000, 'c'));
}

// Each page sits just within a limit. There are 8 tables deep, 62 divisions (64 with html and
// body) and 7990 paragraphs (7994 tags). There is also a 4096-letter word, 500 missing pictures
// and 60,000 Han characters in one run. Last, four 2000 x 2000 pictures total 16 million pixels,
// with big0.png named a fifth time.
TEST_F(HelpPageTest, PagesWithinTheLimitsFit) {
    for (const std::string& html :
         {NestedTables(8), Page(Repeat("<div>", 62)), Page(Repeat("<p>x", 7990)),
          Page("<p>" + std::string(4096, 'a')), Page(Repeat("<img src=\"missing.png\">", 500)),
          Page(Repeat("汉", 60000)), Page(BlankPictures(folder, 4, 2000) + "<img src=\"big0.png\">"),
          // To Qt's parser these are no tables: only their rows bring one.
          NestedTables(16, "<table&nbsp;>", 100), NestedTables(16, "<table&#32;>", 100)}) {
        const HelpPageCheck check = Check(html);
        EXPECT_TRUE(check.fits) << check.problem;
        EXPECT_TRUE(check.document);
    }
}

TEST_F(HelpPageTest, APageThatCannotBeReadIsToldWithoutItsText) {
    // A page of 256 KB plus one byte is refused as too big, and no text comes with the message.
    folder.WriteSized("page.html", "<html>", 256 * 1024 + 1);
    HelpPageCheck check = CheckHelpPage(Url(Path()));
    EXPECT_FALSE(check.fits);
    EXPECT_EQ(check.problem, "帮助页 " + Path() + " 太大（超过 256 KB），不能显示。");
    EXPECT_EQ(check.text, "");
    // A missing file gets the cannot-read message, with the path as it was given.
    check = CheckHelpPage(Url(folder.File("missing.html")));
    EXPECT_EQ(check.problem, "无法读取帮助页 " + folder.File("missing.html") + "。");
    // A page from elsewhere is not read.
    check = CheckHelpPage(QUrl("https://example.com/help.html"));
    EXPECT_FALSE(check.fits);
    EXPECT_EQ(check.problem, "无法读取帮助页 https://example.com/help.html。");
}

// A FIFO where a picture should be would keep the view waiting: the page is refused at once.
TEST_F(HelpPageTest, APictureThatIsNoFileIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading blocks until a writer appears. The check must return without
    // waiting on that path and must name it as not a regular file.
    ASSERT_TRUE(platform_testing::MakeFifo(folder.File("pipe.png")));
    HelpPageCheck check;
    EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn(
        {folder.File("pipe.png")}, [&] { check = Check(Page("<img src=\"pipe.png\">")); }));
    EXPECT_FALSE(check.fits);
    EXPECT_NE(check.problem.find("图片 " + folder.File("pipe.png") + " 不是普通文件"), std::string::npos);
}

// The height the view gives a page of one picture.
qreal ShownHeight(QTextDocument* document) {
    // Lays the document out at a fixed width, so its height follows from the sizes of the pictures
    // it holds.
    document->setTextWidth(800);
    return document->documentLayout()->documentSize().height();
}

// The document shown holds the pictures as they were read and measured: a picture replaced on
// the disk afterwards, or one found only in the working folder, is not what it shows.
TEST_F(HelpPageTest, TheDocumentShowsOnlyWhatWasRead) {
    // The 40 x 40 picture is read during the check. Afterwards big0.png and a working-folder
    // elsewhere.png both become 600 x 600.
    BlankPictures(folder, 1, 40);
    HelpPageCheck check = Check(Page("<img src=\"big0.png\"><img src=\"elsewhere.png\">"));
    ASSERT_TRUE(check.fits) << check.problem;
    platform_testing::TempFolder working;
    QImage large(600, 600, QImage::Format_Mono);
    large.fill(0);
    ASSERT_TRUE(large.save(QString::fromStdString(folder.File("big0.png")), "PNG"));
    ASSERT_TRUE(large.save(QString::fromStdString(working.File("elsewhere.png")), "PNG"));
    // The current folder is switched only around the layout, so a relative elsewhere.png would
    // resolve there if the document looked it up.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(working.Path()));
    const qreal height = ShownHeight(check.document.get());
    QDir::setCurrent(before);
    // A height under 100 pixels means the 40-pixel picture read at check time is shown and
    // elsewhere.png stays missing. Either 600 x 600 file would make the page taller.
    EXPECT_LT(height, 100);
}

// Pictures of the kinds learners use show as Qt's own readers show them, whatever their names; an
// icon file shows as a missing picture.
TEST_F(HelpPageTest, PicturesShowAsQtReadsThem) {
    // A 37 x 23 scene with varying colour and alpha, so a reader that drops alpha or rescales
    // would give a different picture.
    QImage scene(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < scene.height(); ++y)
        for (int x = 0; x < scene.width(); ++x) scene.setPixel(x, y, qRgba(x * 7, y * 11, 128, 255 - x * 3));
    // Encodes the scene in memory with Qt's own writer for the named format.
    auto saved = [&scene](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        scene.save(&buffer, format);
        return bytes;
    };
    using image::testing::WriteGif;
    // The last two files hold a format other than the one their extension names, so the expected
    // picture comes from the bytes, as QImage::fromData reads them.
    const struct {
        const char* name;
        QByteArray file;
    } pictures[] = {
        {"a.png", saved("png")},
        {"b.jpg", saved("jpeg")},
        {"c.gif", WriteGif({30, 20, 16, 0, {{0, 0, 30, 20}, {5, 5, 4, 4}}})},
        {"d.gif", WriteGif({30, 20, 8, 0, {{3, 2, 17, 11, true, 1}}})},
        {"e.bmp", saved("bmp")},
        {"png.gif", saved("png")},
        {"gif.jpg", WriteGif({9, 9, 4, 0, {{0, 0, 9, 9}}})},
    };
    std::string page;
    for (const auto& p : pictures) {
        folder.Write(p.name, p.file.toStdString());
        page += "<img src=\"" + std::string(p.name) + "\">";
    }
    folder.Write("f.ico", image::testing::IcoHolding(saved("png")).toStdString());
    page += "<img src=\"f.ico\">";
    const HelpPageCheck check = Check(Page(page));
    ASSERT_TRUE(check.fits) << check.problem;
    // Reads back the pixmap the document holds for a file's URL and converts it to one format, so
    // pictures compare pixel for pixel.
    auto shown = [&check, this](const char* name) {
        return check.document->resource(QTextDocument::ImageResource, Url(folder.File(name)))
            .value<QPixmap>()
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        // The expected picture is what Qt decodes from the same bytes, whatever the file is
        // called.
        const QImage qt = QImage::fromData(p.file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(qt.isNull());
        EXPECT_TRUE(shown(p.name) == qt);
    }
    EXPECT_LE(shown("f.ico").width(), 16) << "the sign for a missing picture, not the icon's 37 x 23";
}

// The window shows a page that fits as a page, one that does not as its plain text, and a link
// or a step back to a page past the limits is refused as F1 would be.
TEST_F(HelpPageTest, TheWindowShowsTheCheckedPageOrItsText) {
    // deep.html, 30 tables deep, is refused, while other.html fits, and page.html links to
    // deep.html.
    folder.Write("deep.html", NestedTables(30));
    folder.Write("other.html", Page("<p>其他</p>"));
    folder.Write("page.html", Page("<h1>选择学习内容</h1><a href=\"deep.html\">deep</a>"));
    HelpWindow window;
    window.resize(720, 560);
    window.show();
    window.setSource(Url(Path()));
    EXPECT_EQ(window.Refusal(), "");
    // Page sets every generated page's title to t.
    EXPECT_EQ(window.documentTitle(), "t");
    EXPECT_TRUE(window.toPlainText().contains("选择学习内容"));

    QElapsedTimer clock;
    clock.start();
    window.setSource(Url(folder.File("deep.html")));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_NE(window.Refusal().find("表格嵌套 30 层"), std::string::npos);
    // A refused page shows the message, then a blank line, then the page's text x.
    EXPECT_EQ(window.toPlainText().toStdString(), window.Refusal() + "\n\nx");

    // Mended, the same page shows again.
    folder.Write("deep.html", NestedTables(3));
    window.setSource(Url(folder.File("deep.html")));
    EXPECT_EQ(window.Refusal(), "");
    EXPECT_EQ(window.toPlainText().trimmed(), "x");

    // Going back checks the page as it stands now.
    window.setSource(Url(folder.File("other.html")));
    EXPECT_TRUE(window.toPlainText().contains("其他"));
    folder.Write("deep.html", NestedTables(30));
    // backward reads deep.html from disk again, now 30 deep, rather than showing the 3-deep
    // version seen before.
    window.backward();
    EXPECT_NE(window.Refusal().find("表格嵌套 30 层"), std::string::npos);
    folder.Write("deep.html", NestedTables(2));
    window.forward();
    // forward then backward lands on deep.html once more; it is now 2 deep, and it shows as a
    // page.
    window.backward();
    EXPECT_EQ(window.Refusal(), "");
    EXPECT_EQ(window.toPlainText().trimmed(), "x");
}

}  // namespace
}  // namespace trainer::testing
