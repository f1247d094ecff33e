/*
 * Applies each window event to the shared InputState, the hidden input box and the hooks set by
 * the window's owners. Every hook runs through Guarded, so a hook that throws cannot stop the rest
 * of a handler's steps.
 */
#include "game/shell/input/view_form_model.h"

#include <exception>

#include "game/shell/input/key_table.h"

namespace shell {
namespace {

// Runs an event's work; nothing thrown leaves an event handler.
template <typename F>
void Guarded(F&& work) {
    // Both handlers drop the exception silently, so a throwing SubmitTypedWord still lets the
    // typed word be cleared.
    try {
        work();
    } catch (const std::exception&) {
    } catch (...) {
    }
}

}  // namespace

// The timer is made stopped, with the 1500 ms interval, and it ticks only while the Qt event loop
// runs.
ViewFormModel::ViewFormModel(InputState& input) : input_(input), timerWord_(std::make_unique<QTimer>()) {
    timerWord_->setInterval(kTimerWordInterval);
    QObject::connect(timerWord_.get(), &QTimer::timeout, [this] { TimerWord_Timer(); });
}

ViewFormModel::~ViewFormModel() = default;

void ViewFormModel::Form_KeyDown(int keyCode, int) {
    if (keyCode != vk::kReturn)
        return;
    // The word is copied first so the hook sees it as typed. It is cleared afterwards in every
    // case, and an empty word is still submitted.
    const std::string word = input_.TypedWord;
    Guarded([&] {
        if (SubmitTypedWord)
            SubmitTypedWord(word);
    });
    input_.TypedWord.clear();
}

void ViewFormModel::Form_KeyPress(char32_t character) {
    if (IsTypedWordCharacter(character))
        input_.TypedWord += static_cast<char>(character);
}

void ViewFormModel::KeyboardInputBox_KeyDown(int keyCode, int) {
    // Codes 0 to 250 are kept; 251 or -1 change nothing and skip the task-switch check.
    if (keyCode < 0 || keyCode > kMaxKeyCode)
        return;
    input_.KeyStates[static_cast<size_t>(keyCode)] = true;
    Guarded([&] {
        if (CheckTaskSwitch)
            CheckTaskSwitch();
    });
}

void ViewFormModel::KeyboardInputBox_KeyUp(int keyCode, int) {
    if (keyCode < 0 || keyCode > kMaxKeyCode)
        return;
    input_.KeyStates[static_cast<size_t>(keyCode)] = false;
}

void ViewFormModel::Form_MouseDown(int button, int, float x, float y) {
    // Button values outside 1 to 5 mark no button, but DragStart still moves and focus is still
    // requested.
    ++activity_;
    if (button >= 1 && button <= kMouseButtonCount)
        input_.MouseButtons[static_cast<size_t>(button - 1)] = true;
    input_.DragStart = MousePoint{x, y};
    FocusInputBox();
}

void ViewFormModel::Form_MouseUp(int button, int, float, float) {
    if (button >= 1 && button <= kMouseButtonCount)
        input_.MouseButtons[static_cast<size_t>(button - 1)] = false;
    FocusInputBox();
}

void ViewFormModel::Form_MouseMove(int, int, float x, float y) {
    input_.MousePos = MousePoint{x, y};
}

void ViewFormModel::Form_Deactivate() {
    Guarded([&] {
        if (WindowDeactivated)
            WindowDeactivated();
    });
}

void ViewFormModel::KeyPressed(int keyCode, std::u32string_view text, int shift) {
    ++activity_;
    if (keyCode > 0) {
        Form_KeyDown(keyCode, shift);
        KeyboardInputBox_KeyDown(keyCode, shift);
    }
    // An editing key the box takes, such as Backspace (8), ends here, so its text never reaches
    // the typed word.
    if (box_.EditKey(keyCode))
        return;
    TextCommitted(text);
}

void ViewFormModel::KeyReleased(int keyCode, int shift) {
    if (keyCode > 0)
        KeyboardInputBox_KeyUp(keyCode, shift);
}

void ViewFormModel::TextCommitted(std::u32string_view text) {
    ++activity_;
    for (char32_t c : text) {
        // Control characters below 32 and DEL are dropped, so Enter's carriage return adds
        // nothing. Other characters go to the box even when they are not word characters, one at a
        // time so that the box's limits apply to each.
        if (c < 32 || c == 127)
            continue;
        Form_KeyPress(c);
        box_.Type(std::u32string_view(&c, 1));
    }
}

void ViewFormModel::FocusInputBox() {
    Guarded([&] {
        if (FocusRequested)
            FocusRequested();
    });
}

void ViewFormModel::SetTimerWordEnabled(bool enabled) {
    if (enabled)
        timerWord_->start();
    else
        timerWord_->stop();
}

bool ViewFormModel::TimerWordEnabled() const {
    return timerWord_->isActive();
}

void ViewFormModel::SetTimerWordInterval(int milliseconds) {
    timerWord_->setInterval(milliseconds);
}

void ViewFormModel::TimerWord_Timer() {
    Guarded([&] {
        if (OnTimerWord)
            OnTimerWord();
    });
}

}  // namespace shell
