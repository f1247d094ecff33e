#pragma once
// Qt keys, mouse buttons and modifiers as the Windows key codes, button values and shift states
// the windows' event handlers pass on.
#include <Qt>

namespace input {

// The Windows key code of a Qt key (keypad keys have their own codes when keypad is true);
// 0 when the key has none. Shifted symbols give the code of their key on a US keyboard.
int WindowsKeyCode(int qtKey, bool keypad = false);

// The Windows mouse-button value: left 1, right 2, middle 4; 0 for other buttons.
int WindowsMouseButton(Qt::MouseButton button);

// The shift-key argument of mouse and key events: Shift 1, Ctrl 2, Alt 4, added together.
int WindowsShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace input
