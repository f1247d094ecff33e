/*
 * Checks the settings functions against a temporary folder used as SettingsFolder, a FakeMessages
 * that records each shown message, and a random sequence seeded with 1. Files are written as raw
 * bytes. They are read back line by line through Lines, which demands CR LF after every line, or,
 * when too large to reread, by size and first bytes through FileMark. The shape cases build one
 * set of UTF-8 lines in each encoding and line ending an editor might leave. They then check both
 * the values read and that the file on disk did not change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/shell/settings/game_settings.h"
#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"
#include "platform/files/replace_file.h"
#include "platform/messages/testing/fake_messages.h"
#include "platform/testing/temp_folder.h"

namespace {

// Splits only at CR LF; a lone CR or LF stays inside the line, and any text after the last CR LF
// fails the expectation below.
std::vector<std::string> Lines(const std::string& path) {
    std::string all = platform_testing::ReadBytes(path), cur;
    std::vector<std::string> lines;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') {
            lines.push_back(cur);
            cur.clear();
            ++i;
        } else {
            cur += all[i];
        }
    }
    EXPECT_EQ(cur, "") << "every line ends in CR LF";
    return lines;
}

void Write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed before the next statement loads the
    // file.
    std::ofstream(path, std::ios::binary) << bytes;
}

class SettingsTest : public ::testing::Test {
protected:
    // Ends in "/", as GameSettings requires, so GameSettingsPath gives "<temp>/razevezo.Ini".
    void SetUp() override { s.SettingsFolder = dir.path().toStdString() + "/"; }
    QTemporaryDir dir;
    shell::GameSettings s;
    messages::testing::FakeMessages messages;
    vb::Random random{1};
};

TEST_F(SettingsTest, MissingFileIsCreatedWithTheDefaultsInEightLines) {
    // Non-default values are set first, so the checks show the defaults replacing them, not merely
    // left in place.
    s.Nickname = "old";
    s.ServerPort = 1;
    shell::LoadGameSettings(s, random, messages);
    EXPECT_EQ(s.Nickname, "Player");
    EXPECT_EQ(s.ServerIP, "");
    EXPECT_EQ(s.ServerPort, 4000);
    EXPECT_TRUE(s.MusicOn);
    EXPECT_TRUE(s.SoundOn);
    const auto lines = Lines(shell::GameSettingsPath(s));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("Seed: ", 0), 0u);
    // The seed is 200 times a draw from random, so it must lie in [0, 200).
    const double seed = std::stod(lines[0].substr(6));
    EXPECT_GE(seed, 0.0);
    EXPECT_LT(seed, 200.0);
    const std::vector<std::string> rest = {
        "[Player Settings]", "Nickname: Player", "IP: ",       "Port: 4000",
        "MusicOn: True",     "SoundOn: True",    "[ENDOFFILE]"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), rest);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SettingsTest, ValuesAreReadByKeyAndRoundTrip) {
    // A Chinese name with a blank must survive GBK encoding on save and decoding on load.
    s.Nickname = "坦克手 A";
    s.ServerIP = "10.0.0.2";
    s.ServerPort = 40000;  // above 32767: kept
    s.MusicOn = false;
    s.SoundOn = true;
    ASSERT_TRUE(shell::SaveGameSettings(s, random));
    shell::GameSettings back;
    back.SettingsFolder = s.SettingsFolder;
    shell::LoadGameSettings(back, random, messages);
    EXPECT_EQ(back.Nickname, "坦克手 A");
    EXPECT_EQ(back.ServerIP, "10.0.0.2");
    EXPECT_EQ(back.ServerPort, 40000);
    EXPECT_FALSE(back.MusicOn);
    EXPECT_TRUE(back.SoundOn);
}

TEST_F(SettingsTest, FileContentsCases) {
    struct Case {
        const char* what;
        const char* file;
        const char* nick;
        int port;
        bool sound;
    } cases[] = {
        {"keys in any order", "SoundOn: True\r\nPort: 23\r\nNickname: Zed\r\nSeed: 5\r\n[ENDOFFILE]\r\n",
         "Zed", 23, true},
        {"no Port line gives 0", "Seed: 1\r\nNickname: A\r\nSoundOn: True\r\n[ENDOFFILE]\r\n", "A", 0, true},
        {"lower-case true is false", "Seed: 1\r\nNickname: A\r\nSoundOn: true\r\n[ENDOFFILE]\r\n", "A", 0,
         false},
        {"port rounds half to even", "Seed: 1\r\nNickname: A\r\nPort: 80.5\r\n[ENDOFFILE]\r\n", "A", 80,
         false},
        {"port 65535 kept", "Seed: 1\r\nNickname: A\r\nPort: 65535\r\n[ENDOFFILE]\r\n", "A", 65535, false},
        {"port out of range alone falls back", "Seed: 1\r\nNickname: A\r\nPort: 70000\r\n[ENDOFFILE]\r\n",
         "A", 4000, false},
        {"a seed that is no number brings the defaults",
         "Seed: abc\r\nNickname: A\r\nPort: 9\r\n[ENDOFFILE]\r\n", "Player", 4000, true},
        {"an empty seed brings the defaults", "Seed: \r\nNickname: A\r\nPort: 9\r\n[ENDOFFILE]\r\n", "Player",
         4000, true},
        {"no seed line brings the defaults", "Nickname: A\r\nPort: 9\r\nSoundOn: False\r\n[ENDOFFILE]\r\n",
         "Player", 4000, true},
        {"a garbage file brings the defaults", "\x01\x02 garbage\r\nno keys at all", "Player", 4000, true},
        {"a port that is no number brings the defaults",
         "Seed: 3\r\nNickname: A\r\nPort: x9\r\n[ENDOFFILE]\r\n", "Player", 4000, true},
        {"lines after the end marker are not read", "Seed: 3\r\n[ENDOFFILE]\r\nNickname: A\r\n", "", 0,
         false},
    };
    // Each case writes over the last file and loads into a fresh GameSettings, so no value carries
    // over; a rejected file is rewritten with the defaults, which the next Write replaces.
    for (const Case& c : cases) {
        Write(shell::GameSettingsPath(s), c.file);
        shell::GameSettings got;
        got.SettingsFolder = s.SettingsFolder;
        shell::LoadGameSettings(got, random, messages);
        // A missing "Nickname:" reads as "", not the struct's "Player"; only a rejected file
        // brings "Player" back, through the defaults.
        EXPECT_EQ(got.Nickname, c.nick) << c.what;
        EXPECT_EQ(got.ServerPort, c.port) << c.what;
        // SoundOn is false unless the text is exactly "True", and true in every rejected case
        // because the defaults switch it on.
        EXPECT_EQ(got.SoundOn, c.sound) << c.what;
    }
}

// A save that fails (a full disk, a file whose mode allows no writing) leaves the old file whole.
TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileByteForByte) {
    const std::string path = shell::GameSettingsPath(s);
    const std::string old =
        "Seed: 5\r\n[Player Settings]\r\nNickname: Old\r\nIP: 1.2.3.4\r\nPort: 77\r\nMusicOn: True\r\n"
        "SoundOn: False\r\n[ENDOFFILE]\r\n";
    auto slurp = [&] { return platform_testing::ReadBytes(path); };
    Write(path, old);
    s.Nickname = "New";
    {
        // The first hook has write's signature and fails each call with ENOSPC, so
        // SaveGameSettings returns false; the successful save at the end shows normal calls are
        // back once this object leaves scope.
        files::ScopedReplaceCalls diskFull({[](int, const void*, size_t) -> ssize_t {
                                                errno = ENOSPC;
                                                return -1;
                                            },
                                            {},
                                            {}});
        EXPECT_FALSE(shell::SaveGameSettings(s, random));
    }
    EXPECT_EQ(slurp(), old);
    // A read-only mode makes the save fail a second way.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(shell::SaveGameSettings(s, random));
    EXPECT_EQ(slurp(), old);
    // Only the settings file is in the folder, so neither failed save left another file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"razevezo.Ini"});
    // With the file writable again the same save succeeds, so the failures came from the disk hook
    // and the mode alone.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_TRUE(shell::SaveGameSettings(s, random));
    EXPECT_EQ(Lines(path)[2], "Nickname: New");
}

TEST_F(SettingsTest, SeedMakesTheRandomSequenceRepeatable) {
    Write(shell::GameSettingsPath(s), "Seed: 42.5\r\n[ENDOFFILE]\r\n");
    // Both loads start from Seed(7), so equal first draws show the stored 42.5 sets the sequence
    // the same way each time.
    random.Seed(7);
    shell::LoadGameSettings(s, random, messages);
    const float a = random.Rnd();
    random.Seed(7);
    shell::LoadGameSettings(s, random, messages);
    EXPECT_EQ(random.Rnd(), a);
    // It is the sequence handed in that the file's seed re-seeds.
    vb::Random expected(7);
    // Built the same way without any file, this shows the load called Randomize(42.5) on the
    // sequence it was handed.
    expected.Randomize(42.5);
    EXPECT_EQ(a, expected.Rnd());
}

// The shapes a settings file takes when a learner's editor saves it, made from its lines.
enum class Shape { kLf, kCrLf, kCrOnly, kUtf8Mark, kUtf8MarkOverGbk, kUtf16Le, kUtf16Be, kSparse2G };

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    // Every line, the last one included, is followed by the end text.
    for (const std::string& line : lines) text += line + end;
    return text;
}

std::string Utf16(const std::string& utf8, bool bigEndian) {
    // The byte-order mark comes first, then each UTF-16 unit as two bytes: "A" (0x0041) is
    // "\x00\x41" big-endian and "\x41\x00" little-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : QString::fromStdString(utf8).toStdU16String()) {
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

// Writes the lines (UTF-8) at path in the given shape.
void WriteShaped(const std::string& path, const std::vector<std::string>& lines, Shape shape) {
    const std::string utf8 = Joined(lines, "\r\n");
    // GBK with CR LF serves kCrLf, kUtf8MarkOverGbk and kSparse2G; kUtf8Mark and both UTF-16
    // shapes start from the UTF-8 text.
    const std::string gbk = codepage::Utf8ToGbkLossy(utf8);
    switch (shape) {
        case Shape::kLf:
            Write(path, codepage::Utf8ToGbkLossy(Joined(lines, "\n")));
            break;
        case Shape::kCrLf:
            Write(path, gbk);
            break;
        case Shape::kCrOnly:
            Write(path, codepage::Utf8ToGbkLossy(Joined(lines, "\r")));
            break;
        case Shape::kUtf8Mark:
            Write(path, "\xEF\xBB\xBF" + utf8);
            break;
        case Shape::kUtf8MarkOverGbk:
            Write(path, "\xEF\xBB\xBF" + gbk);
            break;
        case Shape::kUtf16Le:
            Write(path, Utf16(utf8, false));
            break;
        case Shape::kUtf16Be:
            Write(path, Utf16(utf8, true));
            break;
        case Shape::kSparse2G:
            Write(path, gbk);
            // 2 << 30 is 2147483648 bytes; resize_file pads the GBK text with zero bytes up to
            // that size.
            std::filesystem::resize_file(path, std::uint64_t{2} << 30);
            break;
    }
}

// What a test needs to tell that a file was left as it was without reading 2 GB back.
struct FileMark {
    // Size and head together catch a file that was replaced by the defaults or cut down to its
    // text.
    std::uintmax_t size = 0;
    std::string head;
    bool operator==(const FileMark&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const FileMark& m) {
        // Only the first 24 bytes go into a failure message, keeping it short.
        return out << m.size << " bytes starting \"" << m.head.substr(0, 24) << "\"";
    }
};
FileMark MarkOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(256, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // gcount trims head to what was read, so a file under 256 bytes gives its exact contents.
    head.resize(static_cast<size_t>(in.gcount()));
    return {std::filesystem::file_size(path), head};
}

// Whatever shape an editor gives razevezo.Ini, the learner's settings are kept and the file is not
// written over: a shape the battle reads keeps every value; one it cannot read (UTF-16, or far too
// large to be a settings file, refused before it is read) is told once, naming the file, and left
// as it is, also by the save at the battle's end.
TEST_F(SettingsTest, EveryShapeOfTheSettingsFileKeepsTheLearnersSettings) {
    const std::vector<std::string> lines = {"Seed: 5",        "[Player Settings]", "Nickname: 坦克手",
                                            "IP: 10.0.0.2",   "Port: 4100",        "MusicOn: False",
                                            "SoundOn: False", "[ENDOFFILE]"};
    struct Case {
        const char* what;
        Shape shape;
        bool read;
        const char* reason;  // in the message when not read
    } cases[] = {
        {"LF", Shape::kLf, true, ""},
        {"CR LF", Shape::kCrLf, true, ""},
        {"CR alone", Shape::kCrOnly, true, ""},
        {"UTF-8 with its byte-order mark", Shape::kUtf8Mark, true, ""},
        {"a byte-order mark over GBK text", Shape::kUtf8MarkOverGbk, true, ""},
        {"UTF-16 LE", Shape::kUtf16Le, false, "UTF-16"},
        {"UTF-16 BE", Shape::kUtf16Be, false, "UTF-16"},
        {"2 GB sparse", Shape::kSparse2G, false, "文件过大"},
    };
    const std::string path = shell::GameSettingsPath(s);
    // Each shape is written fresh and marked before loading; the mark is compared after the load
    // and, for shapes that cannot be read, after the save too.
    for (const Case& c : cases) {
        WriteShaped(path, lines, c.shape);
        const FileMark before = MarkOf(path);
        // Cleared for each case, so the single expected message belongs to this shape alone.
        messages.Clear();
        shell::GameSettings got;
        got.SettingsFolder = s.SettingsFolder;
        shell::LoadGameSettings(got, random, messages);
        EXPECT_EQ(MarkOf(path), before) << c.what << ": written over at start";
        if (c.read) {
            EXPECT_EQ(got.Nickname, "坦克手") << c.what;
            EXPECT_EQ(got.ServerIP, "10.0.0.2") << c.what;
            EXPECT_EQ(got.ServerPort, 4100) << c.what;
            EXPECT_FALSE(got.MusicOn) << c.what;
            EXPECT_FALSE(got.SoundOn) << c.what;
            EXPECT_TRUE(messages.Shown().empty()) << c.what;
            continue;
        }
        // The defaults serve this run; the file keeps what the learner wrote.
        EXPECT_EQ(got.Nickname, "Player") << c.what;
        EXPECT_EQ(got.ServerPort, 4000) << c.what;
        EXPECT_EQ(messages.Shown().size(), 1u) << c.what;
        const std::string shown = messages.Shown().empty() ? std::string() : messages.Shown()[0];
        EXPECT_NE(shown.find(path), std::string::npos) << c.what << ": " << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << c.what << ": " << shown;
        // SettingsFileUnread, set by the load above, is what makes this save refuse.
        EXPECT_FALSE(shell::SaveGameSettings(got, random)) << c.what;
        EXPECT_EQ(MarkOf(path), before) << c.what << ": written over at the end";
    }
}

// Something at the settings file's place that is no file at all is told and left, as a file the
// battle cannot read.
TEST_F(SettingsTest, AFolderInPlaceOfTheSettingsFileIsToldAndLeft) {
    const std::string path = shell::GameSettingsPath(s);
    // mkpath makes "razevezo.Ini" a folder with "kept" inside, so what stands at the path is no
    // file.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path + "/kept")));
    shell::LoadGameSettings(s, random, messages);
    EXPECT_EQ(s.Nickname, "Player");
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_NE(messages.Shown()[0].find(path), std::string::npos) << messages.Shown()[0];
    // The load marked the settings unread, so the save refuses and the folder keeps its content.
    EXPECT_FALSE(shell::SaveGameSettings(s, random));
    EXPECT_TRUE(QDir(QString::fromStdString(path + "/kept")).exists());
}

// Patch.txt is read in the same shapes; one the battle cannot read is told and switches nothing on.
TEST_F(SettingsTest, EveryShapeOfThePatchFileIsReadOrTold) {
    const std::vector<std::string> lines = {"UsesSystemMemoryForBackBuffer: True", "[ENDOFFILE]"};
    struct Case {
        const char* what;
        Shape shape;
        bool read;
    } cases[] = {
        {"LF", Shape::kLf, true},
        {"CR LF", Shape::kCrLf, true},
        {"CR alone", Shape::kCrOnly, true},
        {"UTF-8 with its byte-order mark", Shape::kUtf8Mark, true},
        {"UTF-16 LE", Shape::kUtf16Le, false},
        {"2 GB sparse", Shape::kSparse2G, false},
    };
    const std::string path = shell::PatchPath(s);
    // The same s serves every case, so an unreadable shape after a readable one also shows that a
    // failed read turns the switch back off rather than leaving it on.
    for (const Case& c : cases) {
        WriteShaped(path, lines, c.shape);
        messages.Clear();
        shell::ReadPatchSettings(s, messages);
        EXPECT_EQ(s.UsesSystemMemoryForBackBuffer, c.read) << c.what;
        if (c.read) {
            EXPECT_TRUE(messages.Shown().empty()) << c.what;
        } else {
            EXPECT_EQ(messages.Shown().size(), 1u) << c.what;
            const std::string shown = messages.Shown().empty() ? std::string() : messages.Shown()[0];
            EXPECT_NE(shown.find(path), std::string::npos) << c.what << ": " << shown;
        }
    }
}

TEST_F(SettingsTest, PatchFileSwitchesSystemMemoryOnlyForExactTrue) {
    // No Patch.txt exists yet, and a missing file leaves the switch off.
    shell::ReadPatchSettings(s, messages);
    EXPECT_FALSE(s.UsesSystemMemoryForBackBuffer);
    Write(shell::PatchPath(s), "UsesSystemMemoryForBackBuffer: True\r\n[ENDOFFILE]\r\n");
    shell::ReadPatchSettings(s, messages);
    EXPECT_TRUE(s.UsesSystemMemoryForBackBuffer);
    // "TRUE" differs only in letter case and still does not switch it on.
    Write(shell::PatchPath(s), "UsesSystemMemoryForBackBuffer: TRUE\r\n[ENDOFFILE]\r\n");
    shell::ReadPatchSettings(s, messages);
    EXPECT_FALSE(s.UsesSystemMemoryForBackBuffer);
}

TEST_F(SettingsTest, CommandLineOption) {
    EXPECT_EQ(shell::GetCommandLineOption("", "-game"), "NULL");
    EXPECT_EQ(shell::GetCommandLineOption("-x 1", "-game"), "NULL");
    // The value runs from the blank at 5 to the blank at 12, keeping its leading blank and its
    // case.
    EXPECT_EQ(shell::GetCommandLineOption("-GAME MyPack -v", "-game"), " MyPack");
    // Two blanks: the value ends at the second one, leaving just " ".
    EXPECT_EQ(shell::GetCommandLineOption("-game  Pack", "-game"), " ");
    // No blank follows the option, so the result is "" rather than "NULL".
    EXPECT_EQ(shell::GetCommandLineOption("-game", "-game"), "");
    EXPECT_EQ(shell::CommandLineText({"-game", "Pk"}), "-game Pk") << "the list holds no program name";
}

TEST_F(SettingsTest, GamePackageNamesAFolderInTheProgramFolder) {
    const std::string program = dir.path().toStdString() + "/";
    QDir(dir.path()).mkdir("MyPack");
    // With no option the built-in map and the program folder are used.
    shell::ReadCommandLineGame(s, "", program, messages);
    EXPECT_EQ(s.MapFileName, "Original.TXT");
    EXPECT_EQ(s.DataFolder, program);
    // The option matches in any letter case, while the folder name keeps the case it was typed in.
    shell::ReadCommandLineGame(s, "-GAME MyPack", program, messages);
    EXPECT_EQ(s.MapFileName, "MyPack.TXT");
    EXPECT_EQ(s.DataFolder, program + "MyPack/");
    EXPECT_TRUE(messages.Shown().empty());
    // The name as typed: another case is another folder.
    shell::ReadCommandLineGame(s, "-game nopack", program, messages);
    // The failed package leaves the built-in values set at the start of ReadCommandLineGame,
    // undoing the MyPack values from before.
    EXPECT_EQ(s.MapFileName, "Original.TXT");
    EXPECT_EQ(s.DataFolder, program);
    ASSERT_EQ(messages.Shown().size(), 1u);
    // The name is upper-cased in the message only.
    EXPECT_EQ(messages.Shown()[0], "not found RESFILE NOPACK");
    // Nothing after the option: the built-in data, no message.
    shell::ReadCommandLineGame(s, "-game", program, messages);
    EXPECT_EQ(s.DataFolder, program);
    // Still one message: an empty value returns before the folder check.
    EXPECT_EQ(messages.Shown().size(), 1u);
}

}  // namespace
