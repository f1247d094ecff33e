/*
 * Holds a profile file's bytes as they are and gives it line access, lookups and edits that keep
 * every untouched byte. Split records where each line starts; the first lookup builds an index,
 * kept until lines move: header lines in order, a hash table of first sections by folded name, and
 * a hash table of key lines keyed by their header and folded name. Names are compared as UTF-8
 * with ASCII letters upper-cased, while stored text stays GBK. SetMany checks every entry, turns
 * the writes into byte ranges, rebuilds the bytes and splits again. ProfileFile rereads its path
 * when the file's stat changes and writes whole files back.
 */
#include "platform/ini/profile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include <sys/stat.h>

#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"
#include "platform/files/read_file.h"
#include "platform/files/replace_file.h"
#include "platform/text/byte_order_mark.h"

namespace ini {
namespace {

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankByte(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankByte(s.back())) s.remove_suffix(1);
    return s;
}

// Byte length of the GBK character starting at pos.
size_t CharLength(std::string_view gbk, size_t pos) {
    // A lead byte with nothing after it counts as one byte, so a step never passes the end.
    return codepage::IsGbkLeadByte(static_cast<unsigned char>(gbk[pos])) && pos + 1 < gbk.size() ? 2 : 1;
}

// Position of the single-byte character c in GBK text (never a trail byte), or npos.
size_t FindChar(std::string_view gbk, char c, size_t from = 0) {
    // Steps a whole character at a time, so the second byte of a two-byte character is never
    // compared with c.
    for (size_t i = from; i < gbk.size(); i += CharLength(gbk, i)) {
        if (gbk[i] == c)
            return i;
    }
    return std::string_view::npos;
}

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The name of a "[section]" line; false for any other line.
bool HeaderName(std::string_view text, std::string_view& name) {
    size_t i = 0;
    while (i < text.size() && IsBlankByte(text[i])) ++i;
    if (i >= text.size() || text[i] != '[')
        return false;
    size_t close = FindChar(text, ']', i + 1);
    name = TrimBlanks(
        text.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
    return true;
}

// The key and value of a "key=value" line; false when the line has no "=".
bool KeyValue(std::string_view text, std::string_view& key, std::string_view& value) {
    // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
    size_t eq = FindChar(text, '=');
    if (eq == std::string_view::npos)
        return false;
    key = TrimBlanks(text.substr(0, eq));
    value = TrimBlanks(text.substr(eq + 1));
    return true;
}

// UTF-8 text as GBK bytes; ASCII text, the common case, is the same in both.
std::optional<std::string> ToGbk(std::string_view utf8) {
    if (IsAscii(utf8))
        return std::string(utf8);
    return codepage::Utf8ToGbk(utf8);
}

bool FitsGbk(std::string_view utf8) {
    return IsAscii(utf8) || codepage::Utf8ToGbk(utf8);
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view bytes) : bytes_(bytes) {
    Split();
}

ProfileDocument ProfileDocument::Adopt(std::string bytes) {
    ProfileDocument doc;
    doc.bytes_ = std::move(bytes);
    doc.Split();
    return doc;
}

// Lines start only within the first kMaxBytes bytes. A final "\n" starts no empty line: "a\nb"
// gives starts 0 and 2, "a\n" gives only 0. An empty file has no lines.
void ProfileDocument::Split() {
    const char* const data = bytes_.data();
    const size_t size = std::min(bytes_.size(), kMaxBytes);
    // Count first, so the offsets take exactly the room they need (and the old ones are let go
    // before a larger table is made).
    size_t lines = 0;
    for (size_t pos = 0; pos < size; ++lines) {
        const void* lf = std::memchr(data + pos, '\n', size - pos);
        pos = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) + 1 : size;
    }
    starts_.clear();
    if (starts_.capacity() < lines) {
        starts_.shrink_to_fit();
        starts_.reserve(lines);
    }
    for (size_t pos = 0; pos < size;) {
        starts_.push_back(static_cast<Offset>(pos));
        const void* lf = std::memchr(data + pos, '\n', size - pos);
        pos = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) + 1 : size;
    }
}

std::string_view ProfileDocument::Text(size_t i) const {
    const size_t from = i == 0 ? text::Utf8MarkLength(bytes_) : starts_[i];  // the first line starts at 0
    size_t to = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
    if (to > from && bytes_[to - 1] == '\n') {
        --to;
        if (to > from && bytes_[to - 1] == '\r')
            --to;
    }
    return std::string_view(bytes_).substr(from, to - from);
}

// Every line but the last has a break; the last has one only when the file ends with "\n".
bool ProfileDocument::HasLineEnd(size_t i) const {
    return i + 1 < starts_.size() || (!bytes_.empty() && bytes_.back() == '\n');
}

// The form in which names are compared: decoded, ASCII letters upper-cased.
std::string FoldedName(std::string_view storedGbk) {
    return vb::UCase(IsAscii(storedGbk) ? storedGbk : std::string_view(codepage::GbkToUtf8Lossy(storedGbk)));
}

// Whether a stored name folds to folded, without making its folded form when it is ASCII.
bool FoldsTo(std::string_view storedGbk, std::string_view folded) {
    if (!IsAscii(storedGbk))
        return FoldedName(storedGbk) == folded;
    return storedGbk.size() == folded.size() &&
           std::equal(storedGbk.begin(), storedGbk.end(), folded.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
           });
}

namespace {

// Mixing in the header line spreads the same key in different sections over different slots.
size_t KeyHash(size_t header, std::string_view folded) {
    return std::hash<std::string_view>{}(folded) ^ (header * 0x9E3779B97F4A7C15u);
}

// The home slot of a hash in a table of size slots (any size, not only powers of two).
size_t HomeSlot(size_t hash, size_t size) {
    // The high half of hash × size lies in [0, size), with no modulo: a hash of 2^63 in 16 slots
    // lands in slot 8. size must not be zero.
    return static_cast<size_t>((static_cast<unsigned __int128>(hash) * size) >> 64);
}

size_t NextSlot(size_t pos, size_t size) {
    return pos + 1 == size ? 0 : pos + 1;
}

std::string_view HeaderNameOf(std::string_view text) {
    std::string_view name;
    HeaderName(text, name);
    return name;
}

}  // namespace

size_t ProfileDocument::HeaderOf(size_t line) const {
    const auto& headers = index_->headers;
    auto after = std::upper_bound(headers.begin(), headers.end(), line);
    return after == headers.begin() ? std::string_view::npos : *(after - 1);
}

// Linear probing ends at an empty slot or at a key line of this section that folds to the name.
// Slots hold line + 1, so 0 is empty. While the index is built, lastHeader is set: the header
// being filled is the last one so far, so any line after it is in its section and HeaderOf is not
// needed. The table always keeps empty slots, so the loop ends.
size_t ProfileDocument::ProbeKey(size_t header, const std::string& folded, bool lastHeader) const {
    const auto& slots = index_->keys;
    for (size_t pos = HomeSlot(KeyHash(header, folded), slots.size());; pos = NextSlot(pos, slots.size())) {
        if (slots[pos] == 0)
            return pos;
        const size_t line = slots[pos] - 1;
        std::string_view k, v;
        if ((lastHeader ? line > header : HeaderOf(line) == header) && KeyValue(Text(line), k, v) &&
            FoldsTo(k, folded))
            return pos;
    }
}

// Takes the slots as a parameter so AddSection can probe a larger table while the index still
// holds the old one.
size_t ProfileDocument::ProbeSection(const std::vector<Offset>& slots, const std::string& folded) const {
    const size_t hash = std::hash<std::string_view>{}(folded);
    for (size_t pos = HomeSlot(hash, slots.size());; pos = NextSlot(pos, slots.size())) {
        if (slots[pos] == 0 || FoldsTo(HeaderNameOf(Text(slots[pos] - 1)), folded))
            return pos;
    }
}

// When the sections table grows, the table of 16 doubles on the 13th name (13 × 4 > 16 × 3). Slots
// move, so the new name is probed again in the larger table.
void ProfileDocument::AddSection(Index& index, size_t header) const {
    const std::string folded = FoldedName(HeaderNameOf(Text(header)));
    if (index.sections[ProbeSection(index.sections, folded)] != 0)
        return;  // only the first section of a name counts
    // At most three quarters full: a larger table takes every first header again.
    if ((index.sectionCount + 1) * 4 > index.sections.size() * 3) {
        std::vector<Offset> larger(index.sections.size() * 2, 0);
        for (Offset slot : index.sections) {
            if (slot != 0)
                larger[ProbeSection(larger, FoldedName(HeaderNameOf(Text(slot - 1))))] = slot;
        }
        index.sections = std::move(larger);
    }
    index.sections[ProbeSection(index.sections, folded)] = static_cast<Offset>(header + 1);
    ++index.sectionCount;
}

// Built once, on first use. Key lines before any header are not indexed. Only the first line of a
// key within a section counts. Keys under a later header of an already-used section name are
// indexed under that header, which FindSection never returns.
const ProfileDocument::Index& ProfileDocument::Lookup() const {
    if (index_)
        return *index_;
    Index& index = index_.emplace();
    std::string_view name, k, v;
    size_t headerLines = 0, keyLines = 0;
    for (size_t i = 0; i < LineCount(); ++i) {
        if (HeaderName(Text(i), name))
            ++headerLines;
        else if (headerLines > 0 && KeyValue(Text(i), k, v))
            ++keyLines;
    }
    // Every table takes exactly the room it needs: a file of millions of short lines holds a few
    // times its size. The sections grow with the names found, so a name used again and again
    // takes one slot; the keys' table, at most three quarters full, is sized for every key line.
    index.headers.reserve(headerLines);
    index.sections.assign(16, 0);
    index.sectionCount = 0;
    // For 300 key lines there are 416 slots: under three quarters full, with at least 16 empty.
    index.keys.assign(keyLines + keyLines / 3 + 16, 0);
    size_t header = std::string_view::npos;
    for (size_t i = 0; i < LineCount(); ++i) {
        if (HeaderName(Text(i), name)) {
            header = i;
            index.headers.push_back(static_cast<Offset>(i));
            AddSection(index, i);
        } else if (header != std::string_view::npos && KeyValue(Text(i), k, v)) {
            const size_t pos = ProbeKey(header, FoldedName(k), true);
            if (index.keys[pos] == 0)
                index.keys[pos] = static_cast<Offset>(i + 1);
        }
    }
    return index;
}

// The UTF-8 query is trimmed and folded the way the stored headers are.
size_t ProfileDocument::FindSection(std::string_view section) const {
    const auto& sections = Lookup().sections;
    const Offset slot = sections[ProbeSection(sections, vb::UCase(TrimBlanks(section)))];
    return slot == 0 ? std::string_view::npos : slot - 1;
}

size_t ProfileDocument::SectionEnd(size_t header) const {
    std::string_view name;
    size_t i = header + 1;
    while (i < LineCount() && !HeaderName(Text(i), name)) ++i;
    return i;
}

size_t ProfileDocument::FindKey(size_t header, std::string_view key) const {
    return FindFoldedKey(header, vb::UCase(TrimBlanks(key)));
}

size_t ProfileDocument::FindFoldedKey(size_t header, const std::string& folded) const {
    const size_t slot = Lookup().keys[ProbeKey(header, folded)];
    return slot == 0 ? std::string_view::npos : slot - 1;
}

size_t ProfileDocument::InsertionPoint(size_t header) const {
    size_t at = header + 1;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (!TrimBlanks(Text(i)).empty())
            at = i + 1;
    }
    return at;
}

// The value comes back as stored GBK bytes, trimmed; "k=" gives an empty string.
std::optional<std::string> ProfileDocument::GetRaw(std::string_view section, std::string_view key) const {
    size_t header = FindSection(section);
    if (header == std::string_view::npos)
        return std::nullopt;
    size_t line = FindKey(header, key);
    if (line == std::string_view::npos)
        return std::nullopt;
    std::string_view k, v;
    KeyValue(Text(line), k, v);
    return std::string(v);
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    return SetMany(section, {ProfileEntry{std::string(key), std::string(value)}});
}

// A "]" in the section name would end its header early, and a line break would split a line.
bool ProfileDocument::SetMany(std::string_view section, const std::vector<ProfileEntry>& entries) {
    const std::string_view sectionName = TrimBlanks(section);
    if (HasLineBreak(section) || sectionName.find(']') != std::string_view::npos)
        return false;
    const auto gbkSection = ToGbk(sectionName);
    if (!gbkSection)
        return false;
    // Every entry is checked before anything changes.
    for (const ProfileEntry& e : entries) {
        const std::string_view keyName = TrimBlanks(e.Key);
        // A key beginning with "[" would be read back as a section header.
        if (keyName.empty() || keyName.front() == '[' || keyName.find('=') != std::string_view::npos ||
            HasLineBreak(e.Key) || HasLineBreak(e.Value) || !FitsGbk(keyName) || !FitsGbk(e.Value))
            return false;
    }
    // An empty list still needs a valid section name to succeed.
    if (entries.empty())
        return true;

    const size_t header = FindSection(sectionName);
    // New lines, in order, and the new values of existing lines (a key given twice keeps its
    // last value).
    std::vector<std::string> added;
    added.reserve(entries.size() + 1);
    if (header == std::string_view::npos)
        added.push_back("[" + *gbkSection + "]");
    std::unordered_map<size_t, std::string> replaced;
    // Keys new to the section, by folded name: a key given twice is added once.
    std::unordered_map<std::string, size_t> addedAt;
    addedAt.reserve(entries.size());
    for (const ProfileEntry& e : entries) {
        const std::string_view keyName = TrimBlanks(e.Key);
        std::string folded = vb::UCase(keyName);
        std::string value = *ToGbk(e.Value);
        // If the section does not exist, every key is new.
        const size_t line = header == std::string_view::npos ? header : FindFoldedKey(header, folded);
        if (line != std::string_view::npos) {
            // A key given twice for an existing line keeps its last value.
            replaced[line] = std::move(value);
        } else if (auto it = addedAt.find(folded); it != addedAt.end()) {
            // Keys hold no "=", so the first "=" ends the key: "k=1" followed by k=2 becomes
            // "k=2".
            std::string& text = added[it->second];
            text.resize(FindChar(text, '=') + 1);
            text += value;
        } else {
            addedAt.emplace(std::move(folded), added.size());
            // The key is written as the caller spelled it, not folded.
            added.push_back(*ToGbk(keyName) + "=" + value);
        }
    }

    // The edits as byte ranges of the old text and what replaces them, in file order.
    struct Edit {
        size_t from, to;
        std::string text;
    };
    std::vector<Edit> edits;
    edits.reserve(replaced.size() + 1);
    for (auto& [line, value] : replaced) {
        const std::string_view text = Text(line);
        const size_t from = static_cast<size_t>(text.data() - bytes_.data()) + FindChar(text, '=') + 1;
        edits.push_back({from, from + text.size() - (FindChar(text, '=') + 1), std::move(value)});
    }
    // The map's order is arbitrary. Each line appears once, so the ranges never overlap.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });
    if (!added.empty()) {
        // A new section goes at the end of the file.
        const size_t at = header == std::string_view::npos ? LineCount() : InsertionPoint(header);
        Edit insert{at < LineCount() ? starts_[at] : bytes_.size(), 0, {}};
        insert.to = insert.from;
        // A last line without its break gets one; a file of only a byte-order mark needs none.
        if (at > 0 && !HasLineEnd(at - 1) && !(at == 1 && Text(0).empty()))
            insert.text = "\r\n";
        // New lines always end in CR LF, whatever breaks the file uses.
        for (const std::string& line : added) insert.text.append(line).append("\r\n");
        // After any value that ends where the new lines begin.
        auto pos = std::upper_bound(edits.begin(), edits.end(), insert.from,
                                    [](size_t from, const Edit& e) { return from < e.from; });
        edits.insert(pos, std::move(insert));
    }

    // The size is checked before anything is built, so a refused write leaves the document as it
    // was.
    size_t size = bytes_.size();
    for (const Edit& e : edits) size = size - (e.to - e.from) + e.text.size();
    if (size > kMaxBytes)
        return false;
    std::string out;
    out.reserve(size);
    size_t copied = 0;
    for (const Edit& e : edits) {
        out.append(bytes_, copied, e.from - copied).append(e.text);
        copied = e.to;
    }
    out.append(bytes_, copied, std::string::npos);
    bytes_ = std::move(out);
    Split();
    // Replacing values moves no line, so the index's line numbers and keys stay valid.
    if (!added.empty())
        index_.reset();  // line numbers after the new lines have moved
    return true;
}

std::string ProfileDocument::Bytes() const {
    return bytes_;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    return files::ReplaceFile(path, bytes);
}

// A failed stat gives a stamp with exists false. Device, inode, size and modification time all
// take part, so a replaced or touched file differs.
ProfileFile::Stamp ProfileFile::StampOf(const std::string& path) {
    Stamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

// An unchanged stamp keeps the parsed document. Otherwise the document is emptied first, so a
// missing file reads as empty and a write can create it.
void ProfileFile::Refresh() {
    Stamp now = StampOf(path_);
    if (stamp_ && *stamp_ == now)
        return;
    stamp_ = now;
    exists_ = now.exists;
    readable_ = true;
    doc_ = ProfileDocument();
    if (!exists_)
        return;
    auto bytes = files::ReadFileBytes(path_, maxBytes_);
    if (bytes) {
        doc_ = ProfileDocument::Adopt(std::move(*bytes));
    } else {
        readable_ = false;  // never replace a file that could not be read
    }
}

std::optional<std::string> ProfileFile::GetRaw(std::string_view section, std::string_view key) {
    Refresh();
    if (!exists_ || !readable_)
        return std::nullopt;
    return doc_.GetRaw(section, key);
}

bool ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    return SetMany(section, {ProfileEntry{std::string(key), std::string(value)}});
}

// If the write fails, the document has already changed in memory. Dropping the stamp makes the
// next Refresh read the file again and lose that edit. After a good write the new stamp is kept,
// so the file's own change is not read back.
bool ProfileFile::SetMany(std::string_view section, const std::vector<ProfileEntry>& entries) {
    Refresh();
    if (!readable_)
        return false;
    if (!doc_.SetMany(section, entries))
        return false;
    if (!WriteFileBytes(path_, doc_.View())) {
        stamp_.reset();  // the next use reads again what is really on disk
        return false;
    }
    exists_ = true;
    stamp_ = StampOf(path_);
    return true;
}

std::optional<std::string> GetProfileString(ProfileFile& file, std::string_view section,
                                            std::string_view key) {
    auto raw = file.GetRaw(section, key);
    if (!raw)
        return std::nullopt;
    return codepage::GbkToUtf8Lossy(*raw);
}

// Cuts the GBK bytes at a character boundary before decoding; a missing key gives an empty string.
std::string GetProfileString(ProfileFile& file, std::string_view section, std::string_view key,
                             size_t maxBytes) {
    auto raw = file.GetRaw(section, key);
    if (!raw)
        return {};
    return codepage::GbkToUtf8Lossy(TruncateGbk(*raw, maxBytes));
}

// def is used only when the key is missing; a present value like "abc" gives 0.
int32_t GetProfileInt(ProfileFile& file, std::string_view section, std::string_view key, int32_t def) {
    auto raw = file.GetRaw(section, key);
    return raw ? LeadingInt(*raw) : def;
}

bool WriteProfileString(ProfileFile& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    return file.Set(section, key, value);
}

// Each path-taking call makes a new ProfileFile, so it reads the file every time.
std::optional<std::string> GetProfileString(const std::string& path, std::string_view section,
                                            std::string_view key) {
    ProfileFile file(path);
    return GetProfileString(file, section, key);
}

std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             size_t maxBytes) {
    ProfileFile file(path);
    return GetProfileString(file, section, key, maxBytes);
}

int32_t GetProfileInt(const std::string& path, std::string_view section, std::string_view key, int32_t def) {
    ProfileFile file(path);
    return GetProfileInt(file, section, key, def);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    ProfileFile file(path);
    return file.Set(section, key, value);
}

// Reads an optional sign and then digits, with no leading blanks. "12abc" gives 12 and "-" gives
// 0.
int32_t LeadingInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    // The cap of 2^31 keeps the int64 from overflowing on long digit runs and still lets
    // "-2147483648" reach INT32_MIN. "99999999999" saturates to 2147483647, and its negative to
    // -2147483648.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// Keeps the longest run of whole characters within maxBytes: "a" followed by a two-byte character,
// with maxBytes 2, gives "a".
std::string_view TruncateGbk(std::string_view gbk, size_t maxBytes) {
    size_t i = 0;
    while (i < gbk.size()) {
        size_t len = CharLength(gbk, i);
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return gbk.substr(0, i);
}

}  // namespace ini
