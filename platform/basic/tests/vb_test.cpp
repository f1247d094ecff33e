/*
 * Pins vb's rounding, number reading, range-checked reading, trimming, case changes,
 * character-counted text functions and random generator to exact values, above all at their edges.
 */
#include "platform/basic/vb.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

TEST(Vb, RoundGoesHalfToEven) {
    struct {
        double in;
        int64_t out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.6, 3}, {-1.6, -2}};
    for (auto c : cases) EXPECT_EQ(vb::Round(c.in), c.out) << c.in;
    EXPECT_EQ(vb::Int(-1.5), -2);
    EXPECT_EQ(vb::Int(1.99), 1);
}

TEST(Vb, RoundIsTheSameInEveryRoundingModeAndAtTheEdges) {
    struct {
        double in;
        int64_t out;
    } cases[] = {{0.49999999999999994, 0},
                 {-0.5, 0},
                 {-3.5, -4},
                 {-0.49999999999999994, 0},
                 {4503599627370495.5, 4503599627370496},  // the last halves below 2^52
                 {-4503599627370494.5, -4503599627370494},
                 {9007199254740993.0, 9007199254740992},  // whole already (nearest double)
                 {-1e15 - 0.5, -1000000000000000},
                 {123456.5, 123456}};
    // Round truncates with a cast, which ignores the rounding mode, and its subtraction is exact,
    // so every mode must agree; -0.5 traces as down = -1, rest = 0.5, and the odd -1 moves up to
    // 0.
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (auto c : cases) EXPECT_EQ(vb::Round(c.in), c.out) << c.in << " in mode " << mode;
        EXPECT_EQ(vb::Round(2.5), 2);
        EXPECT_EQ(vb::Round(-2.6), -3);
    }
    // The mode is process-wide, so it is set back to nearest for the tests that follow.
    std::fesetround(FE_TONEAREST);
}

// Numbers past the range of the result are brought to its nearer end, never converted out of range.
TEST(Vb, RoundAndRoundIntKeepHugeValuesInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double in;
        int64_t round;
        int roundInt;
    } cases[] = {{1e30, INT64_MAX, INT32_MAX},
                 {-1e30, INT64_MIN, INT32_MIN},
                 {inf, INT64_MAX, INT32_MAX},
                 {-inf, INT64_MIN, INT32_MIN},
                 {nan, 0, 0},
                 {2147483647.4, 2147483647, INT32_MAX},
                 {2147483648.0, 2147483648, INT32_MAX},
                 {-2147483648.5, -2147483648, INT32_MIN},
                 {-2147483649.0, -2147483649, INT32_MIN},
                 {1e17, 100000000000000000, INT32_MAX},
                 {-7.5, -8, -8}};
    // 2147483648.0 rounds to itself as an int64_t but lies one past INT32_MAX, so RoundInt clamps
    // it; -2147483648.5 rounds to the even -2147483648, which still fits.
    for (auto c : cases) {
        EXPECT_EQ(vb::Round(c.in), c.round) << c.in;
        EXPECT_EQ(vb::RoundInt(c.in), c.roundInt) << c.in;
    }
}

TEST(Vb, ValTakesTheLeadingNumber) {
    struct {
        const char* in;
        double out;
    } cases[] = {{"123", 123},  {"  12 3abc", 123}, {"-4.5x", -4.5}, {"abc", 0},   {"", 0},
                 {"1e3", 1000}, {"2D2", 200},       {"&H1F", 31},    {"&O17", 15}, {"7.", 7},
                 {"1e", 1},     {".5", 0.5},        {"+8", 8},       {"3,4", 3}};
    // Blanks are dropped anywhere before reading, so "  12 3abc" reads 123; "2D2" becomes 2e2, and
    // "1e" with no exponent digits reads 1.
    for (auto c : cases) EXPECT_DOUBLE_EQ(vb::Val(c.in), c.out) << c.in;
    EXPECT_EQ(vb::ValInt("2.5 words"), 2);
    EXPECT_EQ(vb::ValInt("3.5"), 4);
}

TEST(Vb, ValWithinRefusesNumbersOutsideTheRange) {
    struct {
        const char* text;
        std::optional<double> value;  // within 0..9999
    } cases[] = {
        {"0042", 42},   {"", 0},       {"abcd", 0},        {" 7", 7},    {"9999", 9999},
        {"12.5", 12.5}, {"1e3", 1000}, {"9e99", {}},       {"1e30", {}}, {"1E4", {}},
        {"-001", {}},   {"inf", {}},   {"-inf", {}},       {" INF", {}}, {"nan", {}},
        {"NaN5", {}},   {"&HFF", 255}, {"&HFFFFFFFF", {}}, {"1D99", {}}, {"9999.4", {}},
    };
    // Each refused text either reads outside 0..9999 ("1D99" is 1e99, "-001" is -1, "&HFFFFFFFF"
    // is 4294967295) or starts with the letters inf or nan after an optional sign.
    for (auto c : cases) EXPECT_EQ(vb::ValWithin(c.text, 0, 9999), c.value) << c.text;
}

TEST(Vb, DigitsWithinTakesOnlyPlainDecimalDigits) {
    struct {
        std::string text;
        std::optional<int64_t> value;  // within 1..9999
    } const cases[] = {
        {"0042", 42},
        {"9999", 9999},
        {"7", 7},
        {"0001", 1},
        {"0000", {}},  // below the range
        {"10000", {}},
        {"99999999999999999999999", {}},  // no overflow on the way
        {"", {}},
        {" 7", {}},
        {"7 ", {}},
        {"+7", {}},
        {"-7", {}},
        {"1.5", {}},
        {"1e2", {}},
        {"0x10", {}},
        {"&H10", {}},
        {"nan ", {}},
        {"....", {}},
        {std::string("\0\0\0\0", 4), {}},
        {std::string("12\0", 3), {}},
        {"１２", {}},  // full-width digits
    };
    // The bound is checked before each multiplication: in "10000" the fifth digit finds 1000 >
    // (9999 - 0) / 10 = 999, so no value past hi is formed.
    for (const auto& c : cases) EXPECT_EQ(vb::DigitsWithin(c.text, 1, 9999), c.value) << c.text;
    EXPECT_EQ(vb::DigitsWithin("9223372036854775807", 0, INT64_MAX), INT64_MAX);
    // The last digit 8 meets 922337203685477580 > (INT64_MAX - 8) / 10 = 922337203685477579, so
    // the text is refused without overflowing.
    EXPECT_EQ(vb::DigitsWithin("9223372036854775808", 0, INT64_MAX), std::nullopt);
    EXPECT_EQ(vb::DigitsWithin("7", 0, 5), std::nullopt);
    EXPECT_EQ(vb::DigitsWithin("0", 0, -1), std::nullopt);
}

TEST(Vb, OnlyTheExactTextTrueIsTrue) {
    EXPECT_TRUE(vb::IsTrue("True"));
    for (const char* s : {"TRUE", "true", " True", "True ", "", "-1", "1"}) EXPECT_FALSE(vb::IsTrue(s)) << s;
}

TEST(Vb, TrimRemovesBlanksOnly) {
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(vb::LTrim("  x "), "x ");
    EXPECT_EQ(vb::RTrim("  x "), "  x");
    EXPECT_EQ(vb::Trim("   "), "");
    // Only ASCII letters change; the bytes of the Chinese characters are all above 0x7F and stay
    // as they are.
    EXPECT_EQ(vb::UCase("abc苹果z"), "ABC苹果Z");
}

TEST(Vb, TextFunctionsCountCharacters) {
    const std::string s = "ab苹果cd";
    EXPECT_EQ(vb::Len(s), 6u);
    EXPECT_EQ(vb::Mid(s, 3, 2), "苹果");
    EXPECT_EQ(vb::Mid(s, 4), "果cd");
    EXPECT_EQ(vb::Mid(s, 7), "");
    EXPECT_EQ(vb::Mid(s, 5, 100), "cd");
    EXPECT_EQ(vb::Left(s, 3), "ab苹");
    EXPECT_EQ(vb::Right(s, 3), "果cd");
    EXPECT_EQ(vb::Right(s, 10), s);
    // The match starts at byte 5, after "ab" and the three bytes of the first Chinese character;
    // the three characters before it make InStr report 4.
    EXPECT_EQ(vb::InStr(s, "果"), 4u);
    EXPECT_EQ(vb::InStr(5, s, "果"), 0u);
    EXPECT_EQ(vb::InStr(s, "zz"), 0u);
}

TEST(Vb, RandomIsUniformAndRepeatableForASeed) {
    vb::Random a(1234), b(1234);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float x = a.Rnd();
        ASSERT_EQ(x, b.Rnd());
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    vb::Random c(7);
    for (int i = 0; i < 1000; ++i) {
        // Between scales Rnd, which is below 1, by the 30 values of 31..60 and floors the product,
        // so the result never passes hi.
        int64_t v = c.Between(31, 60);
        ASSERT_GE(v, 31);
        ASSERT_LE(v, 60);
    }
}

TEST(Vb, RandomizeFoldsTheNumberIntoTheStateAndKeepsItsLowByte) {
    vb::Random a(0x123456), b(0x1234AB);
    a.Randomize(12345.0);
    b.Randomize(12345.0);
    // Randomize takes the middle 16 bits from the number alone, so two states that differ only in
    // the low byte match there and each keeps its own low byte.
    EXPECT_EQ(a.State() & 0xFF, 0x56u);
    EXPECT_EQ(b.State() & 0xFF, 0xABu);
    EXPECT_EQ(a.State() & 0xFFFF00, b.State() & 0xFFFF00);
    vb::Random c(0x123456);
    c.Randomize(54321.0);
    EXPECT_NE(c.State(), a.State());
}
