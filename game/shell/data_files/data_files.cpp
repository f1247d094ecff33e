/*
 * Maps data-file names to a fixed table of resources, opens them as line readers from Qt resources
 * or a disk folder, and reads "Key: value" settings files. Every data-file read builds its path
 * from DataResourceRoot(), so changing the root redirects every open that follows. A name goes
 * through LookupName, then FindResource, then ReadDataFile, then a LineReader. Settings files take
 * a separate path: ReadSettingsFile reads bytes from disk, and ParseSettingsFile picks GBK or
 * UTF-8 and splits lines up to the end marker.
 */
#include "game/shell/data_files/data_files.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <algorithm>

#include "platform/basic/vb.h"
#include "platform/files/read_file.h"
#include "platform/text/byte_order_mark.h"
#include "platform/text/data_line.h"

namespace shell {

const std::array<DataResource, 12>& DataResources() {
    // A function-local static, built once on first call; ids run 201 to 212 in table order.
    static const std::array<DataResource, 12> table = {{
        {201, "GraphicLibs"},
        {202, "Music"},
        {203, "ObjectFormat"},
        {204, "ObjectImprints"},
        {205, "PictureDefs"},
        {206, "Readme"},
        {207, "Sound"},
        {208, "Sprites"},
        {209, "Units"},
        {210, "TerrainProfiles"},
        {211, "Original"},
        {212, "WORD"},
    }};
    return table;
}

std::string& DataResourceRoot() {
    // Returned by reference so tests and tools can reassign it; the value must end in "/" because
    // "data/" is appended directly.
    static std::string root = ":/";
    return root;
}

namespace {

// The upper-cased, trimmed base name of a data-file name.
std::string LookupName(std::string_view name) {
    // Only the first dot counts: "Readme.a.b" keeps "Readme".
    const size_t dot = name.find('.');
    // A name with no dot gives an empty base, so "Sprites" matches nothing.
    std::string base = dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot));
    // Searched after the dot cut, so "C:\x\Sprites.dat" becomes "C:\x\Sprites" and then "Sprites".
    const size_t slash = base.find_last_of("\\/");
    if (slash != std::string::npos)
        base = base.substr(slash + 1);
    // Upper-casing then trimming makes " Original " into "ORIGINAL", which matches table entry
    // 211.
    return vb::Trim(vb::UCase(base));
}

const DataResource* FindResource(const std::string& upperName) {
    // A linear scan over the 12 entries, upper-casing each table name so the match ignores case.
    for (const DataResource& r : DataResources()) {
        if (vb::UCase(r.Name) == upperName)
            return &r;
    }
    return nullptr;
}

}  // namespace

std::string GetDataResourceId(std::string_view name, messages::MessageService& messages) {
    const std::string key = LookupName(name);
    if (const DataResource* r = FindResource(key))
        return std::to_string(r->Id);
    // The message carries the looked-up key, which may be empty.
    messages.ShowPlain("not found RESFILE " + key);
    return {};
}

std::string DataResourceName(std::string_view name) {
    const DataResource* r = FindResource(LookupName(name));
    return r ? r->Name : std::string();
}

namespace {

// The bytes of a data file: embedded (a root starting ":"), or from a folder on disk. Not read
// when there is none; the reason is kept for a file on disk that cannot be read.
files::FileBytes ReadDataFile(const std::string& tableName) {
    const std::string path = DataResourceRoot() + "data/" + tableName + ".txt";
    // A root not starting with ":" is a disk folder, read with the kMaxDataFileBytes cap.
    if (!path.starts_with(":"))
        return files::ReadFileBytes(path, kMaxDataFileBytes);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return files::FileBytes::Failed(files::ReadStatus::kMissing, {});
    const QByteArray bytes = file.readAll();
    return files::FileBytes::Read(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

text::LineReader ReadEmbedded(const std::string& tableName) {
    files::FileBytes bytes = ReadDataFile(tableName);
    return bytes ? text::LineReader(std::move(*bytes)) : text::LineReader();
}

}  // namespace

text::LineReader OpenGameDataFile(std::string_view name, messages::MessageService& messages) {
    // Shows the "not found" message for an unknown name; DataResourceName below repeats the lookup
    // without a message.
    const std::string id = GetDataResourceId(name, messages);
    if (id.empty())
        return text::LineReader();
    const std::string tableName = DataResourceName(name);
    files::FileBytes bytes = ReadDataFile(tableName);
    // Only failures other than a missing file are told; a too-large file gets a fixed reason
    // instead of why.
    if (!bytes && !bytes.Missing())
        messages.ShowPlain("无法读取数据文件 " + DataResourceRoot() + "data/" + tableName + ".txt（" +
                           (bytes.TooLarge() ? std::string("文件过大") : bytes.why) + "）");
    return bytes ? text::LineReader(std::move(*bytes)) : text::LineReader();
}

void ShowOverfullDataFile(messages::MessageService& messages, std::string_view file, int limit) {
    messages.ShowPlain("数据文件 " + std::string(file) + " 的条目超出上限（" + std::to_string(limit) +
                       "），其余部分未读取。");
}

std::string GetLineValue(std::string_view line) {
    return text::LineValue(line);
}

std::string GetLineKey(std::string_view line) {
    return text::LineKey(line);
}

std::string GetTextAfterColon(std::string_view line) {
    const size_t p = line.find(':');
    // Splits at the first colon and keeps the blank after it: "ability: x" gives " x".
    return std::string(p == std::string_view::npos ? line : line.substr(p + 1));
}

std::string GetTextBeforeColon(std::string_view line) {
    const size_t p = line.find(':');
    return std::string(p == std::string_view::npos ? line : line.substr(0, p));
}

std::string TrimLeadingBlanks(std::string_view text) {
    // Only spaces are skipped; a text made of spaces alone gives "".
    const size_t p = text.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string() : std::string(text.substr(p));
}

bool ToBool(std::string_view text) {
    return text == "True";
}

namespace {

bool IsUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The whole text is decoded once; any invalid sequence sets the decoder's error flag.
    const QString decoded = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

}  // namespace

std::optional<std::string> SettingsFile::Value(std::string_view key) const {
    for (const std::string& line : Lines) {
        // The first line with an exactly equal key wins, and the comparison is case-sensitive.
        if (GetLineKey(line) == key)
            return GetLineValue(line);
    }
    return std::nullopt;
}

SettingsFile ReadSettingsFile(const std::string& path) {
    files::FileBytes bytes = files::ReadFileBytes(path, kMaxSettingsFileBytes);
    if (bytes)
        return ParseSettingsFile(std::move(*bytes));
    // Only a file that is not there is no error.
    SettingsFile file;
    // Missing is the only failure that leaves Exists false; any other failure keeps the reason in
    // Error.
    file.Exists = !bytes.Missing();
    if (file.Exists)
        file.Error = bytes.TooLarge() ? "文件过大" : bytes.why;
    return file;
}

SettingsFile ParseSettingsFile(std::string bytes) {
    SettingsFile file;
    file.Exists = true;
    // Checked before any change to the bytes, so a UTF-16 file gets its reason and no lines.
    if (text::StartsWithWideMark(bytes)) {
        file.Error = "文件为 UTF-16 编码，请另存为 ANSI 或 UTF-8 编码";
        return file;
    }
    // NUL bytes belong to no line, as in the data files; nor do they hide a byte-order mark.
    std::erase(bytes, '\0');
    const size_t mark = text::Utf8MarkLength(bytes);
    // UTF-8 is chosen only when the mark is there and every byte after it decodes; without a mark
    // the text is always GBK.
    const bool utf8 = mark > 0 && IsUtf8(std::string_view(bytes).substr(mark));
    // The mark is dropped even when the text falls back to GBK.
    bytes.erase(0, mark);
    text::LineReader reader(std::move(bytes), utf8 ? text::Encoding::kUtf8 : text::Encoding::kGbk);
    // The marker compare is exact, so "[ENDOFFILE] " with a trailing blank is kept as a line.
    for (std::string line; reader.ReadLine(line) && line != "[ENDOFFILE]";)
        file.Lines.push_back(std::move(line));
    return file;
}

std::optional<std::string> ReadKeyValue(const std::string& fileName, std::string_view key) {
    return ReadSettingsFile(fileName).Value(key);
}

std::string ReadGameVersion(std::string_view mapFileName) {
    std::string name = DataResourceName(mapFileName);
    // An unknown package name falls back silently, because DataResourceName shows no message.
    if (name.empty())
        name = "Original";
    text::LineReader reader = ReadEmbedded(name);
    std::string line;
    // An empty or unreadable file gives "".
    if (!reader.ReadLine(line))
        return {};
    return GetLineValue(line);
}

}  // namespace shell
