#pragma once
// Line-by-line reading of a text held in memory or read piece by piece from a file, delivering
// UTF-8 lines without their line ends. Lines end in CR LF, LF or a lone CR; a last line without a
// line break is still delivered; NUL bytes belong to no line and are dropped (so a CR, NULs and an
// LF are one line end, as in a UTF-16 file). A byte-order mark at the start of the text (past any
// NULs) belongs to no line either: a UTF-16 file of ASCII text, as an editor's "Unicode" save
// makes it, reads as its ANSI form does, with or without its mark, in either byte order; and so
// does a UTF-8 file with its mark.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/read_file.h"

namespace text {

// How the bytes of the lines are taken.
enum class Encoding {
    kGbk,   // GBK, converted to UTF-8
    kUtf8,  // UTF-8 already, delivered as they are
};

// What reading a line with a bound on its length gave.
enum class LineRead {
    kRead,     // the next line
    kTooLong,  // the next line was longer than the bound, and was passed over
    kEnd,      // no line: the text has ended
};

class LineReader {
public:
    LineReader() = default;
    explicit LineReader(std::string bytes, Encoding encoding = Encoding::kGbk)
        : bytes_(std::move(bytes)), end_(bytes_.size()), encoding_(encoding) {}
    LineReader(LineReader&& other) noexcept;
    LineReader& operator=(LineReader&& other) noexcept;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    // A reader over the regular file at path (GBK), which reads the file piece by piece as its
    // lines are asked for: a file is never held whole. It fails, as files::ReadFileBytes tells
    // it, when the file cannot be opened, is no regular file or holds more than max_bytes. A file
    // that grows past the bound while it is read ends at the bound; a read that fails ends the
    // text where it failed.
    static files::ReadResult<LineReader> FromFile(const std::string& path,
                                                  std::uint64_t max_bytes = files::kNoSizeLimit);

    // The next line, or false at the end of the text.
    bool ReadLine(std::string& utf8Line);
    // The next line, unless it holds more than max_bytes bytes as stored (NULs counted, its line
    // end not): such a line is passed over at the cost of finding its end, never held whole,
    // copied or converted, and utf8Line is left empty. It counts in LineNumber all the same.
    LineRead ReadLineUpTo(std::string& utf8Line, size_t max_bytes);
    // True when no line is left (reading more of a file to tell).
    bool AtEnd();
    // Why reading the file failed, once a read has failed and the text ended there; "" while
    // every read has succeeded. A caller that reached the end tells a failed read by it.
    const std::string& ReadError() const { return readError_; }
    // 1-based number of the line last read.
    size_t LineNumber() const { return lineNumber_; }

private:
    bool StartLine();
    bool SkipNuls();
    bool SkipMark();
    size_t FindLineEnd(size_t max_bytes, bool& tooLong);
    bool ReadMore();
    void CloseFile();

    // The text, in bytes_[0, end_); from a file, the part of it read and not yet passed over, and
    // room after it for the next piece.
    std::string bytes_;
    size_t end_ = 0;
    Encoding encoding_ = Encoding::kGbk;
    size_t pos_ = 0;
    // Where the next LF at or after pos_ is; when the text read holds none, where it ended when it
    // was looked for (the search goes on from there once more is read). npos before the search.
    size_t nextLf_ = std::string::npos;
    // The last line ended in a CR: an LF after it, past any NULs, belongs to its line end.
    bool afterCr_ = false;
    // No line has been started yet: the text may begin with a byte-order mark.
    bool atTextStart_ = true;
    size_t lineNumber_ = 0;
    // The file still to read from (-1: none, or no more), and how much more of it may be read.
    int fd_ = -1;
    std::uint64_t unread_ = 0;
    std::string readError_;
};

}  // namespace text
