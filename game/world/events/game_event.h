#pragma once
// Game events: the world changes that must happen alike on every machine of a network game. An
// event raised while not connected runs at once; while connected it is only sent to the relay
// server, and runs when the server's copy comes back (through the network client, which parses
// the message body and calls ExecuteGameEvent).
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/world/state/world.h"

namespace world {

enum GameEventType : int {
    kEventCreateEntity = 1,   // definition, side, tile x, tile y, z, dir, dir2
    kEventFireWeapon = 2,     // slot, aim tile x, y, z, target
    kEventDestroyEntity = 3,  // slot
    kEventOrderAtPoint = 4,   // slot, map pixel x, y, order mode
    kEventDeploy = 5,         // slot
    kEventSetState = 6,       // slot, y, z, dir, current speed, state, flag to set, health
};

// The message kind that carries a game event.
inline constexpr int kGameEventMessage = 1009;
inline constexpr int kGameEventValues = 10;
inline constexpr int kGameEventBodyLength = 4 * (kGameEventValues + 1);

struct GameEvent {
    int EventType = 0;
    std::array<std::string, kGameEventValues + 1> Params;  // 1 to 10 used; each read with Val
};

// One value handed to DoGameEvent: a number, kept as its text.
class EventValue {
public:
    EventValue(int value);
    EventValue(float value);
    EventValue(double value);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Packs type and up to ten values (values not given read as 0) and sends the event.
void DoGameEvent(World& w, int type, std::initializer_list<EventValue> values = {});

// Connected: sends the event's message body to the relay server and does not run it here.
// Otherwise: runs it at once.
void SendGameEvent(World& w, GameEvent& event);

// Runs an event by its type. An event whose entity slot lies outside the table, or a state event
// whose flag is not 0 to 9, is ignored, as is an unknown type.
void ExecuteGameEvent(World& w, const GameEvent& event);

// Runs an event that came from the network, when every value is decimal digits only (or empty:
// past a short body's end, read as 0) and every value its type reads lies within what that type
// takes (slots of the entity table, tiles and pixels of the map, directions 0 to 360, known
// states, flags 0 to 9). False, with nothing run, when one is not, or for an unknown type.
bool ExecuteReceivedGameEvent(World& w, const GameEvent& event);

// The 44-character message body: the type and the ten values, four digits each with leading zeros
// (a fraction rounded to a whole number). A value that is missing or not a number is written
// "0000", and one outside 0..9999 is brought to the nearer end, so every field keeps its place.
std::string BuildEventBody(const GameEvent& event);
// Reads a body back: characters 1-4 the type, 4k+1 to 4k+4 value k (empty past a short body's end).
GameEvent ParseEventBody(std::string_view body);

}  // namespace world
