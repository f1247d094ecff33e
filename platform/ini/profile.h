#pragma once
// Profile (INI) files as the trainer's settings and marks files are kept: GBK text, CR LF line
// ends, "[section]" lines and "key=value" lines. Section and key names match without regard to
// the case of ASCII letters; the first matching section and the first matching key count. A
// write changes only the line of its key (or adds the lines it needs); every other line stays
// byte for byte as it was.
//
// Names and values are UTF-8 in memory and GBK on disk.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ini {

// One key and its value, as handed to ProfileDocument::SetMany (UTF-8).
struct ProfileEntry {
    std::string Key;
    std::string Value;
};

// A profile file held in memory as its raw lines.
class ProfileDocument {
public:
    ProfileDocument() = default;
    // Splits raw file bytes into lines (LF or CR LF; a last line may lack its break).
    explicit ProfileDocument(std::string_view bytes);

    // The value of key in [section] as stored (GBK bytes, blanks and tabs around it removed), or
    // nullopt when the section or key is absent.
    std::optional<std::string> GetRaw(std::string_view section, std::string_view key) const;

    // Sets key in [section] to value: replaces the value in place, or adds the key after the last
    // non-blank line of its section, or adds the section and key at the end. False (and nothing
    // changed) when the names or the value cannot be stored: a name or value that GBK cannot
    // hold or that holds a line break, an empty key, a key holding "=", a section holding "]".
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // Sets every entry's key in [section] in one pass, with the same result as calling Set for
    // each entry in turn (a key given twice keeps its first spelling and its last value), in
    // time linear in the size of the file and the number of entries. False (and nothing
    // changed) when any entry cannot be stored, as for Set.
    bool SetMany(std::string_view section, const std::vector<ProfileEntry>& entries);

    // The file's bytes.
    std::string Bytes() const;

private:
    struct Line {
        std::string text;  // raw GBK bytes without the line end
        std::string end;   // "\r\n", "\n" or "" (last line without a break)
    };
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
    // its lines at once, so a batch drops it only once): the folded name of
    // each section's first header, and of each key's first line within its section.
    struct Index {
        std::unordered_map<std::string, size_t> sections;
        std::unordered_map<size_t, std::unordered_map<std::string, size_t>> keys;  // by header line
    };
    const Index& Lookup() const;

    std::vector<Line> lines_;
    mutable std::optional<Index> index_;
};

// One profile file on disk, parsed once and parsed again only when the file has changed since
// (another size, time stamp or file). Writes go straight to disk.
class ProfileFile {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}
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
    std::optional<Stamp> stamp_;
    ProfileDocument doc_;
    bool exists_ = false;
    bool readable_ = false;
};

// The whole file, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Replaces the file's contents (through a temporary file in the same folder where possible).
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
