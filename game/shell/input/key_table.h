#pragma once
// Qt keys and mouse buttons as the Windows key codes and button values the battle reads.
#include <Qt>

namespace shell {

// The Windows key code of a Qt key (keypad keys have their own codes when keypad is true);
// 0 when the key has none. Shifted symbols give the code of their key on a US keyboard.
int WindowsKeyCode(int qtKey, bool keypad = false);

// The Windows mouse-button value: left 1, right 2, middle 4; 0 for other buttons.
int WindowsMouseButton(Qt::MouseButton button);

// True for the characters that go into the typed word: "A"-"Z", "a"-"z", blank, "-", "?",
// ".", "/" and "'".
bool IsTypedWordCharacter(char32_t c);

}  // namespace shell
