#pragma once
// The system's ANSI code page is GBK (Windows code page 936). Text lives in memory as UTF-8;
// these functions convert at the boundaries (files, word books, cipher bytes).
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// Strict conversions: nullopt when the input holds a byte sequence (GBK) or a character (UTF-8)
// that the other side cannot represent.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// Lenient conversions: every undecodable GBK byte becomes U+FFFD, every character GBK cannot
// hold becomes "?". Never fails.
std::string GbkToUtf8Lossy(std::string_view gbk);
std::string Utf8ToGbkLossy(std::string_view utf8);

// Length in GBK bytes of a UTF-8 text (characters GBK cannot hold count as one byte, "?").
size_t GbkByteLength(std::string_view utf8);

// The longest leading part of a UTF-8 text whose GBK form has at most maxBytes bytes; never
// cuts a character in two.
std::string TruncateToGbkBytes(std::string_view utf8, size_t maxBytes);

// True when every byte is below 0x80. Such a text is the same in GBK and in UTF-8, and the
// conversions hand it back as it is.
bool IsAscii(std::string_view text);

// True when the byte starts a GBK double-byte character.
inline bool IsGbkLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

}  // namespace codepage
