#pragma once
// Profile (INI) files as the trainer's settings and marks files are kept: GBK text, CR LF line
// ends, "[section]" lines and "key=value" lines. Section and key names match without regard to
// the case of ASCII letters; the first matching section and the first matching key count. A
// write changes only the line of its key (or adds the lines it needs); every other line stays
// byte for byte as it was.
//
// Names and values are UTF-8 in memory and GBK on disk.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

// One key and its value, as handed to ProfileDocument::SetMany (UTF-8).
struct ProfileEntry {
    std::string Key;
    std::string Value;
};

// A profile file held in memory as its bytes and the offsets of its lines.
class ProfileDocument {
public:
    ProfileDocument() = default;
    // Splits raw file bytes into lines (LF or CR LF; a last line may lack its break). A UTF-8
    // byte-order mark at the start is passed over when reading and kept when writing.
    explicit ProfileDocument(std::string_view bytes);
    // The same, taking over the bytes without a copy.
    static ProfileDocument Adopt(std::string bytes);
    // The most bytes a document holds; a larger file is not taken as a profile file.
    static constexpr size_t kMaxBytes = 0xFFFFFFFFu;

    // The value of key in [section] as stored (GBK bytes, blanks and tabs around it removed), or
    // nullopt when the section or key is absent.
    std::optional<std::string> GetRaw(std::string_view section, std::string_view key) const;

    // Sets key in [section] to value: replaces the value in place, or adds the key after the last
    // non-blank line of its section, or adds the section and key at the end. False (and nothing
    // changed) when the names or the value cannot be stored: a name or value that GBK cannot
    // hold or that holds a line break, an empty key, a key holding "=" or beginning with "[", a
    // section holding "]", or a file that would grow past kMaxBytes.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // Sets every entry's key in [section] in one pass, with the same result as calling Set for
    // each entry in turn (a key given twice keeps its first spelling and its last value), in
    // time linear in the size of the file and the number of entries. False (and nothing
    // changed) when any entry cannot be stored, as for Set.
    bool SetMany(std::string_view section, const std::vector<ProfileEntry>& entries);

    // The file's bytes (View gives them without a copy).
    std::string Bytes() const;
    const std::string& View() const { return bytes_; }

private:
    // Offsets into bytes_ are 32 bits wide: a profile file is held as its bytes and one offset
    // per line, a small multiple of its size even when it is mostly empty lines.
    using Offset = uint32_t;

    // Finds the line starts of bytes_.
    void Split();
    size_t LineCount() const { return starts_.size(); }
    // The text of line i without its line end (and, on the first line, without a UTF-8 byte-order
    // mark), as a view into bytes_.
    std::string_view Text(size_t i) const;
    // Whether line i ends in a line break (only the last line may lack one).
    bool HasLineEnd(size_t i) const;

    // Index of the header line of the first matching section, or npos.
    size_t FindSection(std::string_view section) const;
    // Index past the last line of the section whose header is at index header.
    size_t SectionEnd(size_t header) const;
    size_t FindKey(size_t header, std::string_view key) const;
    // As FindKey, for a name already folded as the index folds names.
    size_t FindFoldedKey(size_t header, const std::string& folded) const;
    // Index where lines added to the section whose header is at index header go: after its
    // last non-blank line, so blank lines before the next section stay where they are.
    size_t InsertionPoint(size_t header) const;

    // Name look-ups, built on first use and dropped whenever lines are added (SetMany adds all
    // its lines at once, so a batch drops it only once): every header line, and two tables of
    // line numbers with open addressing, the section of each name's first header and each key's
    // first line within its section. The tables hold line numbers only (names are compared by
    // reading the lines again), so they stay small beside the file.
    struct Index {
        std::vector<Offset> headers;   // every header line, in order
        std::vector<Offset> sections;  // 1 + header line, 0 for an empty slot
        size_t sectionCount;           // sections' slots in use
        std::vector<Offset> keys;      // 1 + line number, 0 for an empty slot
    };
    // The header line of the section that holds line (npos before the first header).
    size_t HeaderOf(size_t line) const;
    // The slot of the key in the section whose header is at line header, or the empty slot
    // where it would go. lastHeader: header is the last header in the table so far (while the
    // table is built), so every line after it is in its section.
    size_t ProbeKey(size_t header, const std::string& folded, bool lastHeader = false) const;
    // The slot of the section of a folded name in slots, or the empty slot where it would go.
    size_t ProbeSection(const std::vector<Offset>& slots, const std::string& folded) const;
    // Enters the header at line header into the sections' table unless its name is there.
    void AddSection(Index& index, size_t header) const;
    const Index& Lookup() const;

    std::string bytes_;
    std::vector<Offset> starts_;  // where each line starts in bytes_
    mutable std::optional<Index> index_;
};

// One profile file on disk, parsed once and parsed again only when the file has changed since
// (another size, time stamp or file). Every write replaces the whole file as WriteFileBytes does.
// A file larger than maxBytes (at most ProfileDocument::kMaxBytes) is not read: it reads as one
// that cannot be read, and is never written.
class ProfileFile {
public:
    explicit ProfileFile(std::string path, std::uint64_t maxBytes = ProfileDocument::kMaxBytes)
        : path_(std::move(path)), maxBytes_(std::min<std::uint64_t>(maxBytes, ProfileDocument::kMaxBytes)) {}
    const std::string& Path() const { return path_; }

    // As ProfileDocument::GetRaw; nullopt also when the file is missing or cannot be read.
    std::optional<std::string> GetRaw(std::string_view section, std::string_view key);
    // As ProfileDocument::Set, then writes the file, creating it when it is missing. False when
    // the file cannot be read or written, or the names or value cannot be stored.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // Sets every entry's key in [section] in one pass, with the same result as calling Set for
    // each entry in turn (a key given twice keeps its first spelling and its last value), in
    // time linear in the size of the file and the number of entries. False (and nothing
    // changed) when any entry cannot be stored, as for Set.
    bool SetMany(std::string_view section, const std::vector<ProfileEntry>& entries);

private:
    struct Stamp {
        bool exists = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);
    void Refresh();

    std::string path_;
    std::uint64_t maxBytes_;
    std::optional<Stamp> stamp_;
    ProfileDocument doc_;
    bool exists_ = false;
    bool readable_ = false;
};

// Replaces the file's contents through a temporary file beside it, flushed to the disk and renamed
// over the old one; on any failure the old file stays byte for byte. Refused for a file whose
// mode allows no writing, even to the superuser (see files::ReplaceFile).
bool WriteFileBytes(const std::string& path, std::string_view bytes);

// The value of key in [section] of the file, as UTF-8; nullopt when the file, section or key is
// absent.
std::optional<std::string> GetProfileString(const std::string& path, std::string_view section,
                                            std::string_view key);

// The value of key in [section] truncated to at most maxBytes GBK bytes without cutting a
// double-byte character, as UTF-8; empty when absent.
std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             size_t maxBytes);

// The leading signed decimal number of the value (0 when the value does not start with one,
// limited to the 32-bit range); def when the file, section or key is absent.
int32_t GetProfileInt(const std::string& path, std::string_view section, std::string_view key, int32_t def);

// Writes key=value into [section], creating the file when it is missing. False when the file
// cannot be read or written or the names or value cannot be stored (see ProfileDocument::Set).
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

// The same four operations on a file kept open across calls (reads parse the file only when it
// changed on disk).
std::optional<std::string> GetProfileString(ProfileFile& file, std::string_view section,
                                            std::string_view key);
std::string GetProfileString(ProfileFile& file, std::string_view section, std::string_view key,
                             size_t maxBytes);
int32_t GetProfileInt(ProfileFile& file, std::string_view section, std::string_view key, int32_t def);
bool WriteProfileString(ProfileFile& file, std::string_view section, std::string_view key,
                        std::string_view value);

// Helpers over GBK bytes shared with the callers.
// The leading signed decimal number of a text (0 without one; limited to the 32-bit range).
int32_t LeadingInt(std::string_view text);
// The longest leading part of GBK bytes of at most maxBytes bytes that does not end inside a
// double-byte character.
std::string_view TruncateGbk(std::string_view gbk, size_t maxBytes);

}  // namespace ini
