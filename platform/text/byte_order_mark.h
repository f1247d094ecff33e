#pragma once
// The byte-order marks that editors put at the start of a text to tell its encoding. Inline: the
// profile files look for the mark every time they take their first line.
#include <cstddef>
#include <string_view>

namespace text {

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The length of the UTF-8 byte-order mark at the start of text: 3, or 0 when it has none.
inline size_t Utf8MarkLength(std::string_view text) {
    return text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
}

// The length of a UTF-16 byte-order mark at the start of text, in either byte order: 2, or 0 when
// it has none. Neither pair of bytes can begin GBK or UTF-8 text. The UTF-32 marks are these two
// bytes with two NULs after (little-endian) or before (big-endian) them.
inline size_t Utf16MarkLength(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ? 2 : 0;
}

// True when text starts with a UTF-16 or UTF-32 byte-order mark, in either byte order (FF FE also
// begins UTF-32 little-endian).
inline bool StartsWithWideMark(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
           text.starts_with(std::string_view("\0\0\xFE\xFF", 4));
}

}  // namespace text
