#include "game/shell/data_files/data_files.h"

#include <QFile>
#include <QString>

#include "platform/basic/vb.h"
#include "platform/text/data_line.h"

namespace shell {

const std::array<DataResource, 12>& DataResources() {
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
    static std::string root = ":/";
    return root;
}

namespace {

// The upper-cased, trimmed base name of a data-file name.
std::string LookupName(std::string_view name) {
    const size_t dot = name.find('.');
    std::string base = dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot));
    const size_t slash = base.find_last_of("\\/");
    if (slash != std::string::npos)
        base = base.substr(slash + 1);
    return vb::Trim(vb::UCase(base));
}

const DataResource* FindResource(const std::string& upperName) {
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
    messages.ShowPlain("not found RESFILE " + key);
    return {};
}

std::string DataResourceName(std::string_view name) {
    const DataResource* r = FindResource(LookupName(name));
    return r ? r->Name : std::string();
}

namespace {

text::LineReader ReadEmbedded(const std::string& tableName) {
    QFile file(QString::fromStdString(DataResourceRoot() + "data/" + tableName + ".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return text::LineReader();
    const QByteArray bytes = file.readAll();
    return text::LineReader(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace

text::LineReader OpenGameDataFile(std::string_view name, messages::MessageService& messages) {
    const std::string id = GetDataResourceId(name, messages);
    if (id.empty())
        return text::LineReader();
    return ReadEmbedded(DataResourceName(name));
}

std::string GetLineValue(std::string_view line) {
    return text::LineValue(line);
}

std::string GetLineKey(std::string_view line) {
    return text::LineKey(line);
}

std::string GetTextAfterColon(std::string_view line) {
    const size_t p = line.find(':');
    return std::string(p == std::string_view::npos ? line : line.substr(p + 1));
}

std::string GetTextBeforeColon(std::string_view line) {
    const size_t p = line.find(':');
    return std::string(p == std::string_view::npos ? line : line.substr(0, p));
}

std::string TrimLeadingBlanks(std::string_view text) {
    const size_t p = text.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string() : std::string(text.substr(p));
}

bool ToBool(std::string_view text) {
    return text == "True";
}

std::optional<std::string> ReadKeyValue(const std::string& fileName, std::string_view key) {
    std::optional<text::LineReader> reader = text::LineReader::FromFile(fileName);
    if (!reader)
        return std::nullopt;
    std::string line;
    while (reader->ReadLine(line)) {
        if (line == "[ENDOFFILE]")
            break;
        if (GetLineKey(line) == key)
            return GetLineValue(line);
    }
    return std::nullopt;
}

std::string ReadGameVersion(std::string_view mapFileName) {
    std::string name = DataResourceName(mapFileName);
    if (name.empty())
        name = "Original";
    text::LineReader reader = ReadEmbedded(name);
    std::string line;
    if (!reader.ReadLine(line))
        return {};
    return GetLineValue(line);
}

}  // namespace shell
