/*
 * Merges unit keys into section "mark"; when SetMany fails, the input bytes come back unchanged.
 */
#include "trainer/filter/marks_merge.h"

#include "platform/ini/profile.h"

namespace filter {

std::string MergeMarks(std::string_view bytes, const std::vector<MarkValue>& values) {
    ini::ProfileDocument doc(bytes);
    if (!doc.SetMany("mark", values))
        return std::string(bytes);
    return doc.Bytes();
}

}  // namespace filter
