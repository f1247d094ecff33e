// Any help page: the scan ends, and what it measures holds together. Nesting never outgrows the
// elements that make it (a cell outside a row brings a table and a row), tables are among the
// nested elements, and the longest unbroken run is part of the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "trainer/core/help_page_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const trainer::HelpPageShape shape = trainer::ScanHelpPage(html);
    if (shape.elements > size)
        __builtin_trap();
    if (static_cast<size_t>(shape.deepestNesting) > 3 * shape.elements)
        __builtin_trap();
    if (shape.deepestTables > shape.deepestNesting)
        __builtin_trap();
    if (shape.longestWord > shape.text.size())
        __builtin_trap();
    if (shape.pictures.size() + shape.styleSheets.size() > size)
        __builtin_trap();
    return 0;
}
