#pragma once
// The battle's own small settings: the "-game" package option, "Patch.txt" and "razevezo.Ini",
// a "Key: value" file of exactly eight lines in the current folder.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/vb.h"
#include "platform/messages/messages.h"

namespace shell {

struct GameSettings {
    std::string Nickname = "Player";
    std::string ServerIP;
    int32_t ServerPort = 4000;  // any port 0-65535
    bool MusicOn = true;
    bool SoundOn = true;
    bool UsesSystemMemoryForBackBuffer = false;
    std::string MapFileName = "Original.TXT";
    // Prefix of every sound file name: the program folder, or a package folder in it; ends in "/".
    std::string DataFolder;
    // Folder of "razevezo.Ini" and "Patch.txt": "" is the current folder; else ends in "/".
    std::string SettingsFolder;
    // "razevezo.Ini" is there but could not be read (see LoadGameSettings): it is never written over.
    bool SettingsFileUnread = false;
};

// The command line as one text: the arguments after the program's own name (the list holds only
// those), joined by blanks.
std::string CommandLineText(const std::vector<std::string>& arguments);

// The value after an option (given in lower case) on the command line: from the first blank
// after the option to the next blank, the blank in front included, in its own letter case;
// "NULL" when the option is absent, "" when nothing follows it.
std::string GetCommandLineOption(const std::string& commandLine, const std::string& option);

// Sets MapFileName and DataFolder. "-game <name>" (the name trimmed) names a package folder in
// the program folder: its sound files are read from there and its map file is "<name>.TXT".
// A package whose folder does not exist shows "not found RESFILE <NAME>" through messages and the
// built-in data is used.
void ReadCommandLineGame(GameSettings& s, const std::string& commandLine, const std::string& programFolder,
                         messages::MessageService& messages);

// Sets UsesSystemMemoryForBackBuffer from "Patch.txt" (false when it is missing). A file that is
// there but cannot be read (see ReadSettingsFile) is told through messages and switches nothing on.
void ReadPatchSettings(GameSettings& s, messages::MessageService& messages);

// Reads "razevezo.Ini" (in any of the shapes ReadSettingsFile reads) and re-seeds random, the
// battle's random sequence, from its "Seed:". Any failure (no file, no "Seed:" value or one that is
// not a number, a port that is not a number) takes the defaults for all five values and writes the
// file at once. A port outside 0-65535 alone falls back to 4000. A file that is there but cannot be
// read (UTF-16, far too large, unreadable) is told through messages, naming it; the defaults serve
// this run and the file is left as it is (SettingsFileUnread).
void LoadGameSettings(GameSettings& s, vb::Random& random, messages::MessageService& messages);

// Writes "razevezo.Ini": a fresh seed drawn from random, the player settings and "[ENDOFFILE]",
// CR LF, GBK. False when the file cannot be written, or must not be (SettingsFileUnread); the old
// file then stays as it was (files::ReplaceFile).
bool SaveGameSettings(const GameSettings& s, vb::Random& random);

std::string GameSettingsPath(const GameSettings& s);
std::string PatchPath(const GameSettings& s);

}  // namespace shell
