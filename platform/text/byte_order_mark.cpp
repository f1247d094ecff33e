#include "platform/text/byte_order_mark.h"

namespace text {

size_t Utf8MarkLength(std::string_view text) {
    return text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
}

bool StartsWithWideMark(std::string_view text) {
    // FF FE also begins UTF-32 little-endian.
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
           text.starts_with(std::string_view("\0\0\xFE\xFF", 4));
}

}  // namespace text
