#pragma once
// The battle's data files: text files in the ZEP layout (GBK, CR LF, "Key: value" lines in
// bracketed sections, "[ENDOFFILE]" last), carried inside the executable as Qt resources and
// read straight from the embedded bytes, line by line.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages/messages.h"
#include "platform/text/line_reader.h"

namespace shell {

// The data files, by resource id and name. A file is embedded at
// DataResourceRoot() + "data/" + name + ".txt".
struct DataResource {
    int Id;
    const char* Name;
};
const std::array<DataResource, 12>& DataResources();

// Where the embedded files are looked for: ":/" (the executable's resources) unless a test or
// tool points it at a fixture (a resource prefix or a folder, ending in "/").
std::string& DataResourceRoot();

// The most a data file is read to from a folder on disk. The carried ones are below 30 KB, and
// their tables hold at most a few hundred entries of a few lines each: 4 MB is far beyond any, and
// a larger file is refused before anything is read.
inline constexpr std::uint64_t kMaxDataFileBytes = std::uint64_t{4} << 20;

// "201" to "212" for a data-file name ("Sprites.txt", "C:\x\sprites.TXT"): the part before the
// first ".", after the last "\" or "/", upper-cased and trimmed, compared with the table. An
// unknown name shows "not found RESFILE " and that name through messages, and gives "".
std::string GetDataResourceId(std::string_view name, messages::MessageService& messages);
// The table name for a data-file name, or "" (no message).
std::string DataResourceName(std::string_view name);

// A reader over the named data file's embedded bytes. An unknown name (after its message) or
// a missing resource gives a reader that delivers no line; so does a file on disk that cannot be
// read (larger than kMaxDataFileBytes, say), after a message naming it.
text::LineReader OpenGameDataFile(std::string_view name, messages::MessageService& messages);

// Tells through messages that the data file holds more entries than its table takes (limit): the
// rest of it is not read.
void ShowOverfullDataFile(messages::MessageService& messages, std::string_view file, int limit);

// Line helpers of the "Key: value" layout.
std::string GetLineValue(std::string_view line);        // after the first blank, else the line
std::string GetLineKey(std::string_view line);          // before the first blank, else the line
std::string GetTextAfterColon(std::string_view line);   // after the first ":", else the line
std::string GetTextBeforeColon(std::string_view line);  // before the first ":", else the line
std::string TrimLeadingBlanks(std::string_view text);   // leading " " removed
// True only for the exact text "True".
bool ToBool(std::string_view text);

// The most a settings file in this line layout is read to. "razevezo.Ini" holds eight short lines
// and "Patch.txt" one; a megabyte leaves room for whatever a learner adds by hand, and a larger file
// is no settings file: it is refused before anything is read.
inline constexpr std::uint64_t kMaxSettingsFileBytes = std::uint64_t{1} << 20;

// A settings file on disk in the "Key: value" layout, read once.
struct SettingsFile {
    // False when there is no file at the path, which is no error.
    bool Exists = false;
    // Why a file that is there could not be read, for the learner; "" when it was read.
    std::string Error;
    // Its lines in UTF-8, up to "[ENDOFFILE]" (not included).
    std::vector<std::string> Lines;

    // The value of the first line whose key equals key (colon included); nullopt when none does.
    std::optional<std::string> Value(std::string_view key) const;
};

// Reads a settings file as editors leave it: GBK text, or UTF-8 after a UTF-8 byte-order mark (GBK
// after all when what follows the mark is no UTF-8); lines end in CR LF, LF or CR alone. A UTF-16
// file (one that starts with its byte-order mark) and one larger than kMaxSettingsFileBytes are not
// read, and say why.
SettingsFile ReadSettingsFile(const std::string& path);
// The same over a file's bytes.
SettingsFile ParseSettingsFile(std::string bytes);

// The value of the first line of a settings file (on disk) whose key equals key (colon
// included), read up to "[ENDOFFILE]"; nullopt (Empty) when none matches or the file cannot be
// read.
std::optional<std::string> ReadKeyValue(const std::string& fileName, std::string_view key);

// The version line of a game package's data file: the value of its first line ("0.09b" with
// the carried "Original"). A package name that is no data file reads the carried "Original".
std::string ReadGameVersion(std::string_view mapFileName);

}  // namespace shell
