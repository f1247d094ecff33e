#pragma once
// The battle's data files: text files in the ZEP layout (GBK, CR LF, "Key: value" lines in
// bracketed sections, "[ENDOFFILE]" last), carried inside the executable as Qt resources and
// read straight from the embedded bytes, line by line.
#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// "201" to "212" for a data-file name ("Sprites.txt", "C:\x\sprites.TXT"): the part before the
// first ".", after the last "\" or "/", upper-cased and trimmed, compared with the table. An
// unknown name shows "not found RESFILE " and that name through messages, and gives "".
std::string GetDataResourceId(std::string_view name, messages::MessageService& messages);
// The table name for a data-file name, or "" (no message).
std::string DataResourceName(std::string_view name);

// A reader over the named data file's embedded bytes. An unknown name (after its message) or
// a missing resource gives a reader that delivers no line.
text::LineReader OpenGameDataFile(std::string_view name, messages::MessageService& messages);

// Line helpers of the "Key: value" layout.
std::string GetLineValue(std::string_view line);        // after the first blank, else the line
std::string GetLineKey(std::string_view line);          // before the first blank, else the line
std::string GetTextAfterColon(std::string_view line);   // after the first ":", else the line
std::string GetTextBeforeColon(std::string_view line);  // before the first ":", else the line
std::string TrimLeadingBlanks(std::string_view text);   // leading " " removed
// True only for the exact text "True".
bool ToBool(std::string_view text);

// The value of the first line of a settings file (on disk) whose key equals key (colon
// included), read up to "[ENDOFFILE]"; nullopt (Empty) when none matches or the file cannot be
// read.
std::optional<std::string> ReadKeyValue(const std::string& fileName, std::string_view key);

// The version line of a game package's data file: the value of its first line ("0.09b" with
// the carried "Original"). A package name that is no data file reads the carried "Original".
std::string ReadGameVersion(std::string_view mapFileName);

}  // namespace shell
