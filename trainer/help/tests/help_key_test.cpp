#include "trainer/help/help_key.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "platform/testing/test_paths.h"
#include "trainer/help/tests/help_pages.h"

namespace trainer {
namespace {

class HelpKeyTest : public ::testing::Test {
protected:
    HelpKeyTest() {
        help.OpenUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        window.show();
    }
    std::string file = "/program/help/wordhelp.html";
    HelpKey help{[this] { return file; }};
    std::vector<QUrl> opened;
    QWidget window;
    QLineEdit* box = new QLineEdit;
};

TEST_F(HelpKeyTest, F1InAnyWindowOpensTheHelpFileOnce) {
    QTest::keyClick(box, Qt::Key_F1);
    QTest::keyClick(&window, Qt::Key_F1);
    QDialog dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 3u);
    for (const QUrl& url : opened) EXPECT_EQ(url, QUrl::fromLocalFile("/program/help/wordhelp.html"));
    // F1 went to the help, not into the box.
    EXPECT_EQ(box->text(), QString());
}

TEST_F(HelpKeyTest, NothingOpensWithoutAHelpFileOrOnceDisabledOrForOtherKeys) {
    QTest::keyClick(box, Qt::Key_F2);
    QTest::keyClick(box, Qt::Key_F1, Qt::ShiftModifier);
    file.clear();
    QTest::keyClick(box, Qt::Key_F1);
    file = "/program/help/wordhelp.html";
    help.SetEnabled(false);
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_TRUE(opened.empty());
    help.SetEnabled(true);
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(opened.size(), 1u);
}

// The visible windows of the application that show a page.
std::vector<QTextBrowser*> PageWindows() {
    std::vector<QTextBrowser*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* page = qobject_cast<QTextBrowser*>(w); page && page->isVisible())
            out.push_back(page);
    return out;
}

// Where the desktop cannot open the page (no browser launcher), F1 shows it in a window of the
// program's own, one window however often F1 is pressed.
TEST_F(HelpKeyTest, WithoutABrowserF1ShowsThePageInAWindowOfItsOwn) {
    QTemporaryDir dir;
    file = dir.filePath("wordhelp.html").toStdString();
    {
        QFile page(QString::fromStdString(file));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(
            "<html><head><title>拾语灯塔 帮助</title></head><body><h1>选择学习内容</h1></body></html>");
    }
    help.OpenUrl = [this](const QUrl& url) {
        opened.push_back(url);
        return false;
    };
    ASSERT_TRUE(PageWindows().empty());
    QTest::keyClick(box, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1u);
    auto pages = PageWindows();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0]->toPlainText().contains(QStringLiteral("选择学习内容")));
    EXPECT_EQ(pages[0]->windowTitle(), QStringLiteral("拾语灯塔 帮助"));
    EXPECT_EQ(pages[0]->source(), QUrl::fromLocalFile(QString::fromStdString(file)));

    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(PageWindows().size(), 1u);
    // Once the trainer's windows are gone, so is the page's.
    help.SetEnabled(false);
    EXPECT_TRUE(PageWindows().empty());
}

// Esc closes the trainer's own help window and goes nowhere else.
TEST_F(HelpKeyTest, EscClosesTheHelpWindow) {
    QTemporaryDir dir;
    file = dir.filePath("wordhelp.html").toStdString();
    {
        QFile page(QString::fromStdString(file));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body><p>x</p></body></html>");
    }
    help.OpenUrl = [](const QUrl&) { return false; };
    bool escapedToTheWindow = false;
    struct EscWatch : QObject {
        bool* seen;
        explicit EscWatch(bool* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                *seen = true;
            return false;
        }
    } watch(&escapedToTheWindow);
    window.installEventFilter(&watch);

    QTest::keyClick(box, Qt::Key_F1);
    auto pages = PageWindows();
    ASSERT_EQ(pages.size(), 1u);
    QTest::keyClick(pages[0], Qt::Key_Escape);
    EXPECT_TRUE(PageWindows().empty());
    QTest::keyClick(box, Qt::Key_F1);  // and F1 brings it back
    pages = PageWindows();
    ASSERT_EQ(pages.size(), 1u);
    QTest::keyClick(pages[0]->viewport(), Qt::Key_Escape);
    EXPECT_TRUE(PageWindows().empty());
    EXPECT_FALSE(escapedToTheWindow);
    // Elsewhere Esc is left alone.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(escapedToTheWindow);
}

// F1 on a help page past what a help page needs answers at once, without a crash: the window
// shows a plain message and the page's text instead of laying the page out. Pages whose tags
// Qt reads differently from what they seem to say are measured as Qt reads them.
struct EditedPage {
    const char* name;
    bool shownAsPage;  // fits as Qt reads it
};

class HelpKeyPages : public HelpKeyTest, public ::testing::WithParamInterface<EditedPage> {};

// n img elements of one blank picture of 5600 x 5600, each with a tag ended by a vertical tab
// and an address of its own.
std::string ManyBigPictures(const platform_testing::TempFolder& folder, int n) {
    testing::BlankPictures(folder, 1, 5600);
    std::string pictures;
    for (int i = 0; i < n; ++i) pictures += "<img\vsrc=\"big0.png?" + std::to_string(i) + "\">";
    return testing::Page(pictures);
}

TEST_P(HelpKeyPages, F1OnAnEditedPageAnswersAtOnce) {
    const std::string name = GetParam().name;
    platform_testing::TempFolder folder;
    file = folder.File("wordhelp.html");
    std::string html;
    if (name == "ThreeThousandNestedTables")
        html = testing::NestedTables(3000);
    else if (name == "TablesTwentyDeep")
        html = testing::NestedTables(20);
    else if (name == "TablesTwentyTwoDeep")
        html = testing::NestedTables(22);
    else if (name == "HundredThousandNestedListItems")
        html = testing::NestedLists(100000);
    else if (name == "SevenThousandTablesClosedInsideATableWithoutRows")
        html = testing::Page("<table>" + testing::Repeat("<td>x</table>", 7000));
    else if (name == "FortyBlankPicturesOf4000x4000")
        html = testing::Page(testing::BlankPictures(folder, 40, 4000));
    else if (name == "SixteenTablesEndedByAVerticalTabAroundAHundredCells")
        html = testing::NestedTables(16, "<table\v>", 100);
    else if (name == "TwentyOneTablesEndedByAVerticalTab")
        html = testing::NestedTables(21, "<table\v>");
    else if (name == "SixteenTablesWithANoBreakSpaceAroundAHundredCells")
        html = testing::NestedTables(16, "<table\u00a0>", 100);
    else if (name == "SixteenTablesWrittenWithAReferenceAroundAHundredCells")
        html = testing::NestedTables(16, "<t&#97;ble>", 100);
    else if (name == "SixteenNoTablesWithAnNbspEntityAroundAHundredCells")
        html = testing::NestedTables(16, "<table&nbsp;>", 100);
    else if (name == "TenBigPicturesAfterImgAndAVerticalTab")
        html = ManyBigPictures(folder, 10);
    else if (name == "FortyBigPicturesAfterImgAndAVerticalTab")
        html = ManyBigPictures(folder, 40);
    else if (name == "ABigBackgroundOfAStyleEndedByAVerticalTab") {
        testing::BlankPictures(folder, 1, 5600);
        html = testing::Page("<p>x", "<style\v>body { background-image: url(big0.png) }</style>");
    } else if (name == "ARunOf250000LettersAfterAScriptEndedByAVerticalTab")
        html = testing::Page("<script>x</script\v>" + std::string(250000, 'a'));
    else if (name == "APngWhoseTextInflatesTo8GB")
        html = testing::PicturePage(folder, "text.png", testing::crafted::PngOfInflatingText());
    else if (name == "FourPngsWhoseDataRunsOn7GiBPastTheirRows")
        html = testing::PicturePage(folder, "run.png", testing::crafted::PngRunningOn(), 4);
    else if (name == "AJpegOf40000Scans")
        html = testing::PicturePage(folder, "scans.jpg", testing::crafted::JpegOfManyScans());
    else if (name == "AGifWhoseDataRunsOnPastItsPixels")
        html = testing::PicturePage(folder, "run.gif", testing::crafted::GifRunningOn());
    else if (name == "TwoHundredGifsOfOnePixelOnAScreenOf5600x5600")
        html = testing::PicturePage(folder, "screen.gif", testing::crafted::GifOfABigScreen(), 200);
    else if (name == "AnIconHoldingAPngWhoseTextInflates")
        html = testing::PicturePage(folder, "icon.ico", testing::crafted::IcoOfInflatingText());
    ASSERT_FALSE(html.empty()) << name;
    folder.Write("wordhelp.html", html);
    help.OpenUrl = [](const QUrl&) { return false; };
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(box, Qt::Key_F1);
    for (QTextBrowser* page : PageWindows()) page->grab();  // laid out and drawn
    EXPECT_LT(clock.elapsed(), 5000);
    const auto pages = PageWindows();
    ASSERT_EQ(pages.size(), 1u);
    const QString shown = pages[0]->toPlainText();
    const bool told =
        shown.startsWith(QStringLiteral("帮助页 ")) &&
        (shown.contains(QStringLiteral("不能按网页显示")) || shown.contains(QStringLiteral("太大")));
    EXPECT_EQ(told, !GetParam().shownAsPage) << shown.left(200).toStdString();
    EXPECT_EQ(pages[0]->windowTitle(), GetParam().shownAsPage ? QStringLiteral("t") : QStringLiteral("帮助"));
}

INSTANTIATE_TEST_SUITE_P(
    EditedPages, HelpKeyPages,
    ::testing::Values(EditedPage{"ThreeThousandNestedTables", false}, EditedPage{"TablesTwentyDeep", false},
                      EditedPage{"TablesTwentyTwoDeep", false},
                      EditedPage{"HundredThousandNestedListItems", false},
                      EditedPage{"SevenThousandTablesClosedInsideATableWithoutRows", false},
                      EditedPage{"FortyBlankPicturesOf4000x4000", false},
                      EditedPage{"SixteenTablesEndedByAVerticalTabAroundAHundredCells", false},
                      EditedPage{"TwentyOneTablesEndedByAVerticalTab", false},
                      EditedPage{"SixteenTablesWithANoBreakSpaceAroundAHundredCells", false},
                      EditedPage{"SixteenTablesWrittenWithAReferenceAroundAHundredCells", false},
                      EditedPage{"SixteenNoTablesWithAnNbspEntityAroundAHundredCells", true},
                      EditedPage{"TenBigPicturesAfterImgAndAVerticalTab", false},
                      EditedPage{"FortyBigPicturesAfterImgAndAVerticalTab", false},
                      EditedPage{"ABigBackgroundOfAStyleEndedByAVerticalTab", false},
                      EditedPage{"ARunOf250000LettersAfterAScriptEndedByAVerticalTab", false},
                      // Pictures that Qt's own readers take many seconds over, for a picture of a
                      // few pixels: the page shows.
                      EditedPage{"APngWhoseTextInflatesTo8GB", true},
                      EditedPage{"FourPngsWhoseDataRunsOn7GiBPastTheirRows", true},
                      EditedPage{"AJpegOf40000Scans", true},
                      EditedPage{"AGifWhoseDataRunsOnPastItsPixels", true},
                      EditedPage{"AnIconHoldingAPngWhoseTextInflates", true},
                      // Each is a picture of 31 million pixels, as Qt decodes it.
                      EditedPage{"TwoHundredGifsOfOnePixelOnAScreenOf5600x5600", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped help page still shows as a page, drawn as the view draws it when it reads the
// page itself.
TEST_F(HelpKeyTest, TheShippedPageShowsAsAPageAsBefore) {
    file = testpaths::DataDir() + "/help/wordhelp.html";
    help.OpenUrl = [](const QUrl&) { return false; };
    QTest::keyClick(box, Qt::Key_F1);
    const auto pages = PageWindows();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->windowTitle(), QStringLiteral("拾语灯塔 帮助"));
    EXPECT_TRUE(pages[0]->toPlainText().contains(QStringLiteral("选择学习内容")));
    EXPECT_FALSE(pages[0]->toPlainText().contains(QStringLiteral("<h2>")));
    EXPECT_FALSE(pages[0]->toPlainText().contains(QStringLiteral("不能按网页显示")));

    QTextBrowser plain;
    plain.setWindowFlag(Qt::Window);
    plain.resize(pages[0]->size());
    plain.show();
    plain.setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    const QImage expected = plain.grab().toImage();
    const QImage shown = pages[0]->grab().toImage();
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected) << "the help window draws the shipped page differently";
    // Scrolled to its end, too.
    plain.verticalScrollBar()->setValue(plain.verticalScrollBar()->maximum());
    pages[0]->verticalScrollBar()->setValue(pages[0]->verticalScrollBar()->maximum());
    EXPECT_TRUE(pages[0]->grab().toImage() == plain.grab().toImage());
}

TEST_F(HelpKeyTest, ABrowserThatOpensThePageLeavesNoWindowOfOurs) {
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(PageWindows().empty());
}

}  // namespace
}  // namespace trainer
