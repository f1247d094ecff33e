#pragma once
// The computer players: each sends the idle tanks of its player's side against the enemy.
#include <array>

namespace world {

inline constexpr int kMaxComputerPlayers = 10;  // records 1 to 10

struct ComputerPlayer {
    bool Active = false;
    int PlayerNumber = 0;  // its player slot, also the Side of its entities
    int Option = 0;        // given at creation; not read
};

struct ComputerPlayerTable {
    std::array<ComputerPlayer, kMaxComputerPlayers + 1> Records{};  // 1 to Count, in the order added
    int Count = 0;
};

}  // namespace world
