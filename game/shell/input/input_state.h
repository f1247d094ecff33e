#pragma once
// The battle's polled input: filled by the game window's events, read and cleared by the game
// code each turn (a handled press is consumed by setting its entry back to false).
#include <array>
#include <string>

namespace shell {

inline constexpr int kMaxKeyCode = 250;
inline constexpr int kMouseButtonCount = 5;

// A point in the chosen display mode's pixels.
struct MousePoint {
    float X = 0;
    float Y = 0;
};

struct InputState {
    // True while the key with that Windows key code is down.
    std::array<bool, kMaxKeyCode + 1> KeyStates{};
    // True while a button is down: index = button value - 1 (left 0, right 1, middle 3).
    std::array<bool, kMouseButtonCount> MouseButtons{};
    // The button states of the previous frame (kept by the in-game input).
    std::array<bool, kMouseButtonCount> PrevMouseButtons{};
    MousePoint MousePos;
    // Where the last mouse button went down.
    MousePoint DragStart;
    // The word being typed for the word battle.
    std::string TypedWord;
};

// Windows key codes the battle reads.
namespace vk {
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;  // Alt
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
}  // namespace vk

}  // namespace shell
