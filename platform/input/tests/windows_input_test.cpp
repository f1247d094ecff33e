/*
 * Checks that Qt keys, mouse buttons and keyboard modifiers translate into the expected Windows
 * key codes, button values and shift states. Keypad and main-row keys are tested side by side, as
 * are shifted symbols and unknown keys.
 */
#include "platform/input/windows_input.h"

#include <gtest/gtest.h>

namespace input {
namespace {

TEST(WindowsInput, QtKeysGiveWindowsKeyCodes) {
    struct Case {
        int qtKey;
        bool keypad;
        int code;
    };
    // The same Qt key can map to two codes. Key_0 gives 48 on the main row but 96 with keypad set,
    // and Key_Minus gives 189 or 109. Shifted symbols take their US-keyboard key, so Key_Exclam
    // gives 49, the code of the 1 key. Key_unknown expects 0.
    const Case cases[] = {
        {Qt::Key_Return, false, 13},
        {Qt::Key_Enter, true, 13},
        {Qt::Key_Escape, false, 27},
        {Qt::Key_Space, false, 32},
        {Qt::Key_Left, false, 37},
        {Qt::Key_Up, false, 38},
        {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},
        {Qt::Key_A, false, 65},
        {Qt::Key_Z, false, 90},
        {Qt::Key_0, false, 48},
        {Qt::Key_9, false, 57},
        {Qt::Key_0, true, 96},
        {Qt::Key_9, true, 105},
        {Qt::Key_F1, false, 112},
        {Qt::Key_F12, false, 123},
        {Qt::Key_Tab, false, 9},
        {Qt::Key_Backspace, false, 8},
        {Qt::Key_Shift, false, 16},
        {Qt::Key_Control, false, 17},
        {Qt::Key_Alt, false, 18},
        {Qt::Key_Delete, false, 46},
        {Qt::Key_Home, false, 36},
        {Qt::Key_End, false, 35},
        {Qt::Key_PageUp, false, 33},
        {Qt::Key_PageDown, false, 34},
        {Qt::Key_Minus, false, 189},
        {Qt::Key_Minus, true, 109},
        {Qt::Key_Exclam, false, 49},
        {Qt::Key_Question, false, 191},
        {Qt::Key_Apostrophe, false, 222},
        {Qt::Key_unknown, false, 0},
    };
    // Streaming qtKey into the failure message shows which case failed, since the loop has no
    // other label.
    for (const Case& c : cases) EXPECT_EQ(WindowsKeyCode(c.qtKey, c.keypad), c.code) << c.qtKey;
}

TEST(WindowsInput, MouseButtonsAndShiftStates) {
    EXPECT_EQ(WindowsMouseButton(Qt::LeftButton), 1);
    EXPECT_EQ(WindowsMouseButton(Qt::RightButton), 2);
    EXPECT_EQ(WindowsMouseButton(Qt::MiddleButton), 4);
    // Buttons other than left, right and middle give 0.
    EXPECT_EQ(WindowsMouseButton(Qt::BackButton), 0);
    EXPECT_EQ(WindowsShiftState(Qt::NoModifier), 0);
    // Shift 1 plus Alt 4 gives 5.
    EXPECT_EQ(WindowsShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    // Only Control counts here (2); the keypad and Meta modifiers add nothing to the sum.
    EXPECT_EQ(WindowsShiftState(Qt::ControlModifier | Qt::KeypadModifier | Qt::MetaModifier), 2);
}

}  // namespace
}  // namespace input
