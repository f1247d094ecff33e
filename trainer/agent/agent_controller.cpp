/*
 * Builds and keeps the trainer's character list and runs the one loaded character.
 * ListAgentCharacters fills state.AgentCharacters from the .acs files of state.AcsPath. InitMenu
 * loads the saved choice at start-up and falls back to any other file that loads. Menu_Acs_Click
 * either switches to a listed character or adds a chosen file, copying it into AcsPath when the
 * learner agrees. Every load goes through LoadAndShow, which always unloads kAgentId first, so at
 * most one character is loaded. The male/female flag lives in each entry's IsMale (-1 male, 0
 * female) and is read from and written to the "sex" section of save.log under the display name.
 */
#include "trainer/agent/agent_controller.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/basic/vb.h"
#include "trainer/core/rwini.h"
#include "trainer/settings/save_log.h"

namespace trainer {
namespace fs = std::filesystem;

namespace {

// Trimmed and upper-cased: the form in which this file compares character names and animation
// names.
std::string Normalize(const std::string& s) {
    return vb::Trim(vb::UCase(s));
}

// Case-insensitive test on the last four characters, so "Owl.ACS" counts but "Owl.acsx" does not.
bool EndsWithAcs(const std::string& name) {
    std::string u = vb::UCase(name);
    return u.size() >= 4 && u.compare(u.size() - 4, 4, ".ACS") == 0;
}

// The character files of a folder, sorted by name without regard to case so that the saved index
// keeps pointing at the same character.
std::vector<std::string> ListCharacterFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // Uses error codes instead of exceptions: a missing or unreadable folder, or a failure
    // part-way through, just ends the scan with whatever was collected so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        // Only regular files count, so a folder named like "x.acs" is skipped.
        if (!it->is_regular_file(fec))
            continue;
        std::string name = it->path().filename().string();
        if (EndsWithAcs(name))
            names.push_back(name);
    }
    // Compares the lower-cased names first and uses plain byte order only when they are equal, so
    // the order is total and repeatable. Example: Merlin.acs, orbat.ACS, Owl.acs, XM.acs; plain
    // byte order would put orbat.ACS last.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string la = vb::LCase(a), lb = vb::LCase(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

}  // namespace

void ListAgentCharacters(TrainerState& s) {
    // Appends to AgentCharacters rather than replacing it, and joins AcsPath and the file name
    // with no separator added.
    for (const std::string& name : ListCharacterFiles(s.AcsPath)) {
        bool male = true;
        AgentCharacterEntry e;
        e.Name = AgentController::AcsDisplayName(name, &male);
        e.AcsPath = s.AcsPath + name;
        // At this point IsMale comes only from the display-name table, where unknown names count
        // as male; the save.log value is read later, for the loaded character.
        e.IsMale = male ? -1 : 0;
        s.AgentCharacters.push_back(std::move(e));
    }
    // With an empty list, last is -1, so every saved index fails the range test and AgentIndex
    // becomes 0. Example: three files and SavedAgentIndex 3 gives 0, while SavedAgentIndex 2 is
    // kept.
    const int last = static_cast<int>(s.AgentCharacters.size()) - 1;
    s.AgentIndex =
        static_cast<int16_t>(s.SavedAgentIndex >= 0 && s.SavedAgentIndex <= last ? s.SavedAgentIndex : 0);
}

void ReadAgentSexOf(TrainerState& state, int index) {
    auto& list = state.AgentCharacters;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    rwini ini = SaveLogIni(state);
    // Only the exact value 1 means male: 1 gives IsMale -1, while 7, 0 or no entry gives 0.
    double v = ini.ReadInt("sex", list[static_cast<size_t>(index)].Name);
    list[static_cast<size_t>(index)].IsMale =
        AgentController::IntToBool(static_cast<int16_t>(v == 1 ? 1 : 0)) ? -1 : 0;
}

AgentController::AgentController(agent::Host& host, FileDialog& dialog, TrainerState& state,
                                 messages::MessageService& messages, vb::Random& random)
    : host_(host), dialog_(dialog), state_(state), messages_(messages), random_(random) {
    SystemFolders.push_back("/usr/share/wordtank/characters");
    // An unset or empty HOME falls back to "/", so HomeFolder is never empty.
    const char* home = std::getenv("HOME");
    HomeFolder = home && *home ? home : "/";
    SystemFolders.push_back(HomeFolder + "/.local/share/wordtank/characters");
    // Routes the host's click and command events to this object; the destructor removes the
    // registration again.
    host_.SetListener(this);
}

AgentController::~AgentController() {
    host_.SetListener(nullptr);
}

void AgentController::SetScreenSize(int width, int height) {
    // Non-positive sizes are ignored, and the previous values stay (800 x 600 until first set).
    if (width > 0)
        screenWidth_ = width;
    if (height > 0)
        screenHeight_ = height;
}

void AgentController::RefreshWavPaths() {
    if (SetWordWavPaths)
        SetWordWavPaths();
}

std::string AgentController::AcsDisplayName(const std::string& file, bool* isMale) {
    // Drops the folder part, then, when the name has any dot, its last four characters:
    // "a.b.Fox.acs" gives "a.b.Fox", while "Fox" stays whole. The stem is trimmed and upper-cased
    // before the table lookup, so " orbat .acs" still finds ORBAT. Any other name keeps its stem
    // as the display name and is reported male.
    size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (base.find('.') != std::string::npos)
        base = vb::Left(base, vb::Len(base) >= 4 ? vb::Len(base) - 4 : 0);
    const std::string key = Normalize(base);
    struct Row {
        const char* key;
        const char* name;
        bool male;
    };
    static const Row kTable[] = {
        {"XM", "数码女孩", false}, {"MERLIN", "魔术师", true}, {"ORBAT", "机器人", true}};
    for (const Row& r : kTable) {
        if (key == r.key) {
            if (isMale)
                *isMale = r.male;
            return r.name;
        }
    }
    if (isMale)
        *isMale = true;
    return base;
}

bool AgentController::CharacterNameExists(const std::string& name) const {
    // Compares display names trimmed and upper-cased, so "Owl" and " owl" count as the same
    // character.
    const std::string key = Normalize(name);
    for (const auto& e : state_.AgentCharacters)
        if (Normalize(e.Name) == key)
            return true;
    return false;
}

std::string AgentController::AcsCopyTarget(const std::string& path) const {
    size_t slash = path.find_last_of('/');
    return state_.AcsPath + (slash == std::string::npos ? path : path.substr(slash + 1));
}

std::vector<std::string> AgentController::AcsMenuCaptions() const {
    std::vector<std::string> captions;
    for (const auto& e : state_.AgentCharacters) captions.push_back(e.Name);
    // The add item always comes last, so its index equals the list size, which Menu_Acs_Click
    // reads as a request to add.
    captions.push_back(kAddCharacterCaption);
    return captions;
}

void AgentController::InitMenu(bool bRun) {
    // With bRun false nothing happens at all: no listing, no message, no load and no StartReading.
    if (!bRun)
        return;
    auto& s = state_;
    ListAgentCharacters(s);
    const int last = static_cast<int>(s.AgentCharacters.size()) - 1;

    // Having no files is reported but does not stop start-up: the help check and StartReading
    // still run.
    if (last < 0)
        messages_.ShowPlain("没有动画色文件*.acs");

    std::error_code ec;
    if (fs::is_regular_file(s.HelpFilePath, ec)) {
        helpFile_ = s.HelpFilePath;
    } else {
        messages_.ShowInfo("帮助文件" + s.HelpFilePath + "不存在");
    }

    if (last >= 0) {
        // Copied before loading, because each LoadAgentCharacter call overwrites AgentIndex even
        // when its load fails.
        const int16_t chosen = s.AgentIndex;
        LoadAgentCharacter(chosen, true);
        // A character that cannot be used (told to the learner) leaves the start-up to the next
        // one that can.
        for (int i = 0; !character_ && i <= last; ++i) {
            // The saved index has already been tried; each other index is tried once, in list
            // order, until one loads.
            if (i != chosen)
                LoadAgentCharacter(i, true);
        }
        // When nothing loaded, the loop has left AgentIndex at the last index tried, so the saved
        // choice is put back.
        if (!character_)
            s.AgentIndex = chosen;
    }
    if (StartReading)
        StartReading();
}

bool AgentController::LoadAndShow(const std::string& file) {
    // Unloading and clearing first means a failed load leaves no character and no stale animation
    // list behind.
    host_.Unload(kAgentId);
    character_ = nullptr;
    AgentAnimations.clear();
    std::string error;
    if (!host_.Load(kAgentId, file, &error)) {
        messages_.ShowPlain("动画角色文件" + file + "无法使用：" + error);
        return false;
    }
    character_ = host_.Find(kAgentId);
    // Load can succeed while Find returns nothing; that also counts as failure, without a message.
    if (!character_)
        return false;
    for (const std::string& a : character_->Animations()) {
        const std::string n = Normalize(a);
        // Show, Hide and Speak are left out in any letter case, so neither random nor named plays
        // include them.
        if (n != "SHOW" && n != "HIDE" && n != "SPEAK")
            AgentAnimations.push_back(a);
    }
    character_->MoveTo(400, 250);
    character_->Show();
    return true;
}

void AgentController::UnloadCharacter() {
    host_.Unload(kAgentId);
    character_ = nullptr;
}

void AgentController::LoadAgentCharacter(int index, bool readSex) {
    auto& s = state_;
    if (index < 0 || index >= static_cast<int>(s.AgentCharacters.size()))
        return;
    // AgentIndex moves to index whether or not the load succeeds; InitMenu relies on this and
    // restores the index itself.
    LoadAndShow(s.AgentCharacters[static_cast<size_t>(index)].AcsPath);
    s.AgentIndex = static_cast<int16_t>(index);
    if (readSex)
        ReadAgentSex(s.AgentIndex);
    RefreshWavPaths();
}

void AgentController::ReadAgentSex(int index) {
    ReadAgentSexOf(state_, index);
}

void AgentController::SaveAgentSex(int index) {
    auto& list = state_.AgentCharacters;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    const auto& e = list[static_cast<size_t>(index)];
    rwini ini = SaveLogIni(state_);
    // Writes "1" for any nonzero IsMale and "0" otherwise; an out-of-range index writes nothing.
    ini.WriteString("sex", e.Name, std::to_string(BoolToInt(e.IsMale != 0)));
}

std::string AgentController::AddDialogFolder() const {
    // The error code is shared, so a folder that cannot be checked is treated like a missing one.
    std::error_code ec;
    for (const std::string& f : SystemFolders)
        if (fs::is_directory(f, ec))
            return f;
    return HomeFolder;
}

void AgentController::Menu_Acs_Click(int index) {
    auto& s = state_;
    const int last = static_cast<int>(s.AgentCharacters.size()) - 1;
    // Negative indexes are ignored, 0..last switches character, and any index past the list (not
    // only the add item's) opens the add dialog.
    if (index < 0)
        return;
    if (index <= last) {
        LoadAgentCharacter(index, true);
        RefreshWavPaths();
        return;
    }
    const std::string path = ChooseFile("ACS", AddDialogFolder());
    const std::string upper = Normalize(path);
    // The suffix test runs on the trimmed, upper-cased path, so "acs" in any case passes; any
    // other choice is dropped without a message.
    if (path.empty() || upper.size() < 3 || upper.compare(upper.size() - 3, 3, "ACS") != 0) {
        RefreshWavPaths();
        return;
    }
    bool isMale = true;
    const std::string name = AcsDisplayName(path, &isMale);
    // Duplicates are judged by display name, so a "merlin.acs" from elsewhere clashes with the
    // listed Merlin through the table.
    if (CharacterNameExists(name)) {
        messages_.ShowInfo(std::string("同名动画角色") + "已经存在");
        RefreshWavPaths();
        return;
    }
    const std::string prompt =
        "要将此文件\r\n" + path + "\r\n复制到\r\n" + s.AcsPath + "吗？\r\n这样下次启动则不需重复调入";
    AgentCharacterEntry added;
    if (messages_.AskYesNo(prompt)) {
        const std::string target = AcsCopyTarget(path);
        std::error_code ec, same;
        // A failure to create the folder is cleared here and shows up through copy_file instead.
        fs::create_directories(s.AcsPath, ec);
        ec.clear();
        fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
        // Copying a file onto itself fails, so an error still counts as success when source and
        // target are the same file; in every case the target must exist afterwards.
        bool copied = (!ec || fs::equivalent(path, target, same)) && fs::exists(target, same);
        if (!copied) {
            messages_.ShowPlain("复制不成功");
            // Returns without loading anything and without refreshing the wave paths.
            return;
        }
        // The copied entry is recorded as female (0), whatever the table says.
        added = {AcsDisplayName(target), target, 0};
        s.AgentCharacters.push_back(added);
        // Saves the sex of the character that was current until now, before AgentIndex moves to
        // the new entry.
        SaveAgentSex(s.AgentIndex);
        // The new entry's position (the add item's index, whatever index the caller passed).
        s.AgentIndex = static_cast<int16_t>(s.AgentCharacters.size() - 1);
    } else {
        // Declining keeps the file where it is, marks it male (-1) and leaves AgentIndex on the
        // previous character.
        added = {name, path, -1};
        s.AgentCharacters.push_back(added);
    }
    // Loads directly rather than through LoadAgentCharacter, so save.log is not read for the new
    // entry.
    LoadAndShow(added.AcsPath);
    RefreshWavPaths();
}

}  // namespace trainer
