/*
 * Tests CheckHelpPage on pages written to a scratch folder. The shipped help fits and comes back
 * byte for byte. Each page past a limit on nesting, element count, unbroken text, pictures, pixels
 * or size is refused with a message naming its path and the limit, and keeps only its plain text.
 * The last test drives HelpWindow, which shows a fitting page as a page and a refused one as its
 * refusal followed by its text.
 */
#include "trainer/core/help_page.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/testing/fifo.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/test_paths.h"
#include "trainer/core/help_window.h"
#include "trainer/core/tests/help_pages.h"

namespace trainer::testing {
namespace {

// CheckHelpPage examines local file URLs; a page from another scheme fits without being checked,
// as the https case shows.
QUrl Url(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

class HelpPageTest : public ::testing::Test {
protected:
    // Writes the page as page.html and checks it.
    HelpPageCheck Check(const std::string& html) {
        folder.Write("page.html", html);
        // Every Check overwrites the same page.html, so every problem text names the same path.
        return CheckHelpPage(Url(Path()));
    }
    std::string Path() const { return folder.File("page.html"); }
    platform_testing::TempFolder folder;
};

TEST_F(HelpPageTest, TheShippedPageFits) {
    const HelpPageCheck check = CheckHelpPage(Url(testpaths::DataDir() + "/help/wordhelp.html"));
    EXPECT_TRUE(check.fits) << check.problem;
    EXPECT_TRUE(check.problem.empty());
    EXPECT_EQ(check.page.toStdString(),
              platform_testing::ReadBytes(testpaths::DataDir() + "/help/wordhelp.html"));
}

// Each page past what a help page needs is refused with what is past it; its text is kept.
TEST_F(HelpPageTest, PagesPastTheLimitsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::function<std::string()> page;
        std::string told;  // a part of the problem
    };
    const Case cases[] = {
        {"3,000 nested tables", [] { return NestedTables(3000); }, "表格嵌套 3000 层，最多 8 层"},
        {"tables 20 deep", [] { return NestedTables(20); }, "表格嵌套 20 层"},
        {"tables 9 deep", [] { return NestedTables(9); }, "表格嵌套 9 层"},
        {"lists 12,000 deep", [] { return NestedLists(12000); }, "标记嵌套 24002 层，最多 64 层"},
        {"divisions 63 deep", [] { return Page(Repeat("<div>", 63)); }, "标记嵌套 65 层"},
        {"9,000 paragraphs", [] { return Page(Repeat("<p>x", 9000)); }, "标记 9004 个，最多 8000 个"},
        {"a word of 5,000 letters", [] { return Page("<p>" + std::string(5000, 'a')); },
         "一段无处断行的文字长 5000 个字符，最多 4096 个字符"},
        {"600 pictures", [] { return Page(Repeat("<img src=\"x.png\">", 600)); }, "图片 600 处，最多 500 处"},
        {"40 blank pictures of 4000 x 4000", [this] { return Page(BlankPictures(folder, 40, 4000)); },
         "图片共 64000 万像素，最多 1600 万像素"},
        {"a table background",
         [this] {
             // One 5000 x 5000 file gives the expected 25 million pixels, past the 16 million
             // limit.
             return Page("<table background=\"big0.png\"><tr><td>x</table>" + BlankPictures(folder, 1, 5000));
         },
         "图片共 2500 万像素"},
        {"pictures of a linked style sheet",
         [this] {
             // Two 3000 x 3000 files of 9 million pixels each reach the page only through style
             // sheets that import each other, so the check follows imports, ends despite the loop,
             // and counts 18 million.
             BlankPictures(folder, 2, 3000);
             folder.Write("sheet.css", "@import url(more.css); p { background-image: url(big0.png) }");
             folder.Write("more.css", "@import 'sheet.css'; td { background-image: url('big1.png') }");
             return Page("<p>x", "<link rel=\"stylesheet\" href=\"sheet.css\">");
         },
         "图片共 1800 万像素"},
        {"a picture in the page",
         [] {
             // A blank one-bit picture makes a small PNG, yet its 25 million pixels must still be
             // found inside the data URL.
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
             // 9 << 20 bytes is 9 MB, past the 8 MB bound in the expected text.
             folder.WriteSized("huge.png", "", std::uint64_t{9} << 20);
             return Page("<img src=\"huge.png\">");
         },
         "大于 8 MB"},
        {"a style sheet of 300 KB",
         [this] {
             // The page itself is small; the imported 300 KB sheet pushes the total past 256 KB.
             folder.WriteSized("big.css", "p { }", 300 * 1024);
             return Page("x", "<style>@import \"big.css\";</style>");
         },
         "连同样式表超过 256 KB"},
        {"nested tables in UTF-16",
         [] {
             const std::string ascii = NestedTables(12);
             // A little-endian byte order mark, then each ASCII byte followed by a zero byte, so
             // the 12 tables are seen only if the check decodes UTF-16.
             std::string utf16 = "\xFF\xFE";
             for (char c : ascii) utf16 += std::string{c, '\0'};
             return utf16;
         },
         "表格嵌套 12 层"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HelpPageCheck check = Check(c.page());
        EXPECT_FALSE(check.fits);
        EXPECT_NE(check.problem.find("帮助页 " + Path() + " 不能按网页显示："), std::string::npos)
            << check.problem;
        EXPECT_NE(check.problem.find(c.told), std::string::npos) << check.problem;
        // A refused page comes back with an empty page, leaving only its text to show.
        EXPECT_TRUE(check.page.isEmpty());
    }
    const HelpPageCheck tables = Check(NestedTables(3000));
    // The text of 3000 nested tables is just the x in the innermost cell.
    EXPECT_EQ(tables.text, "x");
    EXPECT_EQ(tables.problem,
              "帮助页 " + Path() + " 不能按网页显示：表格嵌套 3000 层，最多 8 层。下面只显示它的文字。");
}

TEST_F(HelpPageTest, PagesWithinTheLimitsFit) {
    // Each page sits at or near a limit: 8 tables; 62 divisions, or 64 levels with html and body;
    // 7990 paragraphs, or 7994 elements; a 4096-letter word; 500 missing pictures; 60000 East
    // Asian characters; and four 2000 x 2000 files making 16 million pixels, where big0 named
    // twice counts only once.
    for (const std::string& html :
         {NestedTables(8), Page(Repeat("<div>", 62)), Page(Repeat("<p>x", 7990)),
          Page("<p>" + std::string(4096, 'a')), Page(Repeat("<img src=\"missing.png\">", 500)),
          Page(Repeat("汉", 60000)), Page(BlankPictures(folder, 4, 2000) + "<img src=\"big0.png\">")}) {
        const HelpPageCheck check = Check(html);
        EXPECT_TRUE(check.fits) << check.problem;
        EXPECT_EQ(check.page.toStdString(), html);
    }
}

TEST_F(HelpPageTest, APageThatCannotBeReadIsToldWithoutItsText) {
    // One byte past 256 KB: the page is not read, so there is no text to offer either.
    folder.WriteSized("page.html", "<html>", 256 * 1024 + 1);
    HelpPageCheck check = CheckHelpPage(Url(Path()));
    EXPECT_FALSE(check.fits);
    EXPECT_EQ(check.problem, "帮助页 " + Path() + " 太大（超过 256 KB），不能显示。");
    EXPECT_EQ(check.text, "");
    // A missing file gets a message of its own that names the path.
    check = CheckHelpPage(Url(folder.File("missing.html")));
    EXPECT_EQ(check.problem, "无法读取帮助页 " + folder.File("missing.html") + "。");
    // A page from elsewhere is the view's own business.
    EXPECT_TRUE(CheckHelpPage(QUrl("https://example.com/help.html")).fits);
}

// A FIFO where a picture should be would keep the view waiting: the page is refused at once.
TEST_F(HelpPageTest, APictureThatIsNoFileIsRefusedWithoutWaiting) {
    // A named pipe stands where the picture should be; the check must see that it is not a regular
    // file and return without waiting on it.
    ASSERT_TRUE(platform_testing::MakeFifo(folder.File("pipe.png")));
    HelpPageCheck check;
    EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn(
        {folder.File("pipe.png")}, [&] { check = Check(Page("<img src=\"pipe.png\">")); }));
    EXPECT_FALSE(check.fits);
    EXPECT_NE(check.problem.find("图片 " + folder.File("pipe.png") + " 不是普通文件"), std::string::npos);
}

// The window shows a page that fits as a page, one that does not as its plain text, and a link
// to a page past the limits is refused as F1 would be.
TEST_F(HelpPageTest, TheWindowShowsTheCheckedPageOrItsText) {
    folder.Write("deep.html", NestedTables(30));
    folder.Write("page.html", Page("<h1>选择学习内容</h1><a href=\"deep.html\">deep</a>"));
    HelpWindow window;
    window.resize(720, 560);
    window.show();
    window.setSource(Url(Path()));
    EXPECT_EQ(window.Refusal(), "");
    EXPECT_EQ(window.documentTitle(), "t");
    EXPECT_TRUE(window.toPlainText().contains("选择学习内容"));

    QElapsedTimer clock;
    clock.start();
    window.setSource(Url(folder.File("deep.html")));
    // Thirty nested tables are refused within five seconds instead of being laid out.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_NE(window.Refusal().find("表格嵌套 30 层"), std::string::npos);
    // A refused page shows the refusal, a blank line, and then the page's text.
    EXPECT_EQ(window.toPlainText().toStdString(), window.Refusal() + "\n\nx");

    // Mended, the same page shows again.
    folder.Write("deep.html", NestedTables(3));
    // The window checks the file again on each setSource, so the mended page is accepted.
    window.setSource(Url(folder.File("deep.html")));
    EXPECT_EQ(window.Refusal(), "");
    EXPECT_EQ(window.toPlainText().trimmed(), "x");
}

}  // namespace
}  // namespace trainer::testing
