/*
 * Builds the word battle's report texts. PadText26 makes the 26-character lines the victory text
 * is laid out in, and ElapsedTimeText gives the battle's length. MakeVictoryReport adds the honour
 * of the band the destroyed-tank count falls in and may raise the post. DefeatReportText picks a
 * text by the number of answered words.
 */
#include "game/world/director/battle_reports.h"

#include <cmath>

#include "platform/basic/vb.h"

namespace world {

std::string PadText26(std::string_view text) {
    std::string t = vb::Trim(text);
    const size_t length = vb::Len(t);
    // A trimmed text of 20 characters gets 6 blanks.
    if (length < 26)
        t.append(26 - length, ' ');
    return t;
}

std::string ElapsedTimeText(double startTime, double now) {
    // A start of 86000 and a reading of 400 become 800 seconds, shown as "13分20秒".
    if (now < startTime)
        now += 86400;
    double e = now - startTime;
    const int64_t h = vb::Int(e / 3600);
    e -= 3600.0 * static_cast<double>(h);
    const int64_t m = vb::Int(e / 60);
    e -= 60.0 * static_cast<double>(m);
    // Seconds are rounded only after whole hours and minutes are taken, so 59.6 seconds gives
    // "60秒" and an elapsed time of 0 gives an empty string.
    const int64_t s = vb::Round(e);
    std::string t;
    if (h != 0)
        t += std::to_string(h) + "小时";
    if (m != 0)
        t += std::to_string(m) + "分";
    if (s != 0)
        t += std::to_string(s) + "秒";
    return t;
}

namespace {

struct HonourBand {
    int from, to;
    const char* honour;       // always appended
    const char* appointment;  // appended when the post is lower than `post`
    int post;
    bool raises;  // the lowest band cites the learner but never raises the post
    bool padAppointment;
};

// Bands run from 1 to 100000 without gaps, so a count of 0 or above 100000 matches none and the
// report gets no honour.
constexpr HonourBand kBands[] = {
    {1, 5, "", "总部为你记三等功一次", 1, false, true},
    {6, 10, "", "总部为你记二等功一次", 2, true, false},
    {11, 20, "总部为你记一等功一次", "并任命你为代理排长", 3, true, false},
    {21, 30, "总部为你记特等功一次", "并任命你为代理排长", 4, true, false},
    {31, 100, "总司令部决定授予你战斗英雄称号", "并任命你为排长", 5, true, false},
    {101, 300, "总司令部决定向你颁发勇士勋章", "并任命你为连长", 6, true, false},
    {301, 600, "总司令部决定向你颁发自由勋章", "并任命你为营长", 7, true, false},
    {601, 1500, "残酷的战斗,你的部队英勇顽强,取得了巨大的胜利,我们向你致敬,并向你颁发:虎贲勇士勋章",
     "并任命你为团长", 8, true, false},
    {1501, 3000,
     "战役,你英勇奋战,身先士卒,取得了巨大的战绩,我们为你自豪,你将获得总司令亲自颁发的紫色水晶勋章",
     "并任命你为旅长", 9, true, false},
    {3001, 100000,
     "你的部队以超脱俗的顽强和智慧,力挽狂澜,击退了敌人一次又一次的进攻,你是天才的战神,"
     "你将获得最高元帅亲自颁发的金色钻石勋章",
     "并任命你为军长", 10, true, false},
};

}  // namespace

VictoryReport MakeVictoryReport(double startTime, double now, int tanksToDestroy, int rankLevel) {
    VictoryReport r;
    r.text =
        PadText26("经过" + ElapsedTimeText(startTime, now) + "的战斗,") + PadText26("你打退了来犯的敌人") +
        PadText26("摧毁敌担克" + std::to_string(tanksToDestroy) + "辆,") + PadText26("祝贺你取得了胜利!");
    r.post = rankLevel;
    // Only the first band holding the count is used. 25 tanks at post 2 add band 21 to 30's honour
    // and appointment and raise the post to 4; at post 5, only the honour is added.
    for (const HonourBand& band : kBands) {
        if (tanksToDestroy < band.from || tanksToDestroy > band.to)
            continue;
        r.text += band.honour;
        if (r.post < band.post) {
            r.text += band.padAppointment ? PadText26(band.appointment) : std::string(band.appointment);
            // The lowest band appends its padded appointment while the post is below 1 but leaves
            // the post as it is.
            if (band.raises)
                r.post = band.post;
        }
        break;
    }
    return r;
}

std::string DefeatReportText(int answered) {
    // Limits are inclusive: 10 answers still get the second text and 11 the third, while 0 or
    // fewer get the laser gun instructions.
    if (answered <= 0)
        return "你还不会使用激光炮,记住坦克上的字是代表坦克的方位,你要将它翻泽为英文输入电脑,如果正确,"
               "激光炮就可以找到坦克的位置并发出激光摧毁它";
    if (answered <= 10)
        return "继续努力";
    if (answered <= 30)
        return "有进步";
    if (answered <= 100)
        return "加油啊";
    if (answered <= 300)
        return "你重创敌军";
    if (answered <= 1000)
        return "虽败尤荣";
    if (answered <= 3000)
        return "记性真不错, 虽败尤荣";
    if (answered <= 4000)
        return "记性真不错";
    return "下次胜利属于你";
}

std::string ReportTitle(std::string_view gameVersion) {
    return "钢翼先锋" + std::string(gameVersion);
}

}  // namespace world
