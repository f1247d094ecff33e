/*
 * Tests reading the guide and the Tmp window that shows it. Each ReadmeTest makes a temporary
 * folder act as the program folder, so ReadmePath points into it. Afterwards it releases the
 * default Tmp.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/codepage/codepage.h"
#include "platform/testing/fifo.h"
#include "platform/testing/test_paths.h"
#include "trainer/core/file_bounds.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/readme/readme_text.h"
#include "trainer/readme/tmp_window.h"

namespace trainer::testing {
namespace {

class ReadmeTest : public ::testing::Test {
protected:
    ReadmeTest() : folder(TempFolder::AsProgramFolder::Yes) {}
    ~ReadmeTest() override { Tmp::ReleaseDefault(); }
    // The guide is stored in GBK, so the text is converted first.
    void WriteGuide(const std::string& utf8) { folder.Write("readme.txt", *codepage::Utf8ToGbk(utf8)); }
    TempFolder folder;
};

TEST_F(ReadmeTest, DecodesTheGuideFromGbk) {
    WriteGuide("操作说明\r\n第二行：单词");
    EXPECT_EQ(ReadReadmeText(ReadmePath()), "操作说明\r\n第二行：单词");
    folder.Write("empty.txt", "");
    EXPECT_EQ(ReadReadmeText(folder.File("empty.txt")), "");
    // Bytes that are not GBK do not stop the reading.
    folder.Write("broken.txt", std::string("ok\x81", 3));
    EXPECT_EQ(ReadReadmeText(folder.File("broken.txt")).substr(0, 2), "ok");
    // A missing file's notice names the path.
    EXPECT_NE(ReadReadmeText(folder.File("missing.txt")).find("missing.txt"), std::string::npos);
}

// What is there but is no file to read is told as unreadable, and a FIFO is never waited on.
TEST_F(ReadmeTest, WhatIsNoRegularFileIsToldUnreadableAtOnce) {
    folder.Write("folder/x", "");
    ASSERT_TRUE(platform_testing::MakeFifo(folder.File("fifo.txt")));
    // A folder and a FIFO both exist, so each gets the unreadable notice rather than the missing
    // one.
    for (const char* name : {"folder", "fifo.txt"}) {
        std::string text;
        EXPECT_TRUE(platform_testing::ReturnsWithoutWaitingOn(
            {folder.File("fifo.txt")}, [&] { text = ReadReadmeText(folder.File(name)); }));
        EXPECT_EQ(text, "无法读取操作说明文件：" + folder.File(name));
    }
}

// A guide larger than any guide needs is not read: the window says it cannot be read.
TEST_F(ReadmeTest, AGuidePastItsBoundIsToldUnreadableUnread) {
    folder.WriteSized("readme.txt", *codepage::Utf8ToGbk("操作说明\r\n"), kMostReadmeBytes + 1);
    // One byte past the bound gives the size notice, and the window shows that notice as its text.
    const std::string told = "无法读取操作说明文件：" + ReadmePath() + "（文件太大，超过 1 MB）";
    EXPECT_EQ(ReadReadmeText(ReadmePath()), told);
    Tmp& tmp = Tmp::Default();
    tmp.ShowModeless(nullptr);
    EXPECT_EQ(tmp.txtDEsc()->toPlainText().toStdString(), told);
    tmp.close();
    folder.WriteSized("readme.txt", *codepage::Utf8ToGbk("操作说明"), kMostReadmeBytes);
    // A file exactly at the bound is read. The first 12 bytes are the four Chinese characters,
    // three bytes each in UTF-8.
    EXPECT_EQ(ReadReadmeText(ReadmePath()).substr(0, 12), "操作说明");
}

// Runs with no place to break get an invisible one every 256 characters; blanks end a run, and
// text with none so long, Chinese included, is left as it is.
TEST(ReadmeBreaks, LongRunsGetInvisibleBreaks) {
    const std::string zwsp = "\xE2\x80\x8B";
    const std::string a256(256, 'a'), b256(256, 'b'), han256 = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s += "词";
        return s;
    }();
    // A run of 256 characters is left alone; a 257th character gets a break before it. A blank or
    // newline starts a new count. 256 Chinese characters count as 256, not as their 768 bytes.
    const struct {
        std::string text, shown;
    } cases[] = {
        {"", ""},
        {"Press F1 for help.\r\n操作说明", "Press F1 for help.\r\n操作说明"},
        {a256, a256},
        {a256 + "b", a256 + zwsp + "b"},
        {a256 + " " + b256, a256 + " " + b256},
        {a256 + b256 + "c", a256 + zwsp + b256 + zwsp + "c"},
        {a256 + "\n" + b256 + "c", a256 + "\n" + b256 + zwsp + "c"},
        {han256 + "书", han256 + zwsp + "书"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithBreaksInLongRuns(c.text), c.shown) << c.text.size();
}

// A guide of one unbroken line as long as a guide may be shows at once, whole.
TEST_F(ReadmeTest, AGuideOfOneUnbrokenLineShowsAtOnce) {
    WriteGuide(std::string(kMostReadmeBytes, 'x'));
    QElapsedTimer shown;
    shown.start();
    Tmp& tmp = Tmp::Default();
    tmp.ShowModeless(nullptr);
    QCoreApplication::processEvents();
    EXPECT_LT(shown.elapsed(), 20000);
    // Removing the zero-width spaces gives back every byte of the guide, so breaks are only ever
    // added.
    EXPECT_EQ(tmp.txtDEsc()->toPlainText().remove(QChar(0x200B)).size(), static_cast<int>(kMostReadmeBytes));
    tmp.close();
}

TEST_F(ReadmeTest, EveryLoadReadsTheFileAgainAndDropsTheLearnersEdits) {
    WriteGuide("第一版");
    Tmp& tmp = Tmp::Default();
    tmp.ShowModeless(nullptr);
    EXPECT_EQ(tmp.windowTitle(), "钢翼先锋操作指南");
    EXPECT_EQ(tmp.txtDEsc()->toPlainText(), "第一版");
    tmp.txtDEsc()->setPlainText("learner's edit");
    WriteGuide("第二版");
    // Shown again while open: nothing is reloaded.
    tmp.ShowModeless(nullptr);
    EXPECT_EQ(tmp.txtDEsc()->toPlainText(), "learner's edit");
    // Closing with Command1 hides and unloads the window, so the next showing reads the file
    // again.
    QTest::mouseClick(tmp.Command1(), Qt::LeftButton);
    EXPECT_FALSE(tmp.isVisible());
    EXPECT_FALSE(tmp.Loaded());
    tmp.ShowModeless(nullptr);
    EXPECT_EQ(tmp.txtDEsc()->toPlainText(), "第二版");
    tmp.close();
    EXPECT_FALSE(tmp.Loaded());
}

TEST_F(ReadmeTest, ModalShowingReturnsWhenClosed) {
    WriteGuide("指南");
    Tmp& tmp = Tmp::Default();
    bool wasModal = false;
    // Clicks Command1 from inside ShowModal's own loop; ShowModal must return once the window
    // closes.
    QTimer::singleShot(20, [&] {
        wasModal = tmp.isModal() && tmp.isVisible();
        tmp.Command1()->click();
    });
    tmp.ShowModal(nullptr);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(tmp.isVisible());
}

TEST_F(ReadmeTest, TheBattleBorrowsFontsAndPictureWithoutShowingTheWindow) {
    WriteGuide("指南");
    Tmp& tmp = Tmp::Default();
    EXPECT_FALSE(tmp.Loaded());
    // Asking for a font loads the window, guide included, without showing it.
    QFont style1 = tmp.Label1Font();
    EXPECT_TRUE(tmp.Loaded());
    EXPECT_EQ(tmp.txtDEsc()->toPlainText(), "指南");
    EXPECT_EQ(style1, tmp.Label2Font());
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    tmp.SetPicture(picture);
    EXPECT_EQ(tmp.Picture().size(), QSize(4, 4));
    EXPECT_FALSE(tmp.isVisible());
}

TEST(ShippedReadme, IsGbkWithCrLfLines) {
    std::string path = testpaths::DataDir() + "/readme.txt";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string bytes;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    // GbkToUtf8 must give a value for the shipped file, not just the lossy decoding that the
    // reader uses.
    ASSERT_TRUE(codepage::GbkToUtf8(bytes).has_value());
    EXPECT_NE(codepage::GbkToUtf8(bytes)->find("进入游戏"), std::string::npos);
    // Each line feed must follow a carriage return.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at byte " << i;
        }
    }
}

}  // namespace
}  // namespace trainer::testing
