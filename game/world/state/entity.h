#pragma once
// The entity record and the fixed table of all entities of a battle. Slots run from 1 to 999; slot 0
// is never handed out and stands for "none" or a refused creation. A slot is in use while its
// entity is Alive; a destroyed entity keeps its fields until the slot is reused or emptied.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace world {

inline constexpr int kEntitySlots = 1000;  // slots 0 to 999
inline constexpr int kLastEntitySlot = kEntitySlots - 1;
// Slots kept free for shells and explosions: waves and production make no unit while fewer than
// this many slots are free, so a long battle on a full table can still be fought to its end.
inline constexpr int kReservedEntitySlots = 100;

// Target values that are not slots.
inline constexpr int kNoTarget = -1;
inline constexpr int kGroundTarget = -2;

// Behaviour states.
enum EntityState : int {
    kStateIdle = 1,
    kStateMoving = 2,
    kStateAttacking = 4,
    kStateEvading = 13,  // also after being pushed: heading for the goal
    kStateBackingOff = 14,
    kStatePausing = 15,
    kStateFollowingPath = 16,
};

// The questions EntityIs answers.
enum EntityKind : int {
    kIsAlive = 1,
    kIsMobile = 2,  // kind 5 asks the same
    kIsSelectable = 3,
    kIsShooter = 4,
    kIsMobileToo = 5,
    kIsPhysical = 6,
    kIsOwnSelectable = 7,  // selectable and of the local player's side
    kIsHittable = 8,
    kHasSprite = 9,
};

// What the numbered Params entries hold.
namespace param {
enum : int {
    kHealth = 3,
    kReaimCountdown = 4,
    kWeaponCharge = 7,  // -1: charged, fire requested
    kBuildFrame = 10,
    kShotLife = 11,     // frames a shot has left to fly
    kResumeState = 12,  // state to resume after evading, pausing or a path
    kBuildType = 13,
    kPauseFrames = 14,
    kResumeX = 15,
    kResumeY = 16,
    kWeaponDef = 17,
};
}  // namespace param

// What the numbered Flags entries mean.
namespace flag {
enum : int { kWantsToDrive = 2, kFiring = 3, kBuilding = 6 };
}  // namespace flag

// Requests(1): a blocked tank wants a path.
inline constexpr int kRequestPath = 1;

inline constexpr int kWaypointCount = 201;  // waypoints 0 to 200

struct Waypoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct WaypointList {
    std::array<Waypoint, kWaypointCount> Points{};
    int32_t LastWaypoint = 0;  // number of the last waypoint
};

struct Entity {
    int State = 0;
    int Target = 0;                               // slot attacked; kNoTarget or kGroundTarget
    float TargetX = 0, TargetY = 0, TargetZ = 0;  // tiles
    float DestX = 0, DestY = 0, DestZ = 0;        // tiles (z in pixels)
    float GoalX = 0, GoalY = 0, GoalZ = 0;        // tiles
    WaypointList Path;
    int WaypointIndex = 0;
    int Speed = 0;  // commanded speed, 0 = stop
    bool Alive = false;
    std::array<int, 4> Dna{};  // 1-3 used
    int Def = 0;
    int Side = 0;
    std::array<bool, 10> Flags{};
    float X = 0, Y = 0, Z = 0;              // world pixels, Z the height
    float CellX = 0, CellY = 0, CellZ = 0;  // tile of the position
    int Dir = 0;                            // body direction, 1 to 360
    int Dir2 = 0;
    int CurrentSpeed = 0;
    int DirFrame = 0;
    std::array<int, 18> Params{};  // see namespace param
    int Sprite = 0;
    int FrameGroup = 0, Frame = 0, FrameTick = 0;
    bool NoUpdate = false;  // the entity loop skips it (dying)
    int TopSprite = 0;
    int TopFrameGroup = 0, TopFrame = 0, TopFrameTick = 0;
    int TopDir = 0;
    int TopDirFrame = 0;
    int DriftDir = 0, DriftSpeed = 0;
    float VerticalSpeed = 0;
    std::string Meaning;  // Chinese meaning of the word the tank carries
    std::string Word;     // the English word the tank carries
    std::array<bool, 4> Requests{};
    // Creation serial, new for every entity made: with the slot it names one entity, not whatever
    // takes the slot after it.
    uint32_t Serial = 0;
};

// The table and its bound: every loop over entities runs 1..LastEntitySlot.
struct EntityStore {
    std::vector<Entity> EntityList = std::vector<Entity>(kEntitySlots);
    int LastEntitySlot = 0;
    uint32_t LastSerial = 0;  // the serial of the last entity made; never reset
};

inline bool IsEntitySlot(int slot) {
    return slot >= 0 && slot <= kLastEntitySlot;
}

}  // namespace world
