#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/shell/launch/battle_handover.h"

namespace launch {

// The display mode the trainer chose for the battle.
struct DisplayMode {
    int16_t ScreenWidth = 800;
    int16_t ScreenHeight = 600;
    int16_t HalfScreenWidth = 400;
    int16_t HalfScreenHeight = 300;
    int16_t WidthDiv8 = 100;
    int16_t HeightDiv12 = 50;
    int ColorDepth = 16;
};

DisplayMode& CurrentDisplayMode();

// Stores the mode for the battle's display set-up; switches nothing and cannot fail.
void SetDisplayResolution(int width, int height, int colorDepth);

// The program folder with a trailing "/", set by StartGameProgram; empty before it runs.
std::string& AppPath();

// The folder StartGameProgram makes AppPath: the program folder, trimmed, with a trailing "/".
std::string BattleFolder();

// The battle program registers itself here; until then StartGameProgram only sets AppPath and
// returns false so the caller can end the application cleanly.
using BattleProgram = std::function<void(shell::BattleHandover)>;
void RegisterBattleProgram(BattleProgram program);

// Sets AppPath and runs the battle program with the trainer's hand-over; the battle ends the
// process. Returns false only when no battle program is registered.
bool StartGameProgram(shell::BattleHandover handover);

}  // namespace launch
