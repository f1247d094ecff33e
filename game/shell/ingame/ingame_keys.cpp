#include "game/shell/display_setup/display_state.h"
#include "game/shell/ingame/ingame_input.h"
#include "game/shell/menus/menu_toolkit.h"
#include "platform/basic/shared_null.h"

namespace shell {

void SelectionKeeper::RemoveFromSelection(int slot) {
    if (const int index = FindInSelection(list_, slot))
        shell::RemoveFromSelection(list_, index);
}

InGameInput::InGameInput(const UiContext& ui, world::World& world, GameLoop& loop, const InGameLinks& links)
    : ui_(ui), world_(world), loop_(loop) {
    SetLinks(links);
}

void InGameInput::SetLinks(const InGameLinks& links) {
    links_ = links;
    if (!links_.players)
        links_.players = basic::SharedNull<NullBuildPanelPlayers>();
    if (!links_.chat)
        links_.chat = basic::SharedNull<NullChatSender>();
}

int InGameInput::LocalPlayer() const {
    return world_.Services.players->LocalPlayer(world_);
}

void InGameInput::UpdateInterface(GameLoop&) {
    HandleMouse();
    HandleKeyboard();
}

void InGameInput::HandleKeyboard() {
    InputState& in = input();
    InputBox& box = ui_.view->KeyboardInputBox();
    if (state_.ChatMode) {
        state_.ChatText = box.Text();
        if (in.KeyStates[vk::kEscape])
            state_.ChatMode = false;
        if (in.KeyStates[vk::kReturn]) {
            links_.chat->SendChatMessage(box.Text());
            state_.ChatMode = false;
            box.SetText("");
        }
        // No other key acts while a chat line is typed.
        for (int k = 1; k <= 127; ++k) in.KeyStates[static_cast<size_t>(k)] = false;
        return;
    }
    if (in.KeyStates[kChatKey]) {
        state_.ChatMode = true;
        box.SetText("");
    }
    if (in.KeyStates[vk::kUp])
        loop_.AccelerateScroll(kScrollUp);
    if (in.KeyStates[vk::kDown])
        loop_.AccelerateScroll(kScrollDown);
    if (in.KeyStates[vk::kLeft])
        loop_.AccelerateScroll(kScrollLeft);
    if (in.KeyStates[vk::kRight])
        loop_.AccelerateScroll(kScrollRight);
    if (in.KeyStates[vk::kEscape])
        loop_.EndGame(1);
}

void InGameInput::CheckTaskSwitch() {
    CheckAltTab();
    // The battle has nothing further to finish here.
}

void InGameInput::CheckAltTab() {
    const InputState& in = input();
    if (!waiting_ && in.KeyStates[vk::kTab] && in.KeyStates[vk::kMenu])
        WaitWhileAway();
}

void InGameInput::WindowDeactivated() {
    if (!waiting_)
        WaitWhileAway();
}

void InGameInput::WaitWhileAway() {
    InputState& in = input();
    const auto before = in.KeyStates;
    MinimizeAndWait();
    const auto after = in.KeyStates;
    ClearKeys(in);
    for (size_t k = 0; k < after.size(); ++k) in.KeyStates[k] = after[k] && !before[k];
}

void InGameInput::MinimizeAndWait() {
    waiting_ = true;
    ReleaseDisplay(*ui_.display);
    const unsigned activity = ui_.view->Activity();
    const auto start = std::chrono::steady_clock::now();
    // Only the window's return to the screen with the keyboard ends the wait, never its minimised
    // state alone: while a window manager minimises the window, the window system may report it
    // restored for a moment, and restoring it then would take the keyboard back from the window
    // the learner switched to.
    bool leftScreen = false;
    while (links_.windowShown) {
        if (ui_.view->Activity() != activity)
            break;
        if (!links_.windowShown())
            leftScreen = true;
        else if (leftScreen || std::chrono::steady_clock::now() - start >= minimiseGrace)
            break;
        ui_.DoEvents();
    }
    ui_.DoEvents();
    RestoreDisplay(*ui_.display);
    ui_.DoEvents();
    if (links_.requestPanelRedraw) {
        links_.requestPanelRedraw();
    } else if (links_.renderer) {
        links_.renderer->RedrawControlPanel();
        links_.renderer->RedrawTerrainView();
    }
    waiting_ = false;
}

}  // namespace shell
