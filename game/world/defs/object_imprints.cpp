/*
 * Reads the imprints data file into the world's table, numbered from 1 in file order, and finds
 * imprints by name. Blocks are read whole. The count of blocks is not stored, so FindImprint scans
 * all 80 slots rather than only those filled by the last load.
 */
#include "game/world/defs/object_imprints.h"

#include <string>

#include "platform/basic/vb.h"

namespace world {

namespace {

// The name line and the 100 cell lines of one block; false when the text ends first.
bool ReadImprint(ObjectImprint& imprint, text::LineReader& in) {
    std::string line;
    if (!in.ReadLine(line))
        return false;
    imprint.Name = line;
    for (int k = 0; k < kImprintSide * kImprintSide; ++k) {
        if (!in.ReadLine(line))
            return false;
        // Cell k goes to row 1 + k / kImprintSide, column 1 + k % kImprintSide. With the 100 lines
        // of a 10-by-10 imprint, k = 23 lands at row 3, column 4. Any nonzero leading number marks
        // the cell covered.
        imprint.Cells[1 + k / kImprintSide][1 + k % kImprintSide] = vb::Val(line) != 0;
    }
    return true;
}

}  // namespace

void LoadObjectImprints(World& w, text::LineReader& imprints) {
    w.ObjectImprints = {};
    int m = 0;
    std::string line;
    while (imprints.ReadLine(line)) {
        // Whole-line comparisons, so an opener or end marker with trailing text is skipped.
        if (line == "[ENDOFFILE]")
            break;
        if (line != "[OBJIMPRINT]")
            continue;
        // Checked at the 81st opener, so exactly 80 blocks load silently.
        if (m == kMaxObjectImprints) {
            w.Services.messages->ShowMessage(std::string(kObjectImprintsFile) +
                                             "中的对象印记超过80个,只使用前80个。");
            break;
        }
        ++m;
        if (!ReadImprint(w.ObjectImprints[m], imprints))
            break;
    }
}

int FindImprint(const World& w, std::string_view name) {
    for (int k = 1; k <= kMaxObjectImprints; ++k) {
        if (w.ObjectImprints[k].Name == name)
            return k;
    }
    return 0;
}

}  // namespace world
