#include "trainer/core/help_key.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace trainer
