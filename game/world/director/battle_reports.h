#pragma once
// The texts of the word battle's victory and defeat reports.
#include <string>
#include <string_view>

namespace world {

// The text trimmed, then filled with blanks up to 26 characters; a longer text is returned
// trimmed. Characters are counted, not bytes.
std::string PadText26(std::string_view text);

// The battle's length in hours, minutes and seconds ("1小时", "1分40秒"), parts that are 0 left
// out. Times are seconds since midnight; a battle that ran past midnight gets a day added.
std::string ElapsedTimeText(double startTime, double now);

struct VictoryReport {
    std::string text;
    int post = 0;  // the learner's post after the report; never lower than before
};

// The report for a won word battle of `tanksToDestroy` words: time, kills, the honour of the
// band the word count falls in and, when the learner's post is below the band's, the appointment.
VictoryReport MakeVictoryReport(double startTime, double now, int tanksToDestroy, int rankLevel);

// The text for a lost word battle by the number of words typed correctly.
std::string DefeatReportText(int answered);

// The title of both report cards.
std::string ReportTitle(std::string_view gameVersion);

}  // namespace world
