#include "platform/text/line_reader.h"

#include <fstream>
#include <iterator>

#include "platform/codepage/codepage.h"

namespace text {

std::optional<LineReader> LineReader::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return LineReader(std::move(bytes));
}

bool LineReader::AtEnd() const {
    // Trailing NUL bytes do not make a line.
    return bytes_.find_first_not_of('\0', pos_) == std::string::npos;
}

bool LineReader::ReadLine(std::string& utf8Line) {
    if (AtEnd()) return false;
    size_t end = bytes_.find('\n', pos_);
    size_t next = end == std::string::npos ? bytes_.size() : end + 1;
    if (end == std::string::npos) end = bytes_.size();
    std::string raw;
    raw.reserve(end - pos_);
    for (size_t i = pos_; i < end; ++i) {
        if (bytes_[i] != '\0') raw += bytes_[i];
    }
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    pos_ = next;
    ++lineNumber_;
    utf8Line = codepage::GbkToUtf8Lossy(raw);
    return true;
}

}  // namespace text
