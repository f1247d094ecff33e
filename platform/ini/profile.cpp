#include "platform/ini/profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"

namespace ini {
namespace {

namespace fs = std::filesystem;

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
    return codepage::IsGbkLeadByte(static_cast<unsigned char>(gbk[pos])) && pos + 1 < gbk.size() ? 2 : 1;
}

// Position of the single-byte character c in GBK text (never a trail byte), or npos.
size_t FindChar(std::string_view gbk, char c, size_t from = 0) {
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

// Replaces what follows the "=" of a "key=value" line.
void ReplaceValue(std::string& line, std::string_view value) {
    line.resize(FindChar(line, '=') + 1);
    line.append(value);
}

bool FitsGbk(std::string_view utf8) {
    return IsAscii(utf8) || codepage::Utf8ToGbk(utf8);
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines_.push_back({std::string(bytes.substr(pos)), ""});
            break;
        }
        bool crlf = lf > pos && bytes[lf - 1] == '\r';
        size_t textEnd = crlf ? lf - 1 : lf;
        lines_.push_back({std::string(bytes.substr(pos, textEnd - pos)), crlf ? "\r\n" : "\n"});
        pos = lf + 1;
    }
}

// The form in which names are compared: decoded, ASCII letters upper-cased.
std::string FoldedName(std::string_view storedGbk) {
    return vb::UCase(IsAscii(storedGbk) ? storedGbk : std::string_view(codepage::GbkToUtf8Lossy(storedGbk)));
}

const ProfileDocument::Index& ProfileDocument::Lookup() const {
    if (index_)
        return *index_;
    Index& index = index_.emplace();
    std::string_view name, k, v;
    size_t header = std::string_view::npos;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (HeaderName(lines_[i].text, name)) {
            header = i;
            index.sections.try_emplace(FoldedName(name), i);
            index.keys[i];
        } else if (header != std::string_view::npos && KeyValue(lines_[i].text, k, v)) {
            index.keys[header].try_emplace(FoldedName(k), i);
        }
    }
    return index;
}

size_t ProfileDocument::FindSection(std::string_view section) const {
    const auto& sections = Lookup().sections;
    auto it = sections.find(vb::UCase(TrimBlanks(section)));
    return it == sections.end() ? std::string_view::npos : it->second;
}

size_t ProfileDocument::SectionEnd(size_t header) const {
    std::string_view name;
    size_t i = header + 1;
    while (i < lines_.size() && !HeaderName(lines_[i].text, name)) ++i;
    return i;
}

size_t ProfileDocument::FindKey(size_t header, std::string_view key) const {
    return FindFoldedKey(header, vb::UCase(TrimBlanks(key)));
}

size_t ProfileDocument::FindFoldedKey(size_t header, const std::string& folded) const {
    const auto& keys = Lookup().keys;
    auto section = keys.find(header);
    if (section == keys.end())
        return std::string_view::npos;
    auto it = section->second.find(folded);
    return it == section->second.end() ? std::string_view::npos : it->second;
}

size_t ProfileDocument::InsertionPoint(size_t header) const {
    size_t at = header + 1;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (!TrimBlanks(lines_[i].text).empty())
            at = i + 1;
    }
    return at;
}

std::optional<std::string> ProfileDocument::GetRaw(std::string_view section, std::string_view key) const {
    size_t header = FindSection(section);
    if (header == std::string_view::npos)
        return std::nullopt;
    size_t line = FindKey(header, key);
    if (line == std::string_view::npos)
        return std::nullopt;
    std::string_view k, v;
    KeyValue(lines_[line].text, k, v);
    return std::string(v);
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    return SetMany(section, {ProfileEntry{std::string(key), std::string(value)}});
}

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
        if (keyName.empty() || keyName.find('=') != std::string_view::npos || HasLineBreak(e.Key) ||
            HasLineBreak(e.Value) || !FitsGbk(keyName) || !FitsGbk(e.Value))
            return false;
    }
    if (entries.empty())
        return true;

    const size_t header = FindSection(sectionName);
    std::vector<Line> added;
    added.reserve(entries.size() + 1);
    if (header == std::string_view::npos)
        added.push_back({"[" + *gbkSection + "]", "\r\n"});
    // Keys new to the section, by folded name: a key given twice is added once.
    std::unordered_map<std::string, size_t> addedAt;
    addedAt.reserve(entries.size());
    for (const ProfileEntry& e : entries) {
        const std::string_view keyName = TrimBlanks(e.Key);
        std::string folded = vb::UCase(keyName);
        const std::string value = *ToGbk(e.Value);
        const size_t line = header == std::string_view::npos ? header : FindFoldedKey(header, folded);
        if (line != std::string_view::npos) {
            ReplaceValue(lines_[line].text, value);
        } else if (auto it = addedAt.find(folded); it != addedAt.end()) {
            ReplaceValue(added[it->second].text, value);
        } else {
            addedAt.emplace(std::move(folded), added.size());
            added.push_back({*ToGbk(keyName) + "=" + value, "\r\n"});
        }
    }
    if (added.empty())
        return true;
    const size_t at = header == std::string_view::npos ? lines_.size() : InsertionPoint(header);
    if (at > 0 && lines_[at - 1].end.empty())
        lines_[at - 1].end = "\r\n";
    index_.reset();
    lines_.reserve(lines_.size() + added.size());
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    return true;
}

std::string ProfileDocument::Bytes() const {
    size_t size = 0;
    for (const Line& l : lines_) size += l.text.size() + l.end.size();
    std::string out;
    out.reserve(size);
    for (const Line& l : lines_) out.append(l.text).append(l.end);
    return out;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(buf).str();
}

namespace {
bool WriteDirect(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}
}  // namespace

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    // A link keeps pointing where it did: write through it.
    if (fs::is_symlink(path, ec))
        return WriteDirect(path, bytes);
    const std::string temp = path + ".new~";
    if (!WriteDirect(temp, bytes)) {
        fs::remove(temp, ec);
        return WriteDirect(path, bytes);
    }
    if (fs::exists(path, ec)) {
        fs::permissions(temp, fs::status(path, ec).permissions(), ec);
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return WriteDirect(path, bytes);
    }
    return true;
}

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
    auto bytes = ReadFileBytes(path_);
    if (bytes) {
        doc_ = ProfileDocument(*bytes);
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
    Refresh();
    if (!readable_)
        return false;
    if (!doc_.Set(section, key, value))
        return false;
    if (!WriteFileBytes(path_, doc_.Bytes())) {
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

std::string GetProfileString(ProfileFile& file, std::string_view section, std::string_view key,
                             size_t maxBytes) {
    auto raw = file.GetRaw(section, key);
    if (!raw)
        return {};
    return codepage::GbkToUtf8Lossy(TruncateGbk(*raw, maxBytes));
}

int32_t GetProfileInt(ProfileFile& file, std::string_view section, std::string_view key, int32_t def) {
    auto raw = file.GetRaw(section, key);
    return raw ? LeadingInt(*raw) : def;
}

bool WriteProfileString(ProfileFile& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    return file.Set(section, key, value);
}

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

int32_t LeadingInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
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
