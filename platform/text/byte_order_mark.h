#pragma once
// The byte-order marks that editors put at the start of a text to tell its encoding.
#include <cstddef>
#include <string_view>

namespace text {

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The length of the UTF-8 byte-order mark at the start of text: 3, or 0 when it has none.
size_t Utf8MarkLength(std::string_view text);

// True when text starts with a UTF-16 or UTF-32 byte-order mark, in either byte order.
bool StartsWithWideMark(std::string_view text);

}  // namespace text
