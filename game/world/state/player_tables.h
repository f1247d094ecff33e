#pragma once
// The battle's players: ten slots, each with money, a nickname, the object types it may build now,
// its build queue, the builder of each behaviour class and the pay rate per class. A player is
// known by its slot number, which is also the Side of the entities it owns.
#include <array>
#include <cstdint>
#include <string>

namespace world {

inline constexpr int kPlayerSlots = 10;       // slots 1 to 10; slot 0 means none
inline constexpr int kMaxBuildOptions = 100;  // options 1 to 100
inline constexpr int kMaxBuildOrders = 100;   // orders 1 to 100
inline constexpr int kBehaviourClasses = 8;   // behaviour classes 1 to 8

// One object type the player may build.
struct BuildOption {
    bool InUse = false;
    bool Available = false;  // no order of the same behaviour class is in the queue
    int ObjectType = 0;      // object-definition number
};

// One order of the build queue.
struct BuildQueueEntry {
    bool InUse = false;
    bool Ready = false;  // a finished building waits to be placed
    int Cost = 0;        // the type's COST when ordered
    int Progress = 0;    // money paid in so far
    int ObjectType = 0;
    bool Queued = false;  // the entry is a live order
};

struct PlayerRecord {
    bool Active = false;
    int32_t Money = 0;  // never below 0
    std::string Name;
    std::array<BuildOption, kMaxBuildOptions + 1> Options{};  // 1 to OptionCount
    int OptionCount = 0;
    std::array<BuildQueueEntry, kMaxBuildOrders + 1> Queue{};  // 1 to QueueCount
    int QueueCount = 0;
    std::array<int, kBehaviourClasses + 1> ClassBuilders{};  // entity slot per class, 0 none
    std::array<int, kBehaviourClasses + 1> ClassRates{};     // money paid per turn per class
    int TechLevel = 0;
    int Side = 0;              // faction, matched against the SIDE of object types
    int FirstShownOption = 0;  // option on the first of the panel's build buttons
};

struct PlayersTable {
    std::array<PlayerRecord, kPlayerSlots + 1> PlayerSlots{};
    int PlayerCount = 0;  // slots handed out since the last clearing
    int LocalPlayer = 0;  // the slot of the person at this machine
};

}  // namespace world
