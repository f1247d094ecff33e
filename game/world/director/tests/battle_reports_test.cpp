/*
 * Checks the battle's report texts with fixed inputs. PadText26 trims and pads to 26 characters as
 * vb::Len counts them. The elapsed-time text is checked, along with the victory report's head, its
 * honour tail and the learner's post after it. The defeat text chosen by the count of words typed
 * correctly is checked last.
 */
#include <gtest/gtest.h>

#include "game/world/director/battle_reports.h"
#include "platform/basic/vb.h"

namespace world {
namespace {

// A Chinese character counts as one of the 26 although it takes several bytes, so the
// nine-character phrase gets 17 spaces. A trimmed text of 30 characters is kept whole rather than
// cut to 26, and an empty text becomes 26 spaces.
TEST(PadText26, TrimsAndFillsToTwentySixCharactersCountingAChineseCharacterAsOne) {
    EXPECT_EQ(PadText26("  abc "), "abc" + std::string(23, ' '));
    const std::string chinese = PadText26("你打退了来犯的敌人");
    EXPECT_EQ(vb::Len(chinese), 26u);
    EXPECT_EQ(chinese, "你打退了来犯的敌人" + std::string(17, ' '));
    const std::string long30(30, 'x');
    EXPECT_EQ(PadText26(" " + long30 + " "), long30);
    EXPECT_EQ(PadText26(""), std::string(26, ' '));
}

// 86370 to 70 crosses midnight: 70 + 86400 - 86370 = 100 seconds, or 1 minute 40 seconds. Seconds
// round half to even, so 2.5 gives 2 and 3.5 gives 4. Zero parts are left out, and no time passed
// gives the empty text.
TEST(ElapsedTimeText, LeavesOutZeroPartsRoundsSecondsHalfToEvenAndCrossesMidnight) {
    struct Case {
        double start, now;
        const char* text;
    } cases[] = {
        {86370, 70, "1分40秒"},  // 23:59:30 to 00:01:10
        {1000, 1000 + 7200, "2小时"},
        {1000, 1000 + 3661, "1小时1分1秒"},
        {0, 2.5, "2秒"},
        {0, 3.5, "4秒"},
        {500, 500, ""},
        {0, 60, "1分"},
    };
    for (const Case& c : cases) EXPECT_EQ(ElapsedTimeText(c.start, c.now), c.text) << c.start << " " << c.now;
}

// Start 100 and now 200 give 100 seconds in the head. With 0 words no honour tail is added and the
// post stays 3.
TEST(VictoryReport, HeadNamesTheTimeAndTheUnitsWordCount) {
    const VictoryReport r = MakeVictoryReport(100, 200, 0, 3);
    EXPECT_EQ(r.text, PadText26("经过1分40秒的战斗,") + PadText26("你打退了来犯的敌人") +
                          PadText26("摧毁敌担克0辆,") + PadText26("祝贺你取得了胜利!"));
    EXPECT_EQ(r.post, 3) << "no words, no honour";
}

// Start and now are both 0, so the elapsed text is empty and the head names no time. At 5 words,
// post 0 gets a padded citation but stays 0, and post 1 gets nothing. At 7 words, post 0 rises to
// 2 while post 3 gets nothing. At 20 words and post 3, the citation stays without an appointment.
// Past 100000 words there is no tail.
TEST(VictoryReport, HonourByWordCountBandAndAppointmentOnlyAboveTheCurrentPost) {
    auto head = [](int words) {
        return PadText26("经过的战斗,") + PadText26("你打退了来犯的敌人") +
               PadText26("摧毁敌担克" + std::to_string(words) + "辆,") + PadText26("祝贺你取得了胜利!");
    };
    struct Case {
        int words, post;
        std::string tail;
        int postAfter;
    } cases[] = {
        {5, 0, PadText26("总部为你记三等功一次"), 0},  // cited, never raised
        {5, 1, "", 1},
        {7, 0, "总部为你记二等功一次", 2},
        {7, 3, "", 3},
        {11, 2, "总部为你记一等功一次并任命你为代理排长", 3},
        {20, 3, "总部为你记一等功一次", 3},
        {30, 0, "总部为你记特等功一次并任命你为代理排长", 4},
        {100, 4, "总司令部决定授予你战斗英雄称号并任命你为排长", 5},
        {101, 0, "总司令部决定向你颁发勇士勋章并任命你为连长", 6},
        {600, 7, "总司令部决定向你颁发自由勋章", 7},
        {800, 5,
         "残酷的战斗,你的部队英勇顽强,取得了巨大的胜利,我们向你致敬,并向你颁发:虎贲勇士勋章并任命你为团长",
         8},
        {3000, 10,
         "战役,你英勇奋战,身先士卒,取得了巨大的战绩,我们为你自豪,你将获得总司令亲自颁发的紫色水晶勋章", 10},
        {100000, 9,
         "你的部队以超脱俗的顽强和智慧,力挽狂澜,击退了敌人一次又一次的进攻,你是天才的战神,"
         "你将获得最高元帅亲自颁发的金色钻石勋章并任命你为军长",
         10},
        {100001, 0, "", 0},
    };
    for (const Case& c : cases) {
        const VictoryReport r = MakeVictoryReport(0, 0, c.words, c.post);
        EXPECT_EQ(r.text, head(c.words) + c.tail) << c.words << " words, post " << c.post;
        EXPECT_EQ(r.post, c.postAfter) << c.words << " words, post " << c.post;
    }
}

// Each band is checked at both of its ends; 10 and 11, for example, fall in different bands. Zero
// words gives a text that begins with its own phrase.
TEST(DefeatReport, TextByWordsTypedCorrectly) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {{1, "继续努力"},
                 {10, "继续努力"},
                 {11, "有进步"},
                 {30, "有进步"},
                 {31, "加油啊"},
                 {100, "加油啊"},
                 {101, "你重创敌军"},
                 {300, "你重创敌军"},
                 {301, "虽败尤荣"},
                 {1000, "虽败尤荣"},
                 {1001, "记性真不错, 虽败尤荣"},
                 {3000, "记性真不错, 虽败尤荣"},
                 {3001, "记性真不错"},
                 {4000, "记性真不错"},
                 {4001, "下次胜利属于你"}};
    for (const Case& c : cases) EXPECT_EQ(DefeatReportText(c.n), c.text) << c.n;
    EXPECT_EQ(DefeatReportText(0).rfind("你还不会使用激光炮", 0), 0u);
}

}  // namespace
}  // namespace world
