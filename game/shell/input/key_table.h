#pragma once
// Qt keys and mouse buttons as the Windows key codes and button values the battle reads, and
// the characters of the typed word.
#include "platform/input/windows_input.h"

namespace shell {

using input::WindowsKeyCode;
using input::WindowsMouseButton;
using input::WindowsShiftState;

// True for the characters that go into the typed word: "A"-"Z", "a"-"z", blank, "-", "?",
// ".", "/" and "'".
bool IsTypedWordCharacter(char32_t c);

}  // namespace shell
