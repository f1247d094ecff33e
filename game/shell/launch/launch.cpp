/*
 * Keeps the process-wide display mode, program path and battle program as function-local statics,
 * and starts the battle through whatever program was registered.
 */
#include "game/shell/launch/launch.h"

#include "platform/basic/vb.h"
#include "platform/files/program_folder.h"

namespace launch {
namespace {
BattleProgram& Registered() {
    static BattleProgram program;
    return program;
}
}  // namespace

DisplayMode& CurrentDisplayMode() {
    static DisplayMode mode;
    return mode;
}

// For 640 by 480 the half sizes are 320 and 240, WidthDiv8 is 80 and HeightDiv12 is 40; integer
// division drops any remainder.
void SetDisplayResolution(int width, int height, int colorDepth) {
    DisplayMode& m = CurrentDisplayMode();
    m.ScreenWidth = static_cast<int16_t>(width);
    m.ScreenHeight = static_cast<int16_t>(height);
    m.HalfScreenWidth = static_cast<int16_t>(width / 2);
    m.HalfScreenHeight = static_cast<int16_t>(height / 2);
    m.WidthDiv8 = static_cast<int16_t>(width / 8);
    m.HeightDiv12 = static_cast<int16_t>(height / 12);
    m.ColorDepth = colorDepth;
}

std::string& AppPath() {
    static std::string path;
    return path;
}

void RegisterBattleProgram(BattleProgram program) {
    Registered() = std::move(program);
}

std::string BattleFolder() {
    std::string folder = vb::Trim(files::ProgramFolder());
    // A trimmed folder without a trailing slash gets one, so file names can be appended directly.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

bool StartGameProgram(shell::BattleHandover handover) {
    // AppPath is set even when no program is registered and false is returned.
    AppPath() = BattleFolder();
    if (!Registered())
        return false;
    Registered()(std::move(handover));
    return true;
}

}  // namespace launch
