/*
 * Checks how text::LineKey and text::LineValue split a data line at its first space.
 */
#include "platform/text/data_line.h"

#include <gtest/gtest.h>

TEST(DataLine, KeyAndValueSplitAtTheFirstBlank) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"OBJNAME: Heavy Tank", "OBJNAME:", "Heavy Tank"},
        {"Seed:", "Seed:", "Seed:"},
        {"ATTRIBUTE_STRENGTH", "ATTRIBUTE_STRENGTH", "ATTRIBUTE_STRENGTH"},
        {"ATTRIBUTE_STRENGTH ", "ATTRIBUTE_STRENGTH", ""},
        {"ATTRIBUTE_WEAPONY -15\t", "ATTRIBUTE_WEAPONY", "-15\t"},
        {"IP:  10.0.0.1 ", "IP:", " 10.0.0.1 "},
        {"", "", ""},
    };
    // The value is everything after that one space, with later spaces and tabs kept. A line with
    // no space gives the whole line as both key and value.
    for (const Case& c : cases) {
        EXPECT_EQ(text::LineKey(c.line), c.key) << c.line;
        EXPECT_EQ(text::LineValue(c.line), c.value) << c.line;
    }
}
