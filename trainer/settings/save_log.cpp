/*
 * Works out which save.log is in use and hands out rwini objects on it. A function-local counter
 * records how many SaveLogReading objects are alive. While any are, SaveLogIni serves one shared
 * ProfileFile for the current path, built on first need and rebuilt only when the path changes.
 * The last reading to end drops that copy, so later calls go back to giving each rwini the path to
 * open by itself.
 */
#include "trainer/settings/save_log.h"

#include <filesystem>
#include <memory>

#include "platform/files/program_folder.h"
#include "trainer/core/blank.h"
#include "trainer/core/file_bounds.h"

namespace trainer {
namespace {

// The copy shared while SaveLogReading objects live, and how many do.
struct Shared {
    // Raised by each SaveLogReading constructor and lowered by each destructor; zero means no
    // shared copy is in use.
    int readings = 0;
    // Left empty until SaveLogIni first needs it during a reading.
    std::shared_ptr<ini::ProfileFile> file;
};

Shared& SharedCopy() {
    static Shared shared;
    return shared;
}

}  // namespace

std::string SaveLogIn(const std::string& folder) {
    return folder + "save.log";
}

std::string SaveLogFile(const TrainerState& state) {
    const std::string& set = state.SaveLogPath;
    return set.empty() ? SaveLogIn(files::ProgramFolder()) : set;
}

bool SaveLogExists(const TrainerState& state) {
    std::error_code ec;
    return std::filesystem::is_regular_file(SaveLogFile(state), ec);
}

rwini SaveLogIni(const TrainerState& state) {
    Shared& shared = SharedCopy();
    const std::string path = SaveLogFile(state);
    // With no reading alive, each caller gets an rwini that opens the path itself.
    if (shared.readings == 0) {
        rwini ini;
        ini.SpecifyIni(path);
        return ini;
    }
    // A different SaveLogPath from the cached one replaces the copy, so a reading never serves
    // another file's contents.
    if (!shared.file || shared.file->Path() != path)
        shared.file = std::make_shared<ini::ProfileFile>(path, kMostSaveLogBytes);
    return rwini(shared.file);
}

int32_t ReadSaveLogInt(const TrainerState& state, const std::string& key, const std::string& section) {
    if (!SaveLogExists(state))
        return 0;
    // An empty or space-only section name reads from "set".
    return static_cast<int32_t>(SaveLogIni(state).ReadInt(IsBlank(section) ? "set" : section, key));
}

SaveLogReading::SaveLogReading() {
    ++SharedCopy().readings;
}

SaveLogReading::~SaveLogReading() {
    Shared& shared = SharedCopy();
    // Dropping the copy here makes the next reading parse the file anew.
    if (--shared.readings == 0)
        shared.file.reset();
}

}  // namespace trainer
