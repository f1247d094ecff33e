/*
 * Checks the result dialog through its public members. The first test runs a real modal loop for
 * each way of ending it: a zero-delay timer fires once exec is running, clicks the filter button
 * twice, then ends with the continue button, the end button or the close box. After exec returns
 * it checks the flag, the filter count and visibility. The second test fills the score and two
 * lines and checks line-break normalisation, colours, positions, content height and a vertical
 * maximum beyond the 16-bit range.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "trainer/results/show_test.h"

using results::ResultLine;
using results::ShowTest;

TEST(ShowTest, ButtonsSetTheFlagAndEndTheModalShowing) {
    struct Case {
        const char* button;
        int16_t flag;
    };
    for (Case c : {Case{"继续听写", -1}, Case{"结束听写", 0}, Case{"close box", 0}}) {
        ShowTest w;
        EXPECT_EQ(w.ContinueFlag, 0);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("听写成绩"));
        int filtered = 0;
        w.OnFilter = [&] { ++filtered; };
        // The zero-delay timer runs inside exec's event loop, so the clicks happen while the
        // dialog is modal. Without it, exec would wait forever.
        QTimer::singleShot(0, &w, [&] {
            w.CmdFilter()->click();
            w.CmdFilter()->click();
            const std::string b = c.button;
            if (b == "继续听写")
                w.CmdContinute()->click();
            else if (b == "结束听写")
                w.CmdClose()->click();
            else
                w.close();
        });
        w.exec();
        EXPECT_EQ(w.ContinueFlag, c.flag) << c.button;
        EXPECT_EQ(filtered, 2);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(ShowTest, PlacesLinesWithTheirColoursAndGrowsTheContent) {
    ShowTest w;
    w.SetScoreText("您的得分是：66.67分，继续努力!\r\n总共听写了3个单词");
    EXPECT_EQ(w.lblScore()->text(), QStringLiteral("您的得分是：66.67分，继续努力!\n总共听写了3个单词"));
    const double h = w.LineHeight("1:apple");
    EXPECT_GT(h, 150);
    // The second line starts 50 twips below the first line's measured height. The content height
    // is 5244 + 100000 = 105244 twips.
    w.PlaceLines({{1, "2:aple<>apple", false, 50}, {2, "3:pear", true, 50 + h + 50}}, 5244 + 100000);
    ASSERT_EQ(w.LblWord().size(), 3u);
    EXPECT_FALSE(w.LblWord()[0]->isVisibleTo(&w));  // entry 0 untested: the template stays hidden
    EXPECT_EQ(w.LblWord()[1]->text(), QStringLiteral("2:aple<>apple"));
    EXPECT_EQ(w.LblWord()[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.LblWord()[2]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(w.LblWord()[1]->x(), 0);
    EXPECT_EQ(w.LblWord()[1]->y(), ShowTest::Px(50));
    EXPECT_EQ(w.Picture2()->height(), ShowTest::Px(105244));
    // 105244 − 5280 = 99964, well above 32767.
    EXPECT_EQ(w.Pane().VBar().Max, 105244 - 5280);  // past 16 bits
}
