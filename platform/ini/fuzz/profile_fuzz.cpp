// Any profile file, and any write into it: reading never fails, the file's bytes come back as
// they were read, and a write changes only the line of its key (or adds the lines it needs), so
// every other line is kept byte for byte. A refused write changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/ini/profile.h"

namespace {

// The file's line texts, without their line ends (LF or CR LF; a last line without a break
// keeps all its bytes).
std::vector<std::string_view> LinesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back(bytes);
            break;
        }
        std::string_view line = bytes.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        bytes.remove_prefix(lf + 1);
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(64);
    const std::string key = in.ConsumeRandomLengthString(64);
    const std::string value = in.ConsumeRandomLengthString(64);
    const std::string before = in.ConsumeRemainingBytesAsString();

    ini::ProfileDocument doc(before);
    Check(doc.Bytes() == before);
    (void)doc.GetRaw(section, key);

    if (!doc.Set(section, key, value)) {
        Check(doc.Bytes() == before);
        return 0;
    }
    const std::string after = doc.Bytes();

    // The value reads back as written (less the blanks a read trims).
    const std::optional<std::string> gbkValue = codepage::Utf8ToGbk(value);
    Check(gbkValue.has_value());
    Check(doc.GetRaw(section, key) == std::string(TrimBlanks(*gbkValue)));
    Check(ini::ProfileDocument(after).GetRaw(section, key) == doc.GetRaw(section, key));

    // Every line but the key's is kept: at most one old line differs, at most two are added
    // (the section's header and the key).
    const std::vector<std::string_view> old = LinesOf(before), now = LinesOf(after);
    size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const size_t oldChanged = old.size() - prefix - suffix;
    const size_t newChanged = now.size() - prefix - suffix;
    Check(oldChanged <= 1);
    Check(newChanged <= 2);
    Check(newChanged >= oldChanged);
    return 0;
}
