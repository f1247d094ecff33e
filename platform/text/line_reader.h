#pragma once
// Line-by-line reading of a GBK text held in memory or in a file, delivering UTF-8 lines
// without their line ends. Lines end in CR LF, LF or a lone CR; a last line without a line break
// is still delivered; NUL bytes belong to no line and are dropped (so a CR, NULs and an LF are
// one line end, as in a UTF-16 file).
#include <cstdint>
#include <string>

#include "platform/files/read_file.h"

namespace text {

class LineReader {
public:
    LineReader() = default;
    explicit LineReader(std::string gbkBytes) : bytes_(std::move(gbkBytes)) {}

    // Reads a whole file; it fails, as files::ReadFileBytes tells it, when the file cannot be
    // opened or read, or holds more than max_bytes (unbounded unless given).
    static files::ReadResult<LineReader> FromFile(const std::string& path,
                                                  std::uint64_t max_bytes = files::kNoSizeLimit);

    // The next line, or false at the end of the text.
    bool ReadLine(std::string& utf8Line);
    bool AtEnd() const;
    // 1-based number of the line last read.
    size_t LineNumber() const { return lineNumber_; }

private:
    std::string bytes_;
    size_t pos_ = 0;
    // Where the next LF at or after pos_ is (the size when there is none); npos before the search.
    size_t nextLf_ = std::string::npos;
    size_t lineNumber_ = 0;
};

}  // namespace text
