// Animations, placement, the character's own events, the file dialog and the hide/stop items.
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <filesystem>

#include "platform/basic/vb.h"
#include "trainer/agent/agent_controller.h"
#include "trainer/core/character_grid.h"

namespace trainer {

namespace {

std::string Normalize(const std::string& s) {
    return vb::Trim(vb::UCase(s));
}

// Case-insensitive membership test without trimming; the callers pass names that are already
// normalised.
bool IsInList(const std::string& name, const std::vector<std::string>& list) {
    const std::string key = vb::UCase(name);
    return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return vb::UCase(e) == key; });
}

// Used for SAYTIME when NowText is unset: the system locale's short date and long time, joined by
// a space.
std::string DefaultNowText() {
    QDateTime now = QDateTime::currentDateTime();
    QLocale loc = QLocale::system();
    return (loc.toString(now.date(), QLocale::ShortFormat) + " " +
            loc.toString(now.time(), QLocale::LongFormat))
        .toStdString();
}

}  // namespace

std::string AgentController::RandomAnimationName() {
    // Drawn before the empty check, so every call advances the generator by one step even when
    // there is nothing to pick.
    const double r = random_.Rnd();
    if (AgentAnimations.empty())
        return "";
    const int64_t last = static_cast<int64_t>(AgentAnimations.size()) - 1;
    // The index is r scaled to the last position, rounded, then clamped. Example: with three
    // animations, r = 0.6 gives round(1.2) = 1; only r of 0.75 or more reaches index 2.
    const int64_t i = std::clamp<int64_t>(vb::Round(r * static_cast<double>(last)), 0, last);
    return AgentAnimations[static_cast<size_t>(i)];
}

void AgentController::PlayAgentAnimation(std::string& name) {
    // The caller's string is replaced by its trimmed, upper-cased form, and that form is what gets
    // played.
    name = Normalize(name);
    agent::Character* ch = character_;
    if (name.empty()) {
        const std::string pick = RandomAnimationName();
        if (ch && !pick.empty())
            ch->Play(pick);
    } else if (ch && IsInList(name, AgentAnimations)) {
        ch->Play(name);
    }
}

int AgentController::AgentLeftOfForm(int left, int width, int screenWidth) {
    // Scales the window's right edge with GridX; 112 + 400 = 512 on a 1024-wide screen gives 400.
    return GridX(left + width, screenWidth);
}

int AgentController::AgentTopOfForm(int top, int height, int screenHeight) {
    return GridY(top + height, screenHeight);
}

std::string AgentController::ChooseFile(const std::string& kind, const std::string& start) {
    const std::string k = Normalize(kind);
    std::string filter;
    // The kind picks the filter; "DIR" opens with no filter, and any unknown kind is refused
    // before the dialog opens.
    if (k == "ACS") {
        filter = "动画精灵角色文件 (*.acs)|*.acs";
    } else if (k == "图片" || k == "图形" || k == "图像") {
        filter = "图像文件(*.bmp,*.ico,*.gif)|*.bmp;*.jpg;*.ico;*.gif";
    } else if (k == "EXCEL") {
        filter = "Excel 文件 (*.xls)|*.xls";
    } else if (k == "FOXPRO") {
        filter = "Visual Foxpro文件 (*.dbf)|*.dbf";
    } else if (k == "ACCESS") {
        filter = "Access 文件 (*.mdb)|*.mdb";
    } else if (k != "DIR") {
        messages_.ShowInfo("未知文件类型，请指定");
        return "";
    }
    std::optional<std::string> chosen = dialog_.Open(vb::Trim(start), filter);
    // Cancel and an empty name get the same message, and both return "".
    if (!chosen || chosen->empty()) {
        messages_.ShowInfo("请指定一个文件");
        return "";
    }
    std::error_code ec;
    if (!std::filesystem::exists(*chosen, ec)) {
        messages_.ShowPlain("指定文件不存在");
        return "";
    }
    return *chosen;
}

void AgentController::Agent1_Click(const std::string&, int button, int, int x, int y) {
    // Button 1 speaks the hint; any other button opens the menu at the click point when the hook
    // is set.
    if (button == 1) {
        if (agent::Character* ch = character_)
            ch->Speak("请点击鼠标右键发命令");
    } else if (PopupMenu) {
        PopupMenu(x, y);
    }
}

void AgentController::Agent1_Command(const std::string& cmd) {
    agent::Character* ch = character_;
    if (!ch)
        return;
    // Command names are matched exactly, so "intro" does nothing.
    if (cmd == "INTRO") {
        ch->Play("Explain");
        ch->Speak("My name is " + ch->Name() + ", I think I'm the best one!");
    } else if (cmd == "AUTHOR") {
        ch->Play("Announce");
        ch->Speak("The wordtank team <wordtank.example.org> wrote the program, I think he's great! (^o^)");
    } else if (cmd == "SAYTIME") {
        ch->Play("Suggest");
        ch->Speak("It is now " + (NowText ? NowText() : DefaultNowText()) + "!");
    } else if (cmd == "FLY") {
        // Anywhere on the screen where the whole figure stays visible.
        const double r1 = random_.Rnd();
        const double r2 = random_.Rnd();
        // Clamped at 0 so that a figure larger than the screen stays at the top-left. Example: on
        // a 1024-wide screen with a 128-wide figure, x runs 0..896.
        const int w = std::max(0, screenWidth_ - ch->Width());
        const int h = std::max(0, screenHeight_ - ch->Height());
        ch->MoveTo(static_cast<int>(vb::Round(r1 * w)), static_cast<int>(vb::Round(r2 * h)));
    } else if (cmd == "STOP") {
        // Queued animations are cancelled before RestPose is played.
        ch->StopAll();
        ch->Play("RestPose");
    }
}

void AgentController::menu_hide_Click() {
    if (agent::Character* ch = character_)
        ch->Hide();
}

void AgentController::Label2_Click() {
    if (agent::Character* ch = character_)
        ch->StopAll();
}

void AgentController::ShowIfHidden() {
    agent::Character* ch = character_;
    if (ch && !ch->Visible())
        ch->Show();
}

}  // namespace trainer
