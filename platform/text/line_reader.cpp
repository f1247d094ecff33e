#include "platform/text/line_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/codepage/codepage.h"
#include "platform/text/byte_order_mark.h"

namespace text {

namespace {

// How much of a file is read at a time.
constexpr size_t kPiece = 256 * 1024;

}  // namespace

LineReader::LineReader(LineReader&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      end_(std::exchange(other.end_, 0)),
      encoding_(other.encoding_),
      pos_(std::exchange(other.pos_, 0)),
      nextLf_(std::exchange(other.nextLf_, std::string::npos)),
      afterCr_(std::exchange(other.afterCr_, false)),
      atTextStart_(std::exchange(other.atTextStart_, true)),
      lineNumber_(std::exchange(other.lineNumber_, 0)),
      fd_(std::exchange(other.fd_, -1)),
      unread_(std::exchange(other.unread_, 0)),
      readError_(std::move(other.readError_)) {
    other.bytes_.clear();
}

LineReader& LineReader::operator=(LineReader&& other) noexcept {
    if (this != &other) {
        CloseFile();
        bytes_ = std::move(other.bytes_);
        other.bytes_.clear();
        end_ = std::exchange(other.end_, 0);
        encoding_ = other.encoding_;
        pos_ = std::exchange(other.pos_, 0);
        nextLf_ = std::exchange(other.nextLf_, std::string::npos);
        afterCr_ = std::exchange(other.afterCr_, false);
        atTextStart_ = std::exchange(other.atTextStart_, true);
        lineNumber_ = std::exchange(other.lineNumber_, 0);
        fd_ = std::exchange(other.fd_, -1);
        unread_ = std::exchange(other.unread_, 0);
        readError_ = std::move(other.readError_);
    }
    return *this;
}

LineReader::~LineReader() {
    CloseFile();
}

files::ReadResult<LineReader> LineReader::FromFile(const std::string& path, std::uint64_t max_bytes) {
    files::ReadResult<int> opened = files::OpenFileToRead(path, max_bytes);
    if (!opened)
        return files::ReadResult<LineReader>::Failed(opened.status, std::move(opened.why));
    LineReader reader;
    reader.fd_ = *opened;
    reader.unread_ = max_bytes;
    return files::ReadResult<LineReader>::Read(std::move(reader));
}

void LineReader::CloseFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Appends the next piece of the file to the text in bytes_, first letting go of what lies before
// pos_. False when nothing more comes: the file has ended, failed (readError_ then says why) or
// reached its bound (or there is none).
bool LineReader::ReadMore() {
    if (fd_ < 0)
        return false;
    if (pos_ > 0) {
        std::memmove(bytes_.data(), bytes_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        nextLf_ = nextLf_ == std::string::npos || nextLf_ < pos_ ? std::string::npos : nextLf_ - pos_;
        pos_ = 0;
    }
    // The file is read into the room after the text, which is made only when none is left: a
    // piece, or first a small file's size and one byte more, to find its end.
    if (bytes_.size() == end_) {
        std::uint64_t piece = kPiece;
        struct stat st {};
        if (bytes_.empty() && ::fstat(fd_, &st) == 0)
            piece = std::min(piece, static_cast<std::uint64_t>(st.st_size) + 1);
        bytes_.resize(end_ + static_cast<size_t>(piece));
    }
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(bytes_.size() - end_, unread_));
    ssize_t n = 0;
    if (want > 0) {
        do {
            n = ::read(fd_, bytes_.data() + end_, want);
        } while (n < 0 && errno == EINTR);
    }
    if (n <= 0) {
        if (n < 0)
            readError_ = std::strerror(errno);
        CloseFile();
        return false;
    }
    end_ += static_cast<size_t>(n);
    unread_ -= static_cast<std::uint64_t>(n);
    return true;
}

// Passes over the NULs at pos_, which belong to no line. False when nothing else is left.
bool LineReader::SkipNuls() {
    while (true) {
        const size_t first = std::string_view(bytes_.data(), end_).find_first_not_of('\0', pos_);
        if (first != std::string::npos) {
            pos_ = first;
            return true;
        }
        pos_ = end_;
        if (!ReadMore())
            return false;
    }
}

// Passes over a byte-order mark at pos_, the first byte of the text that is no NUL (UTF-16's, or
// UTF-8's as an editor's "UTF-8" save writes it), and the NULs after it. False when nothing else
// is left.
bool LineReader::SkipMark() {
    // Every byte of a mark is looked at, even where a piece of the file ends inside it.
    const auto rest = [this] { return std::string_view(bytes_.data() + pos_, end_ - pos_); };
    const auto beginsAMark = [](std::string_view text) {
        return text.size() < kUtf8Mark.size() &&
               (kUtf8Mark.starts_with(text) ||
                (text.size() == 1 && (text[0] == '\xFF' || text[0] == '\xFE')));
    };
    while (beginsAMark(rest()) && ReadMore()) {
    }
    size_t mark = Utf16MarkLength(rest());
    if (mark == 0)
        mark = Utf8MarkLength(rest());
    if (mark == 0)
        return true;
    pos_ += mark;
    return (pos_ < end_ && bytes_[pos_] != '\0') || SkipNuls();
}

// Moves pos_ to where the next line starts: past NULs, past a byte-order mark that begins the
// text, and past the LF that completes a CR LF.
// False at the end of the text. Inline, as FindLineEnd: every line goes through both.
inline bool LineReader::StartLine() {
    // Without NULs, the start of a line, and the LF of a CR LF, cost one look each.
    const auto atNul = [this] { return pos_ == end_ || bytes_[pos_] == '\0'; };
    if (atNul() && !SkipNuls())
        return false;
    if (atTextStart_) [[unlikely]] {
        atTextStart_ = false;
        if (!SkipMark())
            return false;
    }
    if (afterCr_) {
        afterCr_ = false;
        if (bytes_[pos_] == '\n') {
            ++pos_;
            return !atNul() || SkipNuls();
        }
    }
    return true;
}

bool LineReader::AtEnd() {
    return !StartLine();
}

// The end of the line at pos_: its first CR or LF, or the end of the text. More of a file is read
// until the end is in the text read. A line found longer than max_bytes before its end sets
// tooLong, and from then on what is read of it is let go at once.
inline size_t LineReader::FindLineEnd(size_t max_bytes, bool& tooLong) {
    // Neither a CR nor an LF lies in [pos_, pos_ + scanned).
    size_t scanned = 0;
    while (true) {
        // The next LF is looked for only once the reading has passed the last one found, and
        // only past where the last search ended, so a text without LFs is not searched again for
        // every line.
        if (nextLf_ == std::string::npos || nextLf_ < pos_)
            nextLf_ = pos_;
        if (nextLf_ == end_ || bytes_[nextLf_] != '\n') {
            const void* lf = std::memchr(bytes_.data() + nextLf_, '\n', end_ - nextLf_);
            nextLf_ = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes_.data()) : end_;
        }
        const size_t from = pos_ + scanned;
        const void* cr = std::memchr(bytes_.data() + from, '\r', nextLf_ - from);
        if (cr)
            return static_cast<size_t>(static_cast<const char*>(cr) - bytes_.data());
        if (nextLf_ < end_)
            return nextLf_;
        if (fd_ < 0)
            return end_;
        if (end_ - pos_ > max_bytes)
            tooLong = true;
        if (tooLong) {
            // What is read of a line too long to take is not kept.
            end_ = pos_;
            nextLf_ = pos_;
        }
        scanned = end_ - pos_;
        if (!ReadMore())
            return end_;
    }
}

LineRead LineReader::ReadLineUpTo(std::string& utf8Line, size_t max_bytes) {
    if (!StartLine())
        return LineRead::kEnd;
    bool tooLong = false;
    const size_t end = FindLineEnd(max_bytes, tooLong);
    ++lineNumber_;
    std::string_view raw(bytes_.data() + pos_, end - pos_);
    afterCr_ = end < end_ && bytes_[end] == '\r';
    pos_ = std::min(end + 1, end_);
    if (tooLong || raw.size() > max_bytes) {
        utf8Line.clear();
        return LineRead::kTooLong;
    }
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
    if (encoding_ == Encoding::kUtf8 || codepage::IsAscii(raw)) {
        utf8Line.assign(raw);
    } else {
        utf8Line = codepage::GbkToUtf8Lossy(raw);
    }
    return LineRead::kRead;
}

bool LineReader::ReadLine(std::string& utf8Line) {
    return ReadLineUpTo(utf8Line, std::numeric_limits<size_t>::max()) != LineRead::kEnd;
}

}  // namespace text
