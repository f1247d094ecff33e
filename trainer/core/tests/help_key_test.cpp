/*
 * Tests HelpKey: F1 in any window opens the file given by the path callback through the OpenUrl
 * hook, and other keys, an empty path or a disabled key open nothing. When the hook reports
 * failure, the page is shown in a single QTextBrowser top-level window, which goes away when the
 * key is disabled.
 */
#include "trainer/core/help_key.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace trainer {
namespace {

class HelpKeyTest : public ::testing::Test {
protected:
    HelpKeyTest() {
        // The hook stands in for the desktop: it records the URL and reports success, so no
        // browser starts.
        help.OpenUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        window.show();
    }
    std::string file = "/program/help/wordhelp.html";
    // HelpKey reads the path through this callback at each press, so a test changes or clears file
    // to change the help.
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
    // Presses in a child widget, in its window and in a separate dialog give one open each.
    ASSERT_EQ(opened.size(), 3u);
    for (const QUrl& url : opened) EXPECT_EQ(url, QUrl::fromLocalFile("/program/help/wordhelp.html"));
    // F1 went to the help, not into the box.
    EXPECT_EQ(box->text(), QString());
}

TEST_F(HelpKeyTest, NothingOpensWithoutAHelpFileOrOnceDisabledOrForOtherKeys) {
    QTest::keyClick(box, Qt::Key_F2);
    QTest::keyClick(box, Qt::Key_F1, Qt::ShiftModifier);
    // An empty path means there is no help, and F1 opens nothing.
    file.clear();
    QTest::keyClick(box, Qt::Key_F1);
    file = "/program/help/wordhelp.html";
    help.SetEnabled(false);
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_TRUE(opened.empty());
    // Enabling again restores F1 at once.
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
        // Returning false plays a desktop that has no browser launcher, which sends the page to
        // the program's own window.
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
    // A second press reuses the page window instead of opening another.
    EXPECT_EQ(PageWindows().size(), 1u);
    // Once the trainer's windows are gone, so is the page's.
    help.SetEnabled(false);
    EXPECT_TRUE(PageWindows().empty());
}

TEST_F(HelpKeyTest, ABrowserThatOpensThePageLeavesNoWindowOfOurs) {
    // With the fixture's hook reporting success, no page window appears.
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(PageWindows().empty());
}

}  // namespace
}  // namespace trainer
