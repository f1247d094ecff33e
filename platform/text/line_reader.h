#pragma once
// Line-by-line reading of a GBK text held in memory or in a file, delivering UTF-8 lines
// without their line ends. Lines end in CR LF or LF; a last line without a line break is still
// delivered; NUL bytes belong to no line and are dropped.
#include <optional>
#include <string>
#include <string_view>

namespace text {

class LineReader {
public:
    LineReader() = default;
    explicit LineReader(std::string gbkBytes) : bytes_(std::move(gbkBytes)) {}

    // Reads a whole file; nullopt when it cannot be opened.
    static std::optional<LineReader> FromFile(const std::string& path);

    // The next line, or false at the end of the text.
    bool ReadLine(std::string& utf8Line);
    bool AtEnd() const;
    // 1-based number of the line last read.
    size_t LineNumber() const { return lineNumber_; }

private:
    std::string bytes_;
    size_t pos_ = 0;
    size_t lineNumber_ = 0;
};

}  // namespace text
