/*
 * Checks WordWaveFileName case by case: trimming, each kind of replaced character, punctuation and
 * non-ASCII text kept as is, and the words that yield no name.
 */
#include "platform/files/wave_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WordWaveFileName, TheTrimmedWordNamesTheFileWithItsSeparatorsReplaced) {
    struct Case {
        std::string word;
        const char* name;
    } cases[] = {
        {"apple", "apple.wav"},
        {" ice cream ", "ice cream.wav"},
        {"in/on time", "in_on time.wav"},
        {"and/or", "and_or.wav"},
        {"a\\b", "a_b.wav"},
        {"tab\there", "tab_here.wav"},
        {std::string("nul\0x", 5), "nul_x.wav"},
        {"del\x7f", "del_.wav"},
        {"Mr. (Smith)", "Mr. (Smith).wav"},
        {"e.g.", "e.g..wav"},
        {"苹果", "苹果.wav"},
        {"", ""},
        {"   ", ""},
        {".", ""},
        {"..", ""},
        {" .. ", ""},
    };
    // The word is shown in brackets so that leading and trailing blanks are visible in a failure
    // message.
    for (const Case& c : cases) EXPECT_EQ(files::WordWaveFileName(c.word), c.name) << "[" << c.word << "]";
}

}  // namespace
