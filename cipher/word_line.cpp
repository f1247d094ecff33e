#include "cipher/word_line.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "cipher/des.h"
#include "platform/codepage/codepage.h"

namespace cipher {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string Quoted(std::string_view item) {
    constexpr size_t kShown = 20;
    std::string out;
    out.reserve(kShown + 5);
    out += '"';
    out.append(item.substr(0, kShown));
    if (item.size() > kShown)
        out += "...";
    out += '"';
    return out;
}

// Reads one item as a byte value; nullopt when it is not a decimal number from 0 to 255.
std::optional<uint8_t> ParseByte(std::string_view item) {
    if (item.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char ch : item) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(ch - '0');
        if (value > 255)
            return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

// Splits at every "," and reads each item; fills error on the first bad item.
bool ParseItems(std::string_view line, std::vector<uint8_t>& bytes, std::string& error) {
    size_t index = 1;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        std::string_view item =
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        std::optional<uint8_t> value = ParseByte(item);
        if (!value) {
            error = item.empty() ? "item " + std::to_string(index) + " is empty"
                                 : "item " + std::to_string(index) + " (" + Quoted(item) +
                                       ") is not a number from 0 to 255";
            return false;
        }
        bytes.push_back(*value);
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
        ++index;
    }
}

// The common case in one pass: numbers from 0 to 255 of one to three digits, one comma between
// each two. False for anything else, which ParseItems then reads (and reports) item by item.
bool ParseWellFormedItems(std::string_view line, std::vector<uint8_t>& bytes) {
    unsigned value = 0;
    unsigned digits = 0;
    for (char ch : line) {
        if (ch >= '0' && ch <= '9') {
            value = value * 10 + static_cast<unsigned>(ch - '0');
            if (++digits > 3 || value > 255)
                return false;
        } else if (ch == ',' && digits > 0) {
            bytes.push_back(static_cast<uint8_t>(value));
            value = 0;
            digits = 0;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    bytes.push_back(static_cast<uint8_t>(value));
    return true;
}

// The GBK bytes of one character code: one byte below 256, else high and low byte.
std::string CodeBytes(uint16_t code) {
    if (code < 256)
        return std::string(1, static_cast<char>(code));
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// True for the codes whose bytes read back as exactly that one character inside any run of
// such codes: ASCII, and a GBK lead byte followed by a possible trail byte.
bool IsPlainCode(uint16_t code) {
    if (code < 0x80)
        return true;
    unsigned lead = code >> 8;
    unsigned trail = code & 0xFF;
    return codepage::IsGbkLeadByte(static_cast<unsigned char>(lead)) && trail >= 0x40 && trail <= 0xFE &&
           trail != 0x7F;
}

std::string CodeToUtf8(uint16_t code) {
    std::optional<std::string> text = codepage::GbkToUtf8(CodeBytes(code));
    return text && !text->empty() ? *text : std::string(kReplacement);
}

// Converts the codes to UTF-8. Runs of plain codes go through one conversion; when a run holds a
// code the code page leaves unmapped, or for any other code, each character is converted alone.
std::string CodesToUtf8(const std::vector<uint16_t>& codes) {
    std::string out;
    if (std::all_of(codes.begin(), codes.end(), [](uint16_t c) { return c < 0x80; })) {
        out.reserve(codes.size());
        for (uint16_t c : codes) out += static_cast<char>(c);
        return out;
    }
    size_t i = 0;
    while (i < codes.size()) {
        if (!IsPlainCode(codes[i])) {
            out += CodeToUtf8(codes[i++]);
            continue;
        }
        size_t end = i;
        std::string gbk;
        for (; end < codes.size() && IsPlainCode(codes[end]); ++end) {
            if (codes[end] >= 256)
                gbk += static_cast<char>(codes[end] >> 8);
            gbk += static_cast<char>(codes[end] & 0xFF);
        }
        if (std::optional<std::string> text = codepage::GbkToUtf8(gbk)) {
            out += *text;
        } else {
            for (size_t k = i; k < end; ++k) out += CodeToUtf8(codes[k]);
        }
        i = end;
    }
    return out;
}

}  // namespace

WordLineCipher::WordLineCipher(std::string_view keyText) : des_(DesKeyFromText(keyText)) {}

WordLineResult DecodeWordLine(std::string line, std::string_view key) {
    return WordLineCipher(key).Decode(line);
}

WordLineResult EncodeWordLine(std::string_view text, std::string_view key) {
    return WordLineCipher(key).Encode(text);
}

WordLineResult WordLineCipher::Decode(std::string_view line) const {
    if (line.empty())
        return WordLineResult::Success({});
    // Working space kept between lines: a book has thousands of them.
    thread_local std::vector<uint8_t> data;
    thread_local std::vector<uint16_t> kept;
    data.clear();
    kept.clear();
    if (!ParseWellFormedItems(line, data)) {
        std::string error;
        data.clear();
        if (!ParseItems(line, data, error))
            return WordLineResult::Failure(std::move(error));
    }

    DesDecryptInPlace(data, des_);

    const size_t count = data.size() / 2;
    auto code = [&](size_t i) { return static_cast<uint16_t>(data[2 * i] << 8 | data[2 * i + 1]); };
    size_t first = 0;
    size_t last = count;
    while (first < last && code(first) == ' ') ++first;
    while (last > first && code(last - 1) == ' ') --last;
    for (size_t i = first; i < last; ++i) {
        const uint16_t c = code(i);
        if (c != 0 && c != 255)
            kept.push_back(c);
    }
    return WordLineResult::Success(CodesToUtf8(kept));
}

WordLineResult WordLineCipher::Encode(std::string_view text) const {
    std::optional<std::string> gbk = codepage::Utf8ToGbk(text);
    if (!gbk)
        return WordLineResult::Failure("the text holds a character the GBK code page cannot represent");

    std::vector<uint8_t> plain;
    plain.reserve(gbk->size() * 2);
    for (size_t i = 0; i < gbk->size(); ++i) {
        auto byte = static_cast<unsigned char>((*gbk)[i]);
        if (codepage::IsGbkLeadByte(byte) && i + 1 < gbk->size()) {
            plain.push_back(byte);
            plain.push_back(static_cast<unsigned char>((*gbk)[++i]));
        } else {
            plain.push_back(0);
            plain.push_back(byte);
        }
    }
    std::vector<uint8_t> enciphered;
    DesEncrypt(plain, des_, enciphered);

    std::string line;
    line.reserve(enciphered.size() * 4);
    for (size_t i = 0; i < enciphered.size(); ++i) {
        if (i > 0)
            line += ',';
        line += std::to_string(enciphered[i]);
    }
    return WordLineResult::Success(std::move(line));
}

}  // namespace cipher
