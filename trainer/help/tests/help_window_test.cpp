/*
 * Tests HelpViewer, which reads page paths as lines from one pipe and shows each in its
 * HelpWindow. It writes a line per outcome to another pipe: shown with the title, told with the
 * refusal, or open with an outside link. The fixture owns both pipes and a temporary folder and
 * builds the viewer from the pipe ends. Each test writes pages, asks for them through Show or Ask,
 * and reads the answer with NextLine while Qt events run. Further tests cover Esc, costly pages
 * answering within five seconds, pixel equality with a plain QTextBrowser, and tooltips from title
 * attributes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

#include <fcntl.h>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/process/self_limits.h"
#include "platform/testing/fifo.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/test_paths.h"
#include "trainer/help/help_viewer.h"
#include "trainer/help/help_window.h"
#include "trainer/help/tests/help_pages.h"

namespace trainer {
namespace {

// A viewer that reads its pages from a pipe and writes its lines into another, as the trainer
// has it.
class HelpViewerTest : public ::testing::Test {
protected:
    // Asks for a page as the trainer does.
    void Ask(const std::string& path) {
        // One newline-ended path per line, and the write is asserted to take the whole line at
        // once.
        const std::string line = path + "\n";
        ASSERT_EQ(::write(pipes_.in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // The next line the viewer writes, waiting for it while the events run; "" when none came.
    std::string NextLine(int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            char c;
            // Reads one byte at a time from the non-blocking end until a newline. A partial line
            // is kept in written_ across calls, so a line cut off by the timeout is finished by
            // the next call. Between empty reads, qWait lets the viewer's events, and so its
            // writes, run.
            while (::read(pipes_.out[0], &c, 1) == 1) {
                if (c == '\n') {
                    std::string line;
                    // swap hands back the line and leaves written_ empty for the next one.
                    line.swap(written_);
                    return line;
                }
                written_ += c;
            }
            QTest::qWait(10);
        }
        return {};
    }

    // in carries requests to the viewer and out carries its answers. out's read end is made
    // non-blocking so NextLine can poll it without hanging.
    struct Pipes {
        Pipes() {
            if (::pipe(in) != 0 || ::pipe(out) != 0)
                ADD_FAILURE() << "no pipes";
            ::fcntl(out[0], F_SETFL, O_NONBLOCK);
        }
        ~Pipes() {
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        }
        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
    } pipes_;
    std::string written_;
    platform_testing::TempFolder folder;
    // Declared after pipes_, so members in declaration order build the viewer from pipes already
    // opened and destroy it before ~Pipes closes them.
    HelpViewer viewer{pipes_.in[0], pipes_.out[1], nullptr};
};

// Show writes shown, a tab and the title once the page is drawn. The window takes that title and
// the fixed size.
TEST_F(HelpViewerTest, ShowsThePageAndSaysSoOnceItIsDrawn) {
    folder.Write("wordhelp.html",
                 "<html><head><title>拾语灯塔 帮助</title></head><body><h1>选择学习内容</h1></body></html>");
    viewer.Show(QString::fromStdString(folder.File("wordhelp.html")));
    EXPECT_EQ(NextLine(), "shown\t拾语灯塔 帮助");
    EXPECT_TRUE(viewer.window().isVisible());
    EXPECT_EQ(viewer.window().windowTitle(), QStringLiteral("拾语灯塔 帮助"));
    EXPECT_TRUE(viewer.window().toPlainText().contains(QStringLiteral("选择学习内容")));
    EXPECT_EQ(viewer.window().size(), QSize(HelpViewer::kWidth, HelpViewer::kHeight));
}

// Each line on its input shows a page again, read as it stands then.
TEST_F(HelpViewerTest, ALineOnItsInputShowsThePageAsItStandsNow) {
    folder.Write("wordhelp.html", testing::Page("<p>一</p>"));
    viewer.Show(QString::fromStdString(folder.File("wordhelp.html")));
    EXPECT_EQ(NextLine(), "shown\tt");
    folder.Write("wordhelp.html", testing::Page("<p>二</p>"));
    Ask(folder.File("wordhelp.html"));
    EXPECT_EQ(NextLine(), "shown\tt");
    EXPECT_TRUE(viewer.window().toPlainText().contains(QStringLiteral("二")));
    // A page past what a help page needs is told as its text.
    folder.Write("wordhelp.html", testing::NestedTables(30));
    Ask(folder.File("wordhelp.html"));
    const std::string told = NextLine();
    // rfind at position 0 is a starts-with test: the line must begin with told, a tab and the page
    // prefix.
    EXPECT_EQ(told.rfind("told\t帮助页 ", 0), 0u) << told;
    EXPECT_NE(told.find("表格嵌套 30 层"), std::string::npos) << told;
    // A refused page leaves the window with the general help title instead of the page's t.
    EXPECT_EQ(viewer.window().windowTitle(), QStringLiteral("帮助"));
}

// A link to a web or mail address is handed on, for the trainer to open; the page stays.
TEST_F(HelpViewerTest, ALinkElsewhereIsHandedOnAndThePageStays) {
    folder.Write("wordhelp.html", testing::Page("<p>一</p>"));
    viewer.Show(QString::fromStdString(folder.File("wordhelp.html")));
    EXPECT_EQ(NextLine(), "shown\tt");
    // The URL holds a Han character and a space. The line handed on has them percent-encoded, the
    // character as its UTF-8 bytes and the space as %20, so it stays one tab-separated line.
    viewer.window().setSource(QUrl(QStringLiteral("https://example.org/词?a=1 b")));
    EXPECT_EQ(NextLine(1000), "open\thttps://example.org/%E8%AF%8D?a=1%20b");
    EXPECT_TRUE(viewer.window().toPlainText().contains(QStringLiteral("一")));
    EXPECT_EQ(viewer.window().Refusal(), "");
}

// Esc closes the window and goes nowhere else.
TEST_F(HelpViewerTest, EscClosesTheWindow) {
    QLineEdit other;
    other.show();
    bool escapedToTheOther = false;
    // Records any Esc press that reaches the other widget and lets the event through.
    struct EscWatch : QObject {
        bool* seen;
        explicit EscWatch(bool* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                *seen = true;
            return false;
        }
    } watch(&escapedToTheOther);
    other.installEventFilter(&watch);

    folder.Write("wordhelp.html", testing::Page("<p>x</p>"));
    viewer.Show(QString::fromStdString(folder.File("wordhelp.html")));
    ASSERT_TRUE(viewer.window().isVisible());
    // Esc on the viewport and Esc on the window itself both close it, and neither press may reach
    // other.
    QTest::keyClick(viewer.window().viewport(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.window().isVisible());
    viewer.Show(QString::fromStdString(folder.File("wordhelp.html")));
    QTest::keyClick(&viewer.window(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.window().isVisible());
    EXPECT_FALSE(escapedToTheOther);
    // Esc sent to other directly is seen, which shows the filter works and that the false above
    // means something.
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_TRUE(escapedToTheOther);
}

struct EditedPage {
    const char* name;
    bool shownAsPage;  // fits as Qt reads it
};

class HelpViewerPages : public HelpViewerTest, public ::testing::WithParamInterface<EditedPage> {};

// n img elements of one blank picture of 5600 x 5600, each with a tag ended by a vertical tab
// and an address of its own.
std::string ManyBigPictures(const platform_testing::TempFolder& folder, int n) {
    // One 5600 x 5600 file of 31.36 million pixels, referenced n times under distinct query
    // strings so that each is an address of its own.
    testing::BlankPictures(folder, 1, 5600);
    std::string pictures;
    for (int i = 0; i < n; ++i) pictures += "<img\vsrc=\"big0.png?" + std::to_string(i) + "\">";
    return testing::Page(pictures);
}

TEST_P(HelpViewerPages, AnEditedPageAnswersAtOnce) {
    const std::string name = GetParam().name;
    // This local folder shadows the fixture's, so the page and its pictures are written here.
    platform_testing::TempFolder folder;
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
    // A name with no branch above leaves html empty and fails here, instead of showing an empty
    // page.
    ASSERT_FALSE(html.empty()) << name;
    folder.Write("wordhelp.html", html);
    QElapsedTimer clock;
    clock.start();
    viewer.Show(QString::fromStdString(folder.File("wordhelp.html")));
    // grab lays the page out and paints it, so slow layout or decoding counts toward the five
    // seconds.
    viewer.window().grab();  // laid out and drawn
    EXPECT_LT(clock.elapsed(), 5000);
    const QString shown = viewer.window().toPlainText();
    // A refusal shows as text that starts with the page prefix and holds either the not-as-page
    // wording or the too-big wording.
    const bool told =
        shown.startsWith(QStringLiteral("帮助页 ")) &&
        (shown.contains(QStringLiteral("不能按网页显示")) || shown.contains(QStringLiteral("太大")));
    EXPECT_EQ(told, !GetParam().shownAsPage) << shown.left(200).toStdString();
    EXPECT_EQ(viewer.window().windowTitle(),
              GetParam().shownAsPage ? QStringLiteral("t") : QStringLiteral("帮助"));
}

// Test names come from the parameter names, which are also the keys of the chain above. A misspelt
// name matches no branch and fails the assertion on html.
INSTANTIATE_TEST_SUITE_P(
    EditedPages, HelpViewerPages,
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
TEST_F(HelpViewerTest, TheShippedPageShowsAsAPageAsBefore) {
    // The shipped page must show as a page, with neither its raw markup nor a refusal in the text.
    const std::string file = testpaths::DataDir() + "/help/wordhelp.html";
    viewer.Show(QString::fromStdString(file));
    EXPECT_EQ(NextLine(), "shown\t拾语灯塔 帮助");
    HelpWindow& page = viewer.window();
    EXPECT_EQ(page.windowTitle(), QStringLiteral("拾语灯塔 帮助"));
    EXPECT_TRUE(page.toPlainText().contains(QStringLiteral("选择学习内容")));
    EXPECT_FALSE(page.toPlainText().contains(QStringLiteral("<h2>")));
    EXPECT_FALSE(page.toPlainText().contains(QStringLiteral("不能按网页显示")));

    // A plain QTextBrowser, made a top-level window of the same size, reads the page itself. The
    // help window's pixels must match it, both at the top and scrolled to the end.
    QTextBrowser plain;
    plain.setWindowFlag(Qt::Window);
    plain.resize(page.size());
    plain.show();
    plain.setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    const QImage expected = plain.grab().toImage();
    const QImage shown = page.grab().toImage();
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected) << "the help window draws the shipped page differently";
    // Scrolled to its end, too.
    plain.verticalScrollBar()->setValue(plain.verticalScrollBar()->maximum());
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    EXPECT_TRUE(page.grab().toImage() == plain.grab().toImage());
}

// A title attribute shows as a tooltip of its plain text: the markup in it is neither parsed nor
// loaded, however much it holds or whatever it names.
class HelpWindowToolTips : public HelpViewerTest {
protected:
    // Shows a page whose first words carry the title, rests the pointer on them, and gives the
    // tooltip shown.
    QString Hover(const std::string& title) {
        // The title goes raw into the attribute, so any entities in it are decoded once by the
        // page parser before reaching the tooltip.
        folder.Write("titled.html", testing::Page("<p><span title=\"" + title + "\">" + std::string(40, 'w') +
                                                  "</span></p>"));
        viewer.Show(QString::fromStdString(folder.File("titled.html")));
        EXPECT_EQ(NextLine(), "shown\tt");
        HelpWindow& window = viewer.window();
        QTextCursor cursor(window.document());
        // Position 3 lies within the 40 w letters that the title covers.
        cursor.setPosition(3);
        const QPoint at = window.cursorRect(cursor).center();
        // A ToolTip help event at that point, local in the viewport and global on screen, as the
        // viewport receives when the pointer rests there.
        QHelpEvent hover(QEvent::ToolTip, at, window.viewport()->mapToGlobal(at));
        QApplication::sendEvent(window.viewport(), &hover);
        return QToolTip::text();
    }
};

TEST_F(HelpWindowToolTips, ATitleShowsAsItsText) {
    // The attribute decodes to text with tags and an ampersand. The tooltip shows it escaped again
    // inside a paragraph, so it reads as literal text.
    EXPECT_EQ(Hover("选择 &lt;b&gt;单元&lt;/b&gt; &amp; 书"),
              QStringLiteral("<p>选择 &lt;b&gt;单元&lt;/b&gt; &amp; 书</p>"));
    const QString shown = Hover(std::string(5000, 'a'));
    // 5000 letters are cut to kLongestToolTip letters and end with an ellipsis, U+2026.
    EXPECT_EQ(shown, QStringLiteral("<p>") + QString(HelpWindow::kLongestToolTip, u'a') + QChar(0x2026) +
                         QStringLiteral("</p>"));
    // An empty title must hide the tooltip already shown within two seconds.
    Hover("");
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(HelpWindowToolTips, MarkupInATitleIsNeitherParsedNorLoaded) {
    ASSERT_TRUE(platform_testing::MakeFifo(folder.File("fifo.png")));
    testing::BlankPictures(folder, 1, 5600);
    std::string pictures;
    // Twelve escaped img tags of the same big picture, each with an address of its own.
    for (int i = 0; i < 12; ++i) pictures += "&lt;img src='big0.png?" + std::to_string(i) + "'&gt;";
    // Resident memory measured before the hovers bounds what parsing or loading the titles could
    // add.
    const std::uint64_t before = process::SelfLimiter::ResidentBytes();
    QElapsedTimer clock;
    clock.start();
    // Tables inside one another, thousands deep, overflow the stack of a tooltip that parses them.
    EXPECT_TRUE(
        Hover(testing::Repeat("&lt;table&gt;&lt;tr&gt;&lt;td&gt;", 7000)).startsWith("<p>&lt;table&gt;"));
    // Loading the FIFO as a picture would block, so the hover must return without waiting on it.
    EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn({folder.File("fifo.png")}, [&] {
        EXPECT_EQ(Hover("&lt;img src='fifo.png'&gt;"), QStringLiteral("<p>&lt;img src='fifo.png'&gt;</p>"));
    }));
    // /dev/zero never ends, so reading it as a picture would never finish.
    EXPECT_EQ(Hover("&lt;img src='/dev/zero'&gt;"), QStringLiteral("<p>&lt;img src='/dev/zero'&gt;</p>"));
    EXPECT_TRUE(Hover(pictures).startsWith("<p>&lt;img src='big0.png?0'&gt;"));
    EXPECT_LT(clock.elapsed(), 5000);
    // Twelve pictures of 5600 x 5600 would be 1.4 GB.
    EXPECT_LT(process::SelfLimiter::ResidentBytes(), before + (std::uint64_t{200} << 20));
}

}  // namespace
}  // namespace trainer
