#include "platform/text/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/codepage/codepage.h"

namespace text {

files::ReadResult<LineReader> LineReader::FromFile(const std::string& path, std::uint64_t max_bytes) {
    files::FileBytes bytes = files::ReadFileBytes(path, max_bytes);
    if (!bytes)
        return files::ReadResult<LineReader>::Failed(bytes.status, std::move(bytes.why));
    return files::ReadResult<LineReader>::Read(LineReader(std::move(*bytes)));
}

bool LineReader::AtEnd() const {
    // Trailing NUL bytes do not make a line.
    return bytes_.find_first_not_of('\0', pos_) == std::string::npos;
}

bool LineReader::ReadLine(std::string& utf8Line) {
    if (AtEnd())
        return false;
    // The line ends at the next LF or at a CR before it. The next LF is looked for only once the
    // reading has passed the last one found, so a text without LFs is not searched again for
    // every line.
    if (nextLf_ == std::string::npos || nextLf_ < pos_) {
        const void* lf = std::memchr(bytes_.data() + pos_, '\n', bytes_.size() - pos_);
        nextLf_ = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes_.data()) : bytes_.size();
    }
    const void* cr = std::memchr(bytes_.data() + pos_, '\r', nextLf_ - pos_);
    const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes_.data()) : nextLf_;
    size_t next = std::min(end + 1, bytes_.size());
    if (end < bytes_.size() && bytes_[end] == '\r') {
        // A CR followed, past any NULs, by an LF ends the line together with it.
        const size_t after = bytes_.find_first_not_of('\0', end + 1);
        if (after != std::string::npos && bytes_[after] == '\n')
            next = after + 1;
    }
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
