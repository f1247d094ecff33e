#pragma once
// The game window without its widget: what each key, mouse and timer event does to the input
// state, the hidden input box and the word timer. The Qt window (ViewForm) feeds it; tests drive
// it directly.
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/shell/input/input_box.h"
#include "game/shell/input/input_state.h"

namespace shell {

inline constexpr int kTimerWordInterval = 1500;  // milliseconds

class ViewFormModel {
public:
    explicit ViewFormModel(InputState& input);
    ~ViewFormModel();
    ViewFormModel(const ViewFormModel&) = delete;
    ViewFormModel& operator=(const ViewFormModel&) = delete;

    InputState& input() { return input_; }
    InputBox& KeyboardInputBox() { return box_; }

    // What the window's owners hook in: the typed word's check (on Enter), the task-switch check
    // after each key down, what to do when the window loses the keyboard to another window, the
    // word timer's work, and giving the input box the keyboard focus.
    std::function<void(const std::string&)> SubmitTypedWord;
    std::function<void()> CheckTaskSwitch;
    std::function<void()> WindowDeactivated;
    std::function<void()> OnTimerWord;
    std::function<void()> FocusRequested;

    // --- the window's event handlers
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyPress(char32_t character);
    void KeyboardInputBox_KeyDown(int keyCode, int shift);
    void KeyboardInputBox_KeyUp(int keyCode, int shift);
    void Form_MouseDown(int button, int shift, float x, float y);
    void Form_MouseUp(int button, int shift, float x, float y);
    void Form_MouseMove(int button, int shift, float x, float y);
    // The window has lost the keyboard to another window: under a window manager, Alt+Tab is the
    // manager's and never reaches the window as keys.
    void Form_Deactivate();

    // A key press as the window delivers it: the window's key down, the box's key down, then
    // for each character the window's key press and the box's edit.
    void KeyPressed(int keyCode, std::u32string_view text, int shift = 0);
    void KeyReleased(int keyCode, int shift = 0);
    // Typed text that comes without a key (an input method's commit): key presses only.
    void TextCommitted(std::u32string_view text);

    // Gives the input box the keyboard focus (the window does the real work).
    void FocusInputBox();

    // The window was asked to close (it stays open: the battle ends only through its own menu).
    void CloseRequested() { ++activity_; }
    // Counts the key presses, mouse presses, typed texts and close requests the window has had,
    // so a wait can tell that the learner is back at the window.
    unsigned Activity() const { return activity_; }

    // --- the word timer: 1500 ms, off when the window is made; it fires only while events are
    // delivered.
    void SetTimerWordEnabled(bool enabled);
    bool TimerWordEnabled() const;
    void SetTimerWordInterval(int milliseconds);
    void TimerWord_Timer();

private:
    InputState& input_;
    InputBox box_;
    std::unique_ptr<QTimer> timerWord_;
    unsigned activity_ = 0;
};

}  // namespace shell
