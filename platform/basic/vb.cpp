/*
 * Val pulls a cleaned leading number that ValWithin and ValInt build on. The text functions
 * convert between 1-based character positions and byte offsets through ByteOffsetOfChar and Len.
 * Random steps a 24-bit state, which Randomize reseeds from a double's bits.
 */
#include "platform/basic/vb.h"

#include <bit>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace vb {

int64_t Int(double value) {
    return static_cast<int64_t>(std::floor(value));
}

namespace {
bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

double Val(std::string_view text) {
    // Blanks are removed from the whole text, not only its front, so "1 000" reads as 1000.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsSkipped(c))
            clean += c;
    }
    if (clean.size() >= 2 && clean[0] == '&') {
        char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(clean[1])));
        int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
        if (base != 0) {
            int64_t v = 0;
            for (size_t i = 2; i < clean.size(); ++i) {
                int d = std::isdigit(static_cast<unsigned char>(clean[i])) ? clean[i] - '0'
                        : base == 16 && std::isxdigit(static_cast<unsigned char>(clean[i]))
                            ? std::toupper(static_cast<unsigned char>(clean[i])) - 'A' + 10
                            : -1;
                // Reading stops at the first character that is not a digit of the base, so "&O19"
                // reads 1 and "&H1FZ" reads 31.
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
            }
            return static_cast<double>(v);
        }
    }
    // Take the longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
    size_t i = 0;
    std::string num;
    if (i < clean.size() && (clean[i] == '+' || clean[i] == '-'))
        num += clean[i++];
    bool digits = false;
    while (i < clean.size() && std::isdigit(static_cast<unsigned char>(clean[i])))
        num += clean[i++], digits = true;
    if (i < clean.size() && clean[i] == '.') {
        num += clean[i++];
        while (i < clean.size() && std::isdigit(static_cast<unsigned char>(clean[i])))
            num += clean[i++], digits = true;
    }
    // A lone sign or point has no digits and reads 0, while "7." and ".5" each have a digit and
    // pass.
    if (!digits)
        return 0.0;
    if (i < clean.size() && (clean[i] == 'E' || clean[i] == 'e' || clean[i] == 'D' || clean[i] == 'd')) {
        // The exponent is rewritten with "e" so that strtod also reads the "D" form, and it is
        // kept only when digits follow, so "1e" reads 1.
        std::string exp = "e";
        size_t j = i + 1;
        if (j < clean.size() && (clean[j] == '+' || clean[j] == '-'))
            exp += clean[j++];
        bool expDigits = false;
        while (j < clean.size() && std::isdigit(static_cast<unsigned char>(clean[j])))
            exp += clean[j++], expDigits = true;
        if (expDigits)
            num += exp;
    }
    return std::strtod(num.c_str(), nullptr);
}

std::optional<double> ValWithin(std::string_view text, double lo, double hi) {
    std::string word;
    for (char c : text) {
        if (IsSkipped(c))
            continue;
        if (word.empty() && (c == '+' || c == '-'))
            continue;
        // Up to three letters after an optional sign are collected and lower-cased, which is
        // enough to tell "inf" and "nan" in any case.
        if (!std::isalpha(static_cast<unsigned char>(c)) || word.size() == 3)
            break;
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (word == "inf" || word == "nan")
        return std::nullopt;
    const double value = Val(text);
    if (!(value >= lo && value <= hi))
        return std::nullopt;
    return value;
}

std::optional<int64_t> DigitsWithin(std::string_view text, int64_t lo, int64_t hi) {
    if (text.empty() || hi < 0)
        return std::nullopt;
    int64_t value = 0;
    bool aboveHi = false;  // the digits so far already make more than hi: stop adding, no overflow
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Comparing with (hi - digit) / 10 before multiplying keeps value * 10 + digit at or below
        // hi, so nothing overflows; later digits are still checked to be digits.
        if (aboveHi || value > (hi - digit) / 10)
            aboveHi = true;
        else
            value = value * 10 + digit;
    }
    if (aboveHi || value < lo || value > hi)
        return std::nullopt;
    return value;
}

int64_t ValInt(std::string_view text) {
    return Round(Val(text));
}

bool IsTrue(std::string_view text) {
    return text == "True";
}

std::string LTrim(std::string_view text) {
    size_t b = text.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(text.substr(b));
}

std::string RTrim(std::string_view text) {
    size_t e = text.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

std::string Trim(std::string_view text) {
    // Only the space character is trimmed; a text of spaces alone gives an empty string.
    return LTrim(RTrim(text));
}

std::string UCase(std::string_view text) {
    std::string s(text);
    // The bytes of UTF-8 characters beyond ASCII are all 0x80 or above, so they never fall in the
    // letter range.
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::string LCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

namespace {
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t ByteOffsetOfChar(std::string_view text, size_t charIndex) {
    size_t pos = 0;
    // Each step passes a lead byte and its continuation bytes; an index past the end stops at the
    // text's size.
    for (size_t n = 0; n < charIndex && pos < text.size(); ++n) {
        ++pos;
        while (pos < text.size() && IsContinuation(text[pos])) ++pos;
    }
    return pos;
}

size_t Len(std::string_view text) {
    size_t n = 0;
    for (char c : text) {
        if (!IsContinuation(c))
            ++n;
    }
    return n;
}

std::string Mid(std::string_view text, size_t start, size_t length) {
    if (start < 1)
        start = 1;
    size_t b = ByteOffsetOfChar(text, start - 1);
    if (b >= text.size())
        return {};
    std::string_view rest = text.substr(b);
    if (length == std::string::npos)
        return std::string(rest);
    // ByteOffsetOfChar on the rest clamps to its end, so Mid(s, 5, 100) of "ab苹果cd" gives "cd".
    return std::string(rest.substr(0, ByteOffsetOfChar(rest, length)));
}

std::string Left(std::string_view text, size_t length) {
    return Mid(text, 1, length);
}

std::string Right(std::string_view text, size_t length) {
    size_t len = Len(text);
    return length >= len ? std::string(text) : Mid(text, len - length + 1);
}

size_t InStr(size_t start, std::string_view text, std::string_view find) {
    if (start < 1)
        start = 1;
    size_t len = Len(text);
    // An empty find may match one past the last character, so start = Len + 1 is allowed for it.
    if (start > len + (find.empty() ? 1 : 0))
        return 0;
    size_t b = ByteOffsetOfChar(text, start - 1);
    size_t at = text.find(find, b);
    if (at == std::string_view::npos)
        return 0;
    return Len(text.substr(0, at)) + 1;
}

float Random::Rnd() {
    // Only the low 24 bits are kept, and the 32-bit wrap of the product leaves those bits
    // unchanged.
    state_ = (state_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    // state_ is below 2^24 and is held exactly in a float, so the quotient is exact and always
    // below 1.
    return static_cast<float>(state_) / 16777216.0f;
}

void Random::Randomize(double seed) {
    const uint64_t bits = std::bit_cast<uint64_t>(seed);
    const uint32_t hi = static_cast<uint32_t>(bits >> 32);
    // For 12345.0 the high word is 0x40C81C80; its halves XOR to 0x5C48, which shifts to 0x5C4800,
    // so a state of 0x123456 becomes 0x5C4856.
    const uint32_t folded = ((hi & 0xFFFF) ^ (hi >> 16)) << 8;
    Seed((state_ & 0xFF) | (folded & 0xFFFF00));
}

int64_t Random::Between(int64_t lo, int64_t hi) {
    // Rnd is below 1, so the floor lies in 0..hi - lo and the result lies in lo..hi.
    return lo + Int(static_cast<double>(hi - lo + 1) * static_cast<double>(Rnd()));
}

Random& GlobalRandom() {
    // Built on first use with the default seed, then shared by every caller.
    static Random r;
    return r;
}

}  // namespace vb
