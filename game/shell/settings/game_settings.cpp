/*
 * Turns the command line, "Patch.txt" and "razevezo.Ini" into GameSettings, and writes
 * "razevezo.Ini" back. ReadCommandLineGame picks the map file and data folder from "-game".
 * LoadGameSettings reads the player values and re-seeds the random sequence from the stored seed;
 * SaveGameSettings writes a new seed drawn from that same sequence, along with the values. A file
 * that is there but unreadable sets SettingsFileUnread, and every later save then refuses to
 * write.
 */
#include "game/shell/settings/game_settings.h"

#include <QDir>
#include <QFileInfo>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "game/shell/data_files/data_files.h"
#include "platform/basic/vb.h"
#include "platform/codepage/codepage.h"
#include "platform/files/replace_file.h"

namespace shell {

std::string CommandLineText(const std::vector<std::string>& arguments) {
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += arguments[i];
    }
    return text;
}

std::string GetCommandLineOption(const std::string& commandLine, const std::string& option) {
    // The search runs on a lower-cased copy, so "-GAME" matches "-game", while the value is cut
    // from the original text to keep its case; "-GAME MyPack -v" gives a = 5, b = 12 and "
    // MyPack".
    const std::string lower = vb::LCase(commandLine);
    const size_t start = lower.find(option);
    if (start == std::string::npos)
        return "NULL";
    const size_t a = commandLine.find(' ', start + option.size());
    if (a == std::string::npos)
        return "";
    size_t b = commandLine.find(' ', a + 1);
    if (b == std::string::npos)
        b = commandLine.size();
    return commandLine.substr(a, b - a);
}

void ReadCommandLineGame(GameSettings& s, const std::string& commandLine, const std::string& programFolder,
                         messages::MessageService& messages) {
    // Defaults come first, so every early return leaves the built-in map and the program folder.
    s.MapFileName = "Original.TXT";
    s.DataFolder = programFolder;
    const std::string value = GetCommandLineOption(commandLine, "-game");
    if (value == "NULL")
        return;
    // Trim drops the blank kept in front; "-game  Pack" yields " ", which trims to empty and
    // counts as no name.
    const std::string name = vb::Trim(value);
    if (name.empty())
        return;
    const QString folder = QString::fromStdString(programFolder + name);
    if (!QFileInfo(folder).isDir()) {
        messages.ShowPlain("not found RESFILE " + vb::UCase(name));
        return;
    }
    s.MapFileName = name + ".TXT";
    s.DataFolder = programFolder + name + "/";
}

std::string GameSettingsPath(const GameSettings& s) {
    return s.SettingsFolder + "razevezo.Ini";
}
std::string PatchPath(const GameSettings& s) {
    return s.SettingsFolder + "Patch.txt";
}

void ReadPatchSettings(GameSettings& s, messages::MessageService& messages) {
    const SettingsFile patch = ReadSettingsFile(PatchPath(s));
    if (!patch.Error.empty())
        messages.ShowPlain("无法读取设置文件 " + PatchPath(s) + "（" + patch.Error +
                           "），其中的设置本次不起作用。");
    // Set on every call, so a failed read leaves the switch off (the tests check this); only
    // "True" in exactly that case turns it on.
    s.UsesSystemMemoryForBackBuffer = ToBool(patch.Value("UsesSystemMemoryForBackBuffer:").value_or(""));
}

namespace {

// A stored number: empty (or no such key) counts as 0 unless the number is required; text that is
// not wholly a number fails.
std::optional<double> StoredNumber(const std::optional<std::string>& value, bool required = false) {
    const std::string text = vb::Trim(value.value_or(""));
    if (text.empty())
        return required ? std::nullopt : std::optional<double>(0.0);
    char* end = nullptr;
    // The whole trimmed text must be consumed and finite: "80.5" passes, "x9" stops at its first
    // character, and "inf" fails isfinite.
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void TakeDefaults(GameSettings& s) {
    s.Nickname = "Player";
    s.ServerIP.clear();
    s.ServerPort = 4000;
    s.MusicOn = true;
    s.SoundOn = true;
}

}  // namespace

void LoadGameSettings(GameSettings& s, vb::Random& random, messages::MessageService& messages) {
    const std::string path = GameSettingsPath(s);
    const SettingsFile file = ReadSettingsFile(path);
    // Only a file that exists but cannot be read lands here; a missing file carries no error and
    // is created below.
    s.SettingsFileUnread = !file.Error.empty();
    if (s.SettingsFileUnread) {
        // The learner's file is kept as it is: this run goes on with the defaults.
        TakeDefaults(s);
        messages.ShowPlain("无法读取设置文件 " + path + "（" + file.Error +
                           "），本次使用默认设置，该文件保持不变。");
        return;
    }
    auto value = [&](const char* key) { return file.Value(key); };
    bool ok = file.Exists;
    if (ok) {
        // The seed is what the file is read for first: without one it is no settings file.
        const std::optional<double> seed = StoredNumber(value("Seed:"), true);
        const std::optional<double> port = StoredNumber(value("Port:"));
        ok = seed && port;
        if (ok) {
            // Re-seeding happens only once seed and port both parse; a rejected file leaves random
            // as it was for the save below.
            random.Randomize(*seed);
            s.Nickname = value("Nickname:").value_or("");
            s.ServerIP = value("IP:").value_or("");
            // Bounding before rounding keeps the conversion to int64 in range; beyond it counts as
            // -1 and, like 70000, falls back to 4000. Halves round to even: 80.5 gives 80.
            const int64_t p = *port >= -1e12 && *port <= 1e12 ? vb::Round(*port) : -1;
            s.ServerPort = p >= 0 && p <= 65535 ? static_cast<int32_t>(p) : 4000;
            s.MusicOn = ToBool(value("MusicOn:").value_or(""));
            s.SoundOn = ToBool(value("SoundOn:").value_or(""));
        }
    }
    if (!ok) {
        TakeDefaults(s);
        // A missing or rejected file is replaced at once by the eight default lines.
        SaveGameSettings(s, random);
    }
}

bool SaveGameSettings(const GameSettings& s, vb::Random& random) {
    if (s.SettingsFileUnread)
        return false;
    char seed[32];
    // Rnd times 200, as a float, printed with 7 significant digits; the tests expect it in [0,
    // 200).
    std::snprintf(seed, sizeof seed, "%.7g", static_cast<double>(200.0f * random.Rnd()));
    const char* const crlf = "\r\n";
    std::string text;
    text += std::string("Seed: ") + seed + crlf;
    text += std::string("[Player Settings]") + crlf;
    text += "Nickname: " + s.Nickname + crlf;
    text += "IP: " + s.ServerIP + crlf;
    text += "Port: " + std::to_string(s.ServerPort) + crlf;
    text += std::string("MusicOn: ") + (s.MusicOn ? "True" : "False") + crlf;
    text += std::string("SoundOn: ") + (s.SoundOn ? "True" : "False") + crlf;
    text += std::string("[ENDOFFILE]") + crlf;
    // Built as UTF-8 and stored as GBK; when writing fails, ReplaceFile leaves the old file as it
    // was.
    return files::ReplaceFile(GameSettingsPath(s), codepage::Utf8ToGbkLossy(text));
}

}  // namespace shell
