#pragma once
// The numeric and text rules the application's stored files and game rules were written
// against: whole numbers round half to even, Int rounds down, Val takes the leading number,
// Booleans are true only for the exact text "True", trimming removes blanks (" ") only, and
// text lengths and positions count characters, not bytes. Text is UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// Nearest whole number, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2),
// whatever rounding mode the floating-point environment is in. Inline and branch-light: the
// drawing code rounds every coordinate.
inline int64_t Round(double value) {
    // From 2^52 on every double is whole; beyond the 64-bit range a value is brought to its
    // nearer end, and not-a-number reads as 0.
    if (!(value < 4503599627370496.0 && value > -4503599627370496.0)) {
        if (value != value)
            return 0;
        if (value >= 9223372036854775807.0)
            return INT64_MAX;
        if (value <= -9223372036854775808.0)
            return INT64_MIN;
        return static_cast<int64_t>(value);
    }
    const int64_t toward0 = static_cast<int64_t>(value);  // truncates in every rounding mode
    const int64_t down = toward0 - (static_cast<double>(toward0) > value);
    const double rest = value - static_cast<double>(down);  // exact, 0 <= rest < 1
    return rest < 0.5 ? down : rest > 0.5 ? down + 1 : down + (down & 1);
}

// Round as an int: values beyond the int range are brought to its nearer end.
inline int RoundInt(double value) {
    const int64_t whole = Round(value);
    return whole > INT32_MAX ? INT32_MAX : whole < INT32_MIN ? INT32_MIN : static_cast<int>(whole);
}

// Largest whole number not above value (Int(-1.5) = -2).
int64_t Int(double value);

// The number at the start of the text: blanks, tabs and line feeds are skipped anywhere, then an
// optional sign, digits, an optional fraction and exponent ("E" or "D"); "&H" and "&O" prefixes
// read hexadecimal and octal. 0 when the text has no number at its start.
double Val(std::string_view text);

// Val of a value that came from outside, when the number it reads lies within lo..hi. None when
// it lies outside (exponents make short texts huge: "9e99"), or when the text spells infinity or
// not-a-number, which other readers would take as numbers.
std::optional<double> ValWithin(std::string_view text, double lo, double hi);

// The value of a text made only of the decimal digits 0 to 9, as the program writes numbers into
// fixed-width fields, when it lies within lo..hi. None for any other text: an empty one, or one
// holding a blank, a sign, a point, an exponent, a prefix or any other character.
std::optional<int64_t> DigitsWithin(std::string_view text, int64_t lo, int64_t hi);

// Val rounded half to even: how stored whole numbers are read.
int64_t ValInt(std::string_view text);

// True only for the exact text "True".
bool IsTrue(std::string_view text);

// Removes the character " " (only that one) from the ends.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

// Upper-cases the ASCII letters; every other character is kept.
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);

// Character-counted text functions over UTF-8 (positions are 1-based, as in the stored formats).
size_t Len(std::string_view text);
std::string Mid(std::string_view text, size_t start, size_t length = std::string::npos);
std::string Left(std::string_view text, size_t length);
std::string Right(std::string_view text, size_t length);
// 1-based character position of find in text at or after start, 0 when absent (find "" gives start).
size_t InStr(size_t start, std::string_view text, std::string_view find);
inline size_t InStr(std::string_view text, std::string_view find) {
    return InStr(1, text, find);
}

// Byte offset of the character with the given 0-based index (the text's size past the end).
size_t ByteOffsetOfChar(std::string_view text, size_t charIndex);

// A seedable uniform random generator: each call of Rnd() draws the next value, 0 <= Rnd() < 1.
// The sequence for a seed is fixed (a 24-bit linear congruential generator).
class Random {
public:
    explicit Random(uint32_t seed = 0x50000) { Seed(seed); }
    void Seed(uint32_t seed) { state_ = seed & 0xFFFFFF; }
    // Re-seeds from a number the way stored seeds were made for: the number's high bits are
    // folded into the middle of the state, whose low byte is kept.
    void Randomize(double seed);
    float Rnd();
    // Whole number from lo to hi inclusive: lo + Int((hi - lo + 1) * Rnd()).
    int64_t Between(int64_t lo, int64_t hi);
    uint32_t State() const { return state_; }

private:
    uint32_t state_ = 0;
};

// The process-wide generator the battle and the trainer share; their roots look it up and hand it on.
Random& GlobalRandom();

}  // namespace vb
