/*
 * Checks name lookup, line helpers, settings parsing, the built-in word list and version reading.
 * SetUp points the data root at a ":/fixture/" resource prefix, and some tests switch it to a
 * temporary disk folder. TearDown puts ":/" back after each test, so a changed root never leaks
 * into the next test. FakeMessages records each shown message so the tests can check both that a
 * message appeared and what it says.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "game/shell/data_files/builtin_words.h"
#include "game/shell/data_files/data_files.h"
#include "platform/messages/testing/fake_messages.h"

namespace {

class DataFilesTest : public ::testing::Test {
protected:
    // Every test starts from the fixture prefix, whatever an earlier test set.
    void SetUp() override { shell::DataResourceRoot() = ":/fixture/"; }
    void TearDown() override { shell::DataResourceRoot() = ":/"; }
    // Collects shown messages in order; tests read them through Shown().
    messages::testing::FakeMessages messages;
};

TEST_F(DataFilesTest, ResourceIdsComeFromTheBaseNameWhateverItsCaseAndFolder) {
    struct Case {
        const char* name;
        const char* id;
    } cases[] = {
        {"Sprites.txt", "208"},      {"sprites.TXT", "208"},     {"C:\\x\\Sprites.dat", "208"},
        {"/x/y/Sprites.txt", "208"}, {"GraphicLibs.txt", "201"}, {"WORD.TXT", "212"},
        {" Original .TXT", "211"},   {"Readme.a.b", "206"},
    };
    // Traced for "C:\\x\\Sprites.dat": the cut at the first dot, then after the last backslash,
    // gives "Sprites", upper-cased "SPRITES", which is id 208.
    for (const Case& c : cases) EXPECT_EQ(shell::GetDataResourceId(c.name, messages), c.id) << c.name;
    // Known names produce no message at all.
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DataFilesTest, UnknownNameShowsItsMessageAndReadsNothing) {
    // With no dot the key is empty, so the message ends right after "RESFILE ".
    EXPECT_EQ(shell::GetDataResourceId("Sprites", messages), "");  // no "." gives an empty name
    EXPECT_EQ(shell::GetDataResourceId("mypack.TXT", messages), "");
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0], "not found RESFILE ");
    EXPECT_EQ(messages.Shown()[1], "not found RESFILE MYPACK");
    // OpenGameDataFile stops after the failed lookup and returns a reader with no lines, after a
    // third message.
    text::LineReader r = shell::OpenGameDataFile("nothing.txt", messages);
    std::string line;
    EXPECT_FALSE(r.ReadLine(line));
    EXPECT_EQ(messages.Shown().back(), "not found RESFILE NOTHING");
}

TEST_F(DataFilesTest, EmbeddedFileIsReadDirectlyAndMissingOnesGiveNothing) {
    text::LineReader r = shell::OpenGameDataFile("Original.TXT", messages);
    std::string line;
    ASSERT_TRUE(r.ReadLine(line));
    // The fixture's first line, read straight from the embedded bytes.
    EXPECT_EQ(line, "GAME-VERSION: 0.09b-fixture");
    // In the table but not embedded in this fixture.
    text::LineReader none = shell::OpenGameDataFile("Units.txt", messages);
    // A table name with no embedded file is reported as missing, which is told to nobody.
    EXPECT_FALSE(none.ReadLine(line));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DataFilesTest, LineHelpers) {
    EXPECT_EQ(shell::GetLineKey("OBJNAME: Heavy Tank"), "OBJNAME:");
    EXPECT_EQ(shell::GetLineValue("OBJNAME: Heavy Tank"), "Heavy Tank");
    EXPECT_EQ(shell::GetLineKey("Seed:"), "Seed:");
    // With no blank, key and value are both the whole line.
    EXPECT_EQ(shell::GetLineValue("Seed:"), "Seed:");
    // A trailing blank gives an empty value rather than the line.
    EXPECT_EQ(shell::GetLineValue("ATTRIBUTE_STRENGTH "), "");
    // The blank after the colon is kept.
    EXPECT_EQ(shell::GetTextAfterColon("ability: 能力"), " 能力");
    EXPECT_EQ(shell::GetTextBeforeColon("ability: 能力"), "ability");
    EXPECT_EQ(shell::GetTextAfterColon("no colon"), "no colon");
    EXPECT_EQ(shell::GetTextBeforeColon("no colon"), "no colon");
    EXPECT_EQ(shell::TrimLeadingBlanks("   a b "), "a b ");
    EXPECT_EQ(shell::TrimLeadingBlanks("   "), "");
    EXPECT_TRUE(shell::ToBool("True"));
    // Only the exact text "True" is true; case, blanks and "-1" all give false.
    for (const char* f : {"TRUE", "true", " True", "True ", "", "-1"}) EXPECT_FALSE(shell::ToBool(f)) << f;
}

TEST_F(DataFilesTest, ReadKeyValueTakesTheFirstMatchUpToTheEndMarker) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("settings.txt").toStdString();
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Holds a duplicate key, an empty value, GBK bytes and a line after the end marker.
    f.write(
        "Seed: 12\r\nPort: 80\r\nPort: 81\r\nEmpty: \r\nNick: \xC4\xE3\xBA\xC3 x\r\n[ENDOFFILE]\r\nLate: "
        "1\r\n");
    f.close();
    // The first of the two Port lines wins.
    EXPECT_EQ(shell::ReadKeyValue(path, "Port:"), "80");
    EXPECT_EQ(shell::ReadKeyValue(path, "Empty:"), "");
    // The GBK bytes come back converted to UTF-8, because no UTF-8 mark is present.
    EXPECT_EQ(shell::ReadKeyValue(path, "Nick:"), "你好 x");
    // Lines after the marker are never read.
    EXPECT_EQ(shell::ReadKeyValue(path, "Late:"), std::nullopt);
    // Key matching is case-sensitive.
    EXPECT_EQ(shell::ReadKeyValue(path, "port:"), std::nullopt);
    // A missing file gives nullopt, just like a key that is not found.
    EXPECT_EQ(shell::ReadKeyValue(dir.filePath("none.txt").toStdString(), "Port:"), std::nullopt);
}

TEST_F(DataFilesTest, BuiltinWordsFillFromEntryOne) {
    shell::BuiltinWordList list;
    shell::LoadBuiltinWords(list, messages);
    ASSERT_EQ(list.BuiltinWordCount, 3);
    // One more than the count because of the blank entry 0.
    ASSERT_EQ(list.BuiltinWords.size(), 4u);
    EXPECT_EQ(list.BuiltinWords[0].Word, "");
    EXPECT_EQ(list.BuiltinWords[1].Word, "ability");
    EXPECT_EQ(list.BuiltinWords[1].Meaning, " 能力,能耐/n");
    EXPECT_TRUE(list.BuiltinWords[1].Flag1 && list.BuiltinWords[1].Flag2);
    EXPECT_EQ(list.BuiltinWords[3].Word, "no colon here");
    // A line without a colon gives the whole line as both word and meaning.
    EXPECT_EQ(list.BuiltinWords[3].Meaning, "no colon here");
    // Loading again starts afresh.
    shell::LoadBuiltinWords(list, messages);
    EXPECT_EQ(list.BuiltinWordCount, 3);
}

TEST_F(DataFilesTest, GameVersionFallsBackToTheCarriedData) {
    EXPECT_EQ(shell::ReadGameVersion("Original.TXT"), "0.09b-fixture");
    // An unknown package reads the carried file, and no message is shown, unlike
    // GetDataResourceId.
    EXPECT_EQ(shell::ReadGameVersion("mypack.TXT"), "0.09b-fixture");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DataFilesTest, RootMayBeAFolderOnDisk) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("data"));
    QFile f(dir.filePath("data/Original.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The explicit length keeps the trailing NUL bytes in the file.
    f.write("GAME-VERSION: disk\r\n[ENDOFFILE]\0\0", 34);
    f.close();
    // The root must end in "/" because "data/" is appended; with no leading ":" it is read as a
    // disk folder.
    shell::DataResourceRoot() = dir.path().toStdString() + "/";
    EXPECT_EQ(shell::ReadGameVersion("Original.TXT"), "disk");
}

// A data file a tool reads from a folder on disk is read only up to what a data file holds: a 2 GB
// sparse one is refused before it is read, with a message naming it, and delivers no line.
TEST_F(DataFilesTest, ADataFileOnDiskLargerThanADataFileHoldsIsRefusedAndTold) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("data"));
    const std::string file = dir.filePath("data/Original.txt").toStdString();
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GAME-VERSION: huge\r\n[ENDOFFILE]\r\n");
    f.close();
    // Grows the file far past kMaxDataFileBytes without writing any data, so only the size check
    // can refuse it.
    std::filesystem::resize_file(file, std::uint64_t{2} << 30);
    shell::DataResourceRoot() = dir.path().toStdString() + "/";
    text::LineReader r = shell::OpenGameDataFile("Original.TXT", messages);
    std::string line;
    EXPECT_FALSE(r.ReadLine(line));
    ASSERT_EQ(messages.Shown().size(), 1u);
    // The message names the full path built from the root.
    EXPECT_NE(messages.Shown()[0].find(file), std::string::npos) << messages.Shown()[0];
    // ReadGameVersion uses the same read and gets no line, so it returns "".
    EXPECT_EQ(shell::ReadGameVersion("Original.TXT"), "");
}

// Lines of a settings file end in CR LF, LF or CR alone, mixed as an editor left them; NUL bytes
// belong to no line; the end marker ends the reading.
TEST_F(DataFilesTest, SettingsFileLinesEndInAnyLineEnd) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("settings.txt").toStdString();
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "C: 3\n\r\n" yields "C: 3" and then an empty line, and the NUL in the D line is dropped.
    static const char kBytes[] = "A: 1\r\nB: 2\rC: 3\n\r\nD: \0\xC4\xE3\rE: last";
    f.write(kBytes, sizeof kBytes - 1);
    f.close();
    const shell::SettingsFile file = shell::ReadSettingsFile(path);
    EXPECT_TRUE(file.Exists);
    EXPECT_EQ(file.Error, "");
    EXPECT_EQ(file.Lines, (std::vector<std::string>{"A: 1", "B: 2", "C: 3", "", "D: 你", "E: last"}));
    EXPECT_EQ(file.Value("E:"), "last");
    const shell::SettingsFile none = shell::ReadSettingsFile(dir.filePath("none.txt").toStdString());
    // A missing file is not an error: Exists is false and Error is empty.
    EXPECT_FALSE(none.Exists);
    EXPECT_EQ(none.Error, "");
}

// The shapes a settings file's bytes take, as they are read: a CR with NULs before its LF is one
// line end; NULs never hide a byte-order mark; after the mark, UTF-8 is taken as it is and
// anything else as GBK; a UTF-16 file is refused; the end marker ends the reading.
TEST_F(DataFilesTest, SettingsFileBytesOfEveryShape) {
    using Lines = std::vector<std::string>;
    // Traced: "a\r\0\0\nb\r\0\rc\0" loses its NULs to become "a\r\nb\r\rc", which reads as "a",
    // "b", "" and "c".
    struct Case {
        std::string bytes;
        Lines lines;
        bool utf16;
    } cases[] = {
        {"", {}, false},
        {std::string("\0\0", 2), {}, false},
        {"\r\n", {""}, false},
        {std::string("a\r\0\0\nb\r\0\rc\0", 11), {"a", "b", "", "c"}, false},
        {std::string("\0\xEF\xBB\xBFSeed: 1", 11), {"Seed: 1"}, false},
        {"\xEF\xBB\xBF\xE4\xBD\xA0\r\n\xE5\xA5\xBD", {"你", "好"}, false},
        {"\xEF\xBB\xBF\xC4\xE3\r\n\xBA\xC3", {"你", "好"}, false},
        {std::string("\xEF\xBB\xBF\xC3\0\xA9", 6), {"é"}, false},
        {"\xEF\xBB\xBF", {}, false},
        {"x\r\n[ENDOFFILE]\r\nlate\r\n", {"x"}, false},
        {"[ENDOFFILE] \r\nlate", {"[ENDOFFILE] ", "late"}, false},
        {std::string("\xFF\xFEx\0", 4), {}, true},
        {std::string("\xFE\xFF\0x", 4), {}, true},
    };
    for (const Case& c : cases) {
        // Parses the bytes directly, with no file on disk.
        const shell::SettingsFile file = shell::ParseSettingsFile(c.bytes);
        EXPECT_EQ(file.Lines, c.lines) << ::testing::PrintToString(c.bytes);
        // The UTF-16 refusal is recognised by its reason text; every other case must leave that
        // text out.
        EXPECT_EQ(file.Error.find("UTF-16") != std::string::npos, c.utf16)
            << ::testing::PrintToString(c.bytes);
    }
}
}  // namespace
