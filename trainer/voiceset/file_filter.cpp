/*
 * Turns a bar-separated filter of alternating descriptions and patterns into Qt name filters. For
 * example, "Wave (*.wav)|*.wav;*.wv" splits into two pieces, the description loses its own
 * parenthesised part, and the semicolons become spaces, giving "Wave (*.wav *.wv)".
 */
#include "trainer/voiceset/file_filter.h"

#include <algorithm>

#include "platform/basic/vb.h"

namespace trainer {

std::vector<std::string> ToQtFilters(const std::string& filter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Using <= makes a trailing bar yield one last empty piece.
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        pieces.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::vector<std::string> out;
    // Pieces are taken in pairs; an odd last description without patterns is dropped.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        std::string label = vb::Trim(pieces[i]);
        // The description may show its patterns already; Qt reads them from the parentheses.
        const size_t open = label.rfind('(');
        if (open != std::string::npos && label.back() == ')')
            label = vb::Trim(label.substr(0, open));
        std::string patterns = pieces[i + 1];
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        out.push_back(label + " (" + patterns + ")");
    }
    return out;
}

}  // namespace trainer
