#include "trainer/settings/settings.h"

#include <utility>

#include "game/shell/launch/launch.h"
#include "platform/files/program_folder.h"
#include "trainer/books/book_list.h"
#include "trainer/core/blank.h"
#include "trainer/core/rwini.h"
#include "trainer/core/trainer_state.h"
#include "trainer/settings/save_log.h"

namespace trainer {
namespace {

constexpr const char* kSection = "set";
constexpr const char* kNoName = "无名";
constexpr int32_t kUserNameSize = 50;

// The saved character's index: "jl", -1 when absent.
int32_t SavedAgentIndexIn(rwini& ini) {
    return static_cast<int32_t>(ini.ReadInt(kSection, "jl"));
}

// The saved post ("zw") into RankLevel when it is one of the ten; checked before narrowing to 16
// bits, so no hand-edited number wraps into a rank.
void RestoreRankLevel(TrainerState& s, rwini& ini) {
    const double zw = ini.ReadInt(kSection, "zw");
    if (zw >= 1 && zw <= 10)
        s.RankLevel = static_cast<int16_t>(zw);
}

// Selects a stored row when it lies from 1 to below the list's row count.
void RestoreRow(BookSelection& lists, SelectionList list, double stored) {
    if (stored >= 1 && stored < static_cast<double>(lists.Rows(list).size())) {
        lists.Select(list, static_cast<int>(stored));
    }
}

}  // namespace

const std::vector<std::string>& RankTitles() {
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> out;
        std::string list = "上士,班长,代理排长,排长,连长,营长,团长,旅长,师长,军长,司令";
        size_t start = 0;
        for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1) {
            out.push_back(list.substr(start, comma - start));
        }
        out.push_back(list.substr(start));
        return out;
    }();
    return titles;
}

std::string ConvZw(const TrainerState& state) {
    int level = state.RankLevel;
    if (level >= 1 && level <= 10)
        return RankTitles()[static_cast<size_t>(level)];
    return {};
}

bool SaveSettings(const TrainerState& state, const BookSelection& lists) {
    rwini ini = SaveLogIni(state);
    bool written = true;
    // A list with nothing selected (a book too short for any unit size, or no book at all) leaves
    // the stored row as it is: the learner's place comes back once the book offers it again.
    for (const auto& [key, list] :
         {std::pair{"Book", SelectionList::Book}, std::pair{"unit", SelectionList::Unit},
          std::pair{"team", SelectionList::Team}}) {
        if (const int row = lists.Selected(list); row >= 0)
            written &= ini.WriteString(kSection, key, std::to_string(row));
    }
    written &= ini.WriteString(kSection, "username", state.UserName);
    written &= ini.WriteString(kSection, "jl", std::to_string(state.AgentIndex));
    return written;
}

std::string SettingsNotWritten(const std::string& path) {
    return "设置文件 " + path + " " + kIniWriteFailed + "，设置没有保存";
}

std::optional<SettingsTexts> LoadSettings(TrainerState& s, BookSelection& lists) {
    if (!SaveLogExists(s))
        return std::nullopt;
    rwini ini = SaveLogIni(s);
    double book = ini.ReadInt(kSection, "Book");
    double unit = ini.ReadInt(kSection, "unit");
    double team = ini.ReadInt(kSection, "Team");
    RestoreRankLevel(s, ini);
    s.SavedAgentIndex = SavedAgentIndexIn(ini);
    s.UserName = ini.ReadString(kSection, "username", kUserNameSize);

    RestoreRow(lists, SelectionList::Book, book);
    RestoreRow(lists, SelectionList::Unit, unit);
    RestoreRow(lists, SelectionList::Team, team);
    SettingsTexts texts;
    texts.Zw = ConvZw(s);
    if (IsBlank(s.UserName))
        s.UserName = kNoName;
    texts.UserName = s.UserName;
    return texts;
}

void LoadSavedAgentAndRank(TrainerState& s) {
    if (!SaveLogExists(s))
        return;
    rwini ini = SaveLogIni(s);
    s.SavedAgentIndex = SavedAgentIndexIn(ini);
    RestoreRankLevel(s, ini);
}

void SaveRankLevel(const TrainerState& state) {
    // The battle sets AppPath when it starts; should it not have, the program folder still holds
    // the one save.log, so the rank is never written anywhere else.
    std::string folder = launch::AppPath().empty() ? files::ProgramFolder() : launch::AppPath();
    rwini ini;
    ini.SpecifyIni(SaveLogIn(folder));
    ini.WriteString(kSection, "zw", std::to_string(state.RankLevel));
}

}  // namespace trainer
