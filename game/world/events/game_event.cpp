/*
 * Builds, sends, parses and runs game events. A raiser calls DoGameEvent with numbers, which
 * EventValue keeps as text; SendGameEvent then either hands the 44-character body from
 * BuildEventBody to the relay or runs the event at once through ExecuteGameEvent. A body from the
 * network is split by ParseEventBody into four-character texts, and ExecuteReceivedGameEvent
 * checks each text against its type's ranges before passing it on. ExecuteGameEvent reads every
 * text with vb::Val and hands the numbers to the entity functions for the type.
 */
#include "game/world/events/game_event.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "game/world/entities/entity_actions.h"
#include "game/world/entities/entity_orders.h"
#include "game/world/entities/entity_store.h"
#include "game/world/state/map_tables.h"
#include "game/world/state/object_tables.h"
#include "game/world/state/player_tables.h"
#include "platform/basic/vb.h"

namespace world {

namespace {

template <typename T>
std::string NumberText(T value) {
    // Whole finite values below 1e15 are written through long long so they come out as plain
    // digits: to_chars alone picks the shorter form, e.g. 1e+06 for 1000000.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // 64 characters hold any shortest float or double form, so to_chars cannot run out of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The text as a number, when the whole of it (less surrounding blanks) is one.
std::optional<double> AsNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // One leading plus is dropped because from_chars does not accept it.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use the whole text and be finite; an empty text, trailing junk, inf or nan
    // gives no number.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string Field(std::string_view text) {
    const double value = AsNumber(text).value_or(0);
    // Clamping to -1..10000 first keeps the rounding in range for any double; the second clamp
    // maps -1 to 0 and 10000 to 9999. Rounding takes halves to even: 2.5 gives 2, 3.5 gives 4.
    const long long whole = std::clamp<long long>(vb::Round(std::clamp(value, -1.0, 10000.0)), 0, 9999);
    char buffer[8];
    // Always four digits: 7 becomes 0007, so every field keeps its place in the body.
    std::snprintf(buffer, sizeof buffer, "%04lld", whole);
    return buffer;
}

void SetEntityState(World& w, int slot, const std::array<double, kGameEventValues + 1>& v) {
    // The flag index chosen by value 7 must be 0 to 9, or the whole event does nothing.
    const int flagIndex = vb::RoundInt(v[7]);
    if (slot < 1 || flagIndex < 0 || flagIndex > 9)
        return;
    Entity& e = EntityAt(w, slot);
    // The slot number in value 1 is not a position: X stays where it is.
    e.Y = static_cast<float>(v[2]);
    e.Z = static_cast<float>(v[3]);
    // Dir, speed, state and health are rounded to whole numbers; Y and Z keep the fractions as
    // floats.
    e.Dir = vb::RoundInt(v[4]);
    e.CurrentSpeed = vb::RoundInt(v[5]);
    e.State = vb::RoundInt(v[6]);
    e.Flags[flagIndex] = true;
    e.Params[param::kHealth] = vb::RoundInt(v[8]);
}

struct ValueRange {
    double lo, hi;
};

// The largest number a four-digit field can carry.
constexpr double kAnyField = 9999;
// Entity slots start at 1; a target may also be 0, for no target.
constexpr ValueRange kSlot{1, kLastEntitySlot};
constexpr ValueRange kTargetSlot{0, kLastEntitySlot};
constexpr ValueRange kAny{0, kAnyField};
constexpr ValueRange kDirection{0, 360};
constexpr ValueRange kMapTile{0, MapTileGrid::kBuiltLast};
// The last pixel of the last built tile: one tile past kBuiltLast times kTileSize, less one.
constexpr ValueRange kMapPixel{0, (MapTileGrid::kBuiltLast + 1) * kTileSize - 1};
// The fastest definition (a shell) moves 50 pixels a turn.
constexpr ValueRange kSpeed{0, 99};

// The ranges of the values each type reads, value 1 first.
std::vector<ValueRange> RangesOf(int type) {
    // The list order is value 1 first; fields past the list are not read by the type.
    switch (type) {
        case kEventCreateEntity:
            // Definition, side, tile x and y, z, direction and second direction.
            return {{0, kMaxObjectDefs}, {0, kPlayerSlots}, kMapTile, kMapTile, kAny, kDirection, kDirection};
        case kEventFireWeapon:
            // Slot, aim tile x, y and z, then a target that may be 0.
            return {kSlot, kAny, kAny, kAny, kTargetSlot};
        case kEventDestroyEntity:
        case kEventDeploy:
            return {kSlot};
        case kEventOrderAtPoint:
            return {kSlot, kAny, kAny, kAny};
        case kEventSetState:
            // The state range only bounds the value; IsKnownState is checked apart, since not
            // every number between the ends is a state.
            return {kSlot,  kMapPixel, kAny, kDirection, kSpeed, {kStateIdle, kStateFollowingPath},
                    {0, 9}, kAny};
        default:
            // An empty list marks an unknown type, which the receiver refuses.
            return {};
    }
}

// A received value is digits only, as BuildEventBody writes them; an empty one (past the end of a
// short body) reads as 0. Anything else (blanks, signs, points, exponents, prefixes, stray bytes)
// is no value of ours, even where a looser reading would find a number in it.
bool IsReceivedValueWithin(const std::string& text, ValueRange range) {
    if (text.empty())
        return range.lo <= 0 && 0 <= range.hi;
    // Accepted only when DigitsWithin gives a value for the text within lo to hi.
    return vb::DigitsWithin(text, static_cast<int64_t>(range.lo), static_cast<int64_t>(range.hi)).has_value();
}

bool IsKnownState(int state) {
    switch (state) {
        case kStateIdle:
        case kStateMoving:
        case kStateAttacking:
        case kStateEvading:
        case kStateBackingOff:
        case kStatePausing:
        case kStateFollowingPath:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The value's text, as it goes into the body or is read back with Val when run here.
EventValue::EventValue(int value) : text_(std::to_string(value)) {}
EventValue::EventValue(float value) : text_(NumberText(value)) {}
EventValue::EventValue(double value) : text_(NumberText(value)) {}

void DoGameEvent(World& w, int type, std::initializer_list<EventValue> values) {
    // Params[0] is never written: values are numbered from 1.
    GameEvent event;
    event.EventType = type;
    int k = 1;
    for (const EventValue& value : values) {
        // Values after the tenth are dropped; those not given stay empty and read as 0.
        if (k > kGameEventValues)
            break;
        event.Params[k++] = value.Text();
    }
    SendGameEvent(w, event);
}

void SendGameEvent(World& w, GameEvent& event) {
    // While connected the event is only sent, so it runs when the relay's copy comes back, on this
    // machine as on the others.
    if (w.Services.relay->Connected())
        w.Services.relay->SendNetMessage(kGameEventMessage, BuildEventBody(event));
    else
        ExecuteGameEvent(w, event);
}

void ExecuteGameEvent(World& w, const GameEvent& event) {
    std::array<double, kGameEventValues + 1> v{};
    // Every value is read with Val, so an empty or missing one reads as 0.
    for (int k = 1; k <= kGameEventValues; ++k) v[k] = vb::Val(event.Params[k]);
    const int slot = vb::RoundInt(v[1]);
    // Value 1 of a create event is a definition, not a slot, so only the other types are checked
    // for a table slot.
    if (event.EventType != kEventCreateEntity && !IsEntitySlot(slot))
        return;
    switch (event.EventType) {
        case kEventCreateEntity:
            // Value 5 (z) is the only one passed as a fraction; the rest are rounded.
            CreateEntity(w, vb::RoundInt(v[1]), vb::RoundInt(v[2]), vb::RoundInt(v[3]), vb::RoundInt(v[4]),
                         static_cast<float>(v[5]), vb::RoundInt(v[6]), vb::RoundInt(v[7]));
            break;
        case kEventFireWeapon:
            FireWeapon(w, slot, static_cast<float>(v[2]), static_cast<float>(v[3]), static_cast<float>(v[4]),
                       vb::RoundInt(v[5]));
            break;
        case kEventDestroyEntity:
            DestroyEntity(w, slot);
            break;
        case kEventOrderAtPoint:
            // The map pixel x and y go on as doubles; value 4 is the order mode.
            CommandEntityAt(w, slot, v[2], v[3], vb::RoundInt(v[4]));
            break;
        case kEventDeploy:
            DeployEntity(w, slot);
            break;
        case kEventSetState:
            SetEntityState(w, slot, v);
            break;
        default:
            break;
    }
}

bool ExecuteReceivedGameEvent(World& w, const GameEvent& event) {
    const std::vector<ValueRange> ranges = RangesOf(event.EventType);
    // An unknown type reads no values and is refused here.
    if (ranges.empty())
        return false;
    // Field k is checked against ranges[k - 1], the list being value 1 first.
    for (size_t k = 1; k <= ranges.size(); ++k) {
        if (!IsReceivedValueWithin(event.Params[k], ranges[k - 1]))
            return false;
    }
    // Fields the type does not read still had to be a body's four digits.
    for (size_t k = ranges.size() + 1; k <= kGameEventValues; ++k) {
        if (!IsReceivedValueWithin(event.Params[k], kAny))
            return false;
    }
    // A state number inside the range may still be none of the known states, and is refused.
    if (event.EventType == kEventSetState && !IsKnownState(static_cast<int>(vb::ValInt(event.Params[6]))))
        return false;
    ExecuteGameEvent(w, event);
    return true;
}

std::string BuildEventBody(const GameEvent& event) {
    // The type is written as the first four-digit field, then the ten values, 11 fields of 4
    // characters.
    std::string body = Field(std::to_string(event.EventType));
    for (int k = 1; k <= kGameEventValues; ++k) body += Field(event.Params[k]);
    return body;
}

GameEvent ParseEventBody(std::string_view body) {
    auto piece = [body](size_t start) {
        // A piece starting past the body's end is empty; the last piece of a short body may have
        // fewer than four characters.
        return start < body.size() ? std::string(body.substr(start, 4)) : std::string();
    };
    GameEvent event;
    // The type's text is read with Val and rounded; an empty body gives type 0, which no event
    // has.
    event.EventType = vb::RoundInt(vb::Val(piece(0)));
    for (int k = 1; k <= kGameEventValues; ++k) event.Params[k] = piece(static_cast<size_t>(4 * k));
    return event;
}

}  // namespace world
