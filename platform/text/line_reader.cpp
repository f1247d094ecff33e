#include "platform/text/line_reader.h"

#include <algorithm>
#include <utility>

#include "platform/codepage/codepage.h"
#include "platform/files/read_file.h"

namespace text {

std::optional<LineReader> LineReader::FromFile(const std::string& path) {
    std::optional<std::string> bytes = files::ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return LineReader(std::move(*bytes));
}

bool LineReader::AtEnd() const {
    // Trailing NUL bytes do not make a line.
    return bytes_.find_first_not_of('\0', pos_) == std::string::npos;
}

bool LineReader::ReadLine(std::string& utf8Line) {
    if (AtEnd())
        return false;
    size_t end = bytes_.find('\n', pos_);
    size_t next = end == std::string::npos ? bytes_.size() : end + 1;
    if (end == std::string::npos)
        end = bytes_.size();
    std::string_view raw(bytes_.data() + pos_, end - pos_);
    std::string withoutNuls;
    if (raw.find('\0') != std::string_view::npos) {
        // NUL bytes belong to no line: copy the runs between them.
        withoutNuls.reserve(raw.size());
        for (size_t start = 0; start < raw.size();) {
            size_t nul = std::min(raw.find('\0', start), raw.size());
            withoutNuls.append(raw.substr(start, nul - start));
            start = nul + 1;
        }
        raw = withoutNuls;
    }
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    pos_ = next;
    ++lineNumber_;
    if (codepage::IsAscii(raw)) {
        utf8Line.assign(raw);
    } else {
        utf8Line = codepage::GbkToUtf8Lossy(raw);
    }
    return true;
}

}  // namespace text
