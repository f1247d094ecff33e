/*
 * Checks the cell measure against mixed ASCII, Chinese, star and accented text, then line
 * wrapping, the fitting prefix and centring, each case against an exact expected result.
 */
#include "platform/basic/text_cells.h"

#include <gtest/gtest.h>

namespace {

// Every non-ASCII character counts two cells whatever its UTF-8 length: "é" has two bytes and
// "钢翼先锋" twelve, yet each character in both takes two cells.
TEST(TextCells, DoubleByteCharactersTakeTwoCells) {
    struct {
        const char* text;
        size_t cells;
    } cases[] = {
        {"", 0},    {"abc", 3},       {"钢翼先锋", 8}, {"军费: 0075", 10},
        {"★★★", 6}, {"任务:摧毁", 9}, {"é", 2},        {"-》-》", 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textcells::Cells(c.text), c.cells) << c.text;
        EXPECT_EQ(textcells::Width(c.text), static_cast<int>(c.cells) * 8) << c.text;
    }
}

TEST(TextCells, WrapNeverSplitsACharacterNorPassesTheWidth) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(textcells::Wrap("", 26), Lines{""});
    EXPECT_EQ(textcells::Wrap("abcdef", 3), (Lines{"abc", "def"}));
    EXPECT_EQ(textcells::Wrap("abcdefg", 3), (Lines{"abc", "def", "g"}));
    // A Chinese character that would cross the end starts the next line.
    EXPECT_EQ(textcells::Wrap("ab字cd", 3), (Lines{"ab", "字c", "d"}));
    EXPECT_EQ(textcells::Wrap("字字字", 4), (Lines{"字字", "字"}));
    // A character wider than the line still gets a line of its own.
    EXPECT_EQ(textcells::Wrap("字a", 1), (Lines{"字", "a"}));
    EXPECT_EQ(textcells::FittingBytes("", 3), 0u);
    // The 字 would take cells 3 and 4 of a 3-cell line, so only "ab" (2 bytes) fits; with 4 cells
    // "ab字" fits, which is 5 bytes.
    EXPECT_EQ(textcells::FittingBytes("ab字cd", 3), 2u);
    EXPECT_EQ(textcells::FittingBytes("ab字cd", 4), 5u);
    EXPECT_EQ(textcells::FittingBytes("字a", 1), 3u);
    const std::string defeat = "你还不会使用激光炮,记住坦克上的字是代表坦克的方位";
    for (const std::string& line : textcells::Wrap(defeat, 26))
        EXPECT_LE(textcells::Cells(line), 26u) << line;
}

TEST(TextCells, CentreCountsCells) {
    EXPECT_EQ(textcells::Centre("abc", 26), std::string(12, ' ') + "abc" + std::string(11, ' '));
    EXPECT_EQ(textcells::Centre("  钢翼先锋 ", 26), std::string(9, ' ') + "钢翼先锋" + std::string(9, ' '));
    // Seven stars and four Chinese characters take 22 cells, which leaves 4 blanks split 2 in
    // front and 2 behind.
    EXPECT_EQ(textcells::Centre("★★★钢翼先锋★★★★", 26), "  ★★★钢翼先锋★★★★  ");
    EXPECT_EQ(textcells::Centre(std::string(30, 'x'), 26), std::string(30, 'x'));
    EXPECT_EQ(textcells::Centre("", 4), "    ");
}

}  // namespace
