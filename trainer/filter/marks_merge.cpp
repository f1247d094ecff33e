#include "trainer/filter/marks_merge.h"

#include <unordered_map>

#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"

namespace filter {
namespace {

struct Line {
    std::string text;
    std::string end;
};

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankByte(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankByte(s.back())) s.remove_suffix(1);
    return s;
}

// Position of a single-byte character in GBK text, never a trail byte; npos when absent.
size_t FindChar(std::string_view gbk, char c) {
    for (size_t i = 0; i < gbk.size();) {
        if (gbk[i] == c)
            return i;
        i += codepage::IsGbkLeadByte(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size() ? 2 : 1;
    }
    return std::string_view::npos;
}

bool HeaderName(std::string_view text, std::string_view& name) {
    size_t i = 0;
    while (i < text.size() && IsBlankByte(text[i])) ++i;
    if (i >= text.size() || text[i] != '[')
        return false;
    std::string_view rest = text.substr(i + 1);
    size_t close = FindChar(rest, ']');
    name = TrimBlanks(rest.substr(0, close));
    return true;
}

std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines.push_back({std::string(bytes.substr(pos)), ""});
            break;
        }
        const bool crlf = lf > pos && bytes[lf - 1] == '\r';
        lines.push_back({std::string(bytes.substr(pos, (crlf ? lf - 1 : lf) - pos)), crlf ? "\r\n" : "\n"});
        pos = lf + 1;
    }
    return lines;
}

std::string Join(const std::vector<Line>& lines) {
    size_t size = 0;
    for (const Line& l : lines) size += l.text.size() + l.end.size();
    std::string out;
    out.reserve(size);
    for (const Line& l : lines) out.append(l.text).append(l.end);
    return out;
}

}  // namespace

std::string MergeMarks(std::string_view bytes, const std::vector<MarkValue>& values) {
    std::vector<Line> lines = SplitLines(bytes);
    std::string_view name;
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (HeaderName(lines[i].text, name) && vb::UCase(name) == "MARK") {
            header = i;
            break;
        }
    }
    std::vector<Line> added;
    if (header == lines.size()) {
        if (values.empty())
            return std::string(bytes);
        if (!lines.empty() && lines.back().end.empty())
            lines.back().end = "\r\n";
        lines.push_back({"[mark]", "\r\n"});
        for (const MarkValue& v : values) lines.push_back({v.Key + "=" + v.Value, "\r\n"});
        return Join(lines);
    }
    size_t end = header + 1;
    while (end < lines.size() && !HeaderName(lines[end].text, name)) ++end;
    // The first line of each key counts, as when the file is read.
    std::unordered_map<std::string, size_t> keyLine;
    size_t lastNonBlank = header;
    for (size_t i = header + 1; i < end; ++i) {
        if (!TrimBlanks(lines[i].text).empty())
            lastNonBlank = i;
        const size_t eq = FindChar(lines[i].text, '=');
        if (eq == std::string::npos)
            continue;
        keyLine.emplace(vb::UCase(TrimBlanks(std::string_view(lines[i].text).substr(0, eq))), i);
    }
    for (const MarkValue& v : values) {
        auto it = keyLine.find(vb::UCase(v.Key));
        if (it != keyLine.end()) {
            std::string& text = lines[it->second].text;
            text = text.substr(0, FindChar(text, '=') + 1) + v.Value;
        } else {
            keyLine.emplace(vb::UCase(v.Key), std::string::npos);  // a key given twice is added once
            added.push_back({v.Key + "=" + v.Value, "\r\n"});
        }
    }
    if (!added.empty()) {
        const size_t at = lastNonBlank + 1;
        if (lines[at - 1].end.empty())
            lines[at - 1].end = "\r\n";
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    }
    return Join(lines);
}

}  // namespace filter
