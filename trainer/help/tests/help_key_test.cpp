#include "trainer/help/help_key.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/messages/testing/fake_messages.h"
#include "platform/process/self_limits.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/test_paths.h"
#include "trainer/help/tests/help_pages.h"
#include "trainer/help/viewer_limits.h"
#include "trainer/help/viewer_process.h"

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

TEST_F(HelpKeyTest, ABrowserThatOpensThePageStartsNoViewer) {
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(help.Viewer().Running());
}

// Where the desktop cannot open the page, F1 shows it in the trainer's own help window, a
// program of its own: one at a time, shown again by the next F1, and gone with the trainer's
// windows.
class HelpViewerKeyTest : public ::testing::Test {
protected:
    HelpViewerKeyTest() {
        help.OpenUrl = [](const QUrl&) { return false; };
        help.Viewer().Reported = [this](const QString& line) { reported.push_back(line.toStdString()); };
        window.show();
    }
    ~HelpViewerKeyTest() override { help.SetEnabled(false); }

    // Presses F1 and waits for the viewer to say it shows a page; "" when it did not.
    std::string PressF1() {
        const size_t before = reported.size();
        QTest::keyClick(&window, Qt::Key_F1);
        if (!QTest::qWaitFor([&] { return reported.size() > before; }, 20000))
            return {};
        return reported.back();
    }

    platform_testing::TempFolder folder;
    std::string file = folder.File("wordhelp.html");
    messages::testing::FakeMessages told;
    HelpKey help{[this] { return file; }, QStringLiteral(WORDTANK_HELP_VIEWER), &told};
    std::vector<std::string> reported;
    QWidget window;
};

TEST_F(HelpViewerKeyTest, F1ShowsThePageInTheViewerOneAtATime) {
    folder.Write("wordhelp.html",
                 "<html><head><title>拾语灯塔 帮助</title></head><body><h1>选择学习内容</h1></body></html>");
    EXPECT_EQ(PressF1(), "shown\t拾语灯塔 帮助");
    const qint64 viewer = help.Viewer().ProcessId();
    EXPECT_NE(viewer, 0);
    // Read again as the page stands, by the same viewer.
    folder.Write("wordhelp.html", "<html><head><title>改过</title></head><body></body></html>");
    EXPECT_EQ(PressF1(), "shown\t改过");
    EXPECT_EQ(help.Viewer().ProcessId(), viewer);
    // Once the trainer's windows are gone, so is the viewer, and nothing is told.
    help.SetEnabled(false);
    EXPECT_FALSE(help.Viewer().Running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(static_cast<pid_t>(viewer), 0) != 0; }, 5000));
    QTest::qWait(200);
    EXPECT_TRUE(told.Shown().empty());
}

TEST_F(HelpViewerKeyTest, TheShippedPageShows) {
    file = testpaths::DataDir() + "/help/wordhelp.html";
    EXPECT_EQ(PressF1(), "shown\t拾语灯塔 帮助");
}

// A viewer that ends on its own, or cannot be started, is told in one message.
TEST_F(HelpViewerKeyTest, AViewerThatEndsOnItsOwnIsTold) {
    folder.Write("wordhelp.html", "<p>x</p>");
    EXPECT_EQ(PressF1(), "shown\t");
    ::kill(static_cast<pid_t>(help.Viewer().ProcessId()), SIGKILL);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.Shown().empty(); }, 10000));
    EXPECT_EQ(told.Prompts(messages::testing::FakeMessages::Kind::ShowInfo),
              std::vector<std::string>{"帮助窗口意外终止（信号 9），已被关闭：这个帮助页无法显示。"});
    // The next F1 starts a new one.
    EXPECT_EQ(PressF1(), "shown\t");

    HelpKey missing{[this] { return file; }, QString::fromStdString(folder.File("no-viewer")), &told};
    missing.OpenUrl = [](const QUrl&) { return false; };
    told.Clear();
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return told.Shown().size() >= 1; }, 10000));
    EXPECT_EQ(told.Shown(), std::vector<std::string>{"无法打开帮助窗口：没有找到或无法运行 " +
                                                     folder.File("no-viewer") + "。"});
}

// The viewer's links to web and mail addresses are opened by the trainer; nothing else is.
TEST_F(HelpViewerKeyTest, OnlyWebAndMailAddressesFromTheViewerAreOpened) {
    // A stand-in viewer that asks for addresses of every kind, then shows its page.
    folder.Write("viewer.sh",
                 "#!/bin/sh\n"
                 "printf 'open\\thttps://example.org/a\\nopen\\tfile:///etc/passwd\\n'\n"
                 "printf 'open\\tmailto:a@example.org\\nopen\\tsmb://host/share\\nopen\\tnot a url\\n'\n"
                 "printf 'shown\\tt\\n'\n"
                 "cat >/dev/null\n");
    ASSERT_EQ(::chmod(folder.File("viewer.sh").c_str(), 0755), 0);
    HelpKey asking{[this] { return file; }, QString::fromStdString(folder.File("viewer.sh")), &told};
    std::vector<std::string> opened;
    asking.OpenUrl = [&](const QUrl& url) {
        opened.push_back(url.toString().toStdString());
        return false;
    };
    bool shown = false;
    asking.Viewer().Reported = [&](const QString& line) { shown |= line.startsWith(QLatin1String("shown")); };
    help.SetEnabled(false);
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 10000));
    // The desktop's handler was asked for the help page itself first.
    EXPECT_EQ(opened, (std::vector<std::string>{
                          QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString(),
                          "https://example.org/a", "mailto:a@example.org"}));
    asking.SetEnabled(false);
}

TEST(HelpViewerEnd, TellsHowTheViewerEnded) {
    const struct {
        int status;
        bool crashed;
        std::string told;
    } cases[] = {
        {0, false, ""},
        {process::kExitStalled, false, "帮助窗口停止了响应，已被关闭：这个帮助页无法显示。"},
        {process::kExitOutOfMemory, false, "帮助窗口用完了它能用的内存，已被关闭：这个帮助页无法显示。"},
        {SIGSEGV, true, "帮助窗口意外终止（信号 11），已被关闭：这个帮助页无法显示。"},
        {1, false, "帮助窗口意外退出（退出码 1），已被关闭：这个帮助页无法显示。"},
    };
    for (const auto& c : cases) EXPECT_EQ(HelpViewerProcess::EndNote(c.status, c.crashed), c.told);
}

// Pages whose layout or drawing Qt's rich-text engine cannot finish, or finishes only with more
// memory than a machine has: the viewer ends itself and the learner is told, while the trainer
// answers all along and, with its viewer, stays within a bounded memory.
struct HostilePage {
    const char* name;
    std::function<std::string(const platform_testing::TempFolder&)> page;
};

class HostilePages : public HelpViewerKeyTest, public ::testing::WithParamInterface<HostilePage> {
protected:
    // Writes the page and presses F1, timing the trainer's event loop from then on (the longest
    // it went without running) and the memory held by the trainer and its viewer together.
    void PressF1OnThePage() {
        folder.Write("wordhelp.html", GetParam().page(folder));
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            Silence();
            peak_ = std::max(peak_, process::SelfLimiter::ResidentBytes() +
                                        process::SelfLimiter::ResidentBytesOf(help.Viewer().ProcessId()));
        });
        tick_.start(50);
        before_ = process::SelfLimiter::ResidentBytes();
        reportsBefore_ = reported.size();
        QTest::keyClick(&window, Qt::Key_F1);
    }
    // The longest the trainer's event loop has gone without running, in ms.
    qint64 Silence() {
        longestSilence_ = std::max(longestSilence_, clock_.elapsed() - last_);
        last_ = clock_.elapsed();
        return longestSilence_;
    }
    // The memory the trainer and its viewer have held together past what the trainer held before.
    std::uint64_t PeakGrowth() const { return peak_ > before_ ? peak_ - before_ : 0; }
    bool Reported() const { return reported.size() > reportsBefore_; }

    // How long after F1 the learner must be told when the viewer ends itself.
    const qint64 allowed_ = kHelpViewerLongestStall.count() + 6000;
    // The viewer's own limit, and the test's own memory besides.
    static constexpr std::uint64_t kMostGrowth = std::uint64_t{1100} << 20;

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longestSilence_ = 0;
    std::uint64_t peak_ = 0;
    std::uint64_t before_ = 0;
    size_t reportsBefore_ = 0;
};

TEST_P(HostilePages, EndTheViewerAndAreToldWhileTheTrainerAnswers) {
    PressF1OnThePage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.Shown().empty(); }, static_cast<int>(allowed_)))
        << "not told within " << allowed_ << " ms";
    QTest::qWait(500);
    EXPECT_EQ(told.Shown().size(), 1u);
    if (!told.Shown().empty()) {
        EXPECT_NE(told.Shown()[0].find("，已被关闭：这个帮助页无法显示。"), std::string::npos)
            << told.Shown()[0];
    }
    EXPECT_FALSE(help.Viewer().Running());
    EXPECT_LT(Silence(), 2000);
    EXPECT_LT(PeakGrowth(), kMostGrowth);
}

// Pages that Qt lays out and draws slowly, or with much memory, on some desktops: the viewer shows
// them, or ends itself and the learner is told; the trainer answers all along.
class HeavyPages : public HostilePages {};

TEST_P(HeavyPages, NeverHoldUpTheTrainer) {
    PressF1OnThePage();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !told.Shown().empty() || Reported(); }, static_cast<int>(allowed_)));
    QTest::qWait(2000);
    EXPECT_LT(Silence(), 2000);
    EXPECT_LT(PeakGrowth(), kMostGrowth);
    EXPECT_LE(told.Shown().size(), 1u);
    EXPECT_NE(help.Viewer().Running(), !told.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HeavyPages,
    ::testing::Values(
        HostilePage{"APictureNineMillionPixelsHigh",
                    [](const platform_testing::TempFolder& folder) {
                        testing::BlankPictures(folder, 1, 4);
                        return testing::Page("<p>x</p><img src=\"big0.png\" height=\"9000000\">");
                    }},
        HostilePage{"LinesAHundredMillionPixelsHigh",
                    [](const auto&) {
                        return testing::Page("<p>x</p><p style=\"line-height: 1e8px\">after<br>more</p>");
                    }},
        HostilePage{"ANumberPrefixOf180000CharactersOn2000Items",
                    [](const auto&) {
                        return testing::Page("<ol style='-qt-list-number-prefix: \"" +
                                             std::string(180000, 'y') + "\"'>" +
                                             testing::Repeat("<li>x</li>", 2000) + "</ol>");
                    }},
        HostilePage{"AnEmojiTenThousandPixelsHigh",
                    [](const auto&) {
                        return std::string(
                            "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>"
                            "<p style=\"font-size:10000px\">\U0001F600</p></body></html>");
                    }},
        HostilePage{"FortyEmojiThreeThousandPixelsHigh",
                    [](const auto&) {
                        return "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>"
                               "<p style=\"font-size:3000px\">" +
                               testing::Repeat("\U0001F600", 40) + "</p></body></html>";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Shapes, HostilePages,
    ::testing::Values(
        // Taller than the layout's fixed-point coordinates reach.
        HostilePage{
            "AMarginOfNineMillionPixels",
            [](const auto&) { return std::string("<p>x</p><p style=\"margin-top:9000000px\">after</p>"); }},
        HostilePage{"EightTablesInsideOneAnotherPaddedAMillionPixels",
                    [](const auto&) {
                        return testing::Page(
                            testing::Repeat(
                                "<table style=\"padding:1000000px\" cellpadding=\"1000000\"><tr><td>", 8) +
                            "x" + testing::Repeat("</td></tr></table>", 8));
                    }},
        HostilePage{"CellsPaddedAHundredMillionPixels",
                    [](const auto&) {
                        return testing::Page("<table><tr><td>x</td></tr></table>",
                                             "<style>td{padding:1e8px}</style>");
                    }},
        HostilePage{"TwoHundredEightyPicturesScaledTo30000Square",
                    [](const platform_testing::TempFolder& folder) {
                        testing::BlankPictures(folder, 1, 4);
                        std::string pictures;
                        for (int i = 0; i < 280; ++i)
                            pictures += "<img src=\"big0.png?" + std::to_string(i) +
                                        "\" width=\"30000\" height=\"30000\">";
                        return testing::Page(pictures);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trainer
