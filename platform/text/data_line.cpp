/*
 * Splits a line at its first blank: "a b c" gives key "a" and value "b c", and " x" gives key ""
 * and value "x".
 */
#include "platform/text/data_line.h"

namespace text {

std::string LineKey(std::string_view line) {
    const size_t blank = line.find(' ');
    return std::string(blank == std::string_view::npos ? line : line.substr(0, blank));
}

std::string LineValue(std::string_view line) {
    const size_t blank = line.find(' ');
    return std::string(blank == std::string_view::npos ? line : line.substr(blank + 1));
}

}  // namespace text
