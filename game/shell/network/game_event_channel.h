#pragma once
// What the game-event code needs of the network client: whether a connection stands, a way to
// send one game-event body (message 1009), and the events the relay server has sent back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// A received game event: the type from the body's first four characters, and the ten values
// as the text of the four characters each that follow (Params[1] to Params[10]; Params[0] is
// not used). A body shorter than 44 characters gives short or empty values at its end. None
// when the type or a value holds anything but decimal digits (a blank, a sign, a point, an
// exponent, any other byte), which our own client never writes: such an event is dropped whole.
struct NetGameEvent {
    int16_t EventType = 0;
    std::array<std::string, 11> Params{};
};
std::optional<NetGameEvent> ParseGameEventBody(std::string_view body);

class GameEventChannel {
public:
    virtual ~GameEventChannel() = default;
    virtual bool Connected() const = 0;
    // Sends the body (the type and ten values, four characters each) as message 1009; does
    // nothing when not connected.
    virtual void SendGameEventBody(std::string body) = 0;
};

// Runs a game event received from the relay server. False when a value lies outside what the
// event's type takes: the event is dropped whole and nothing runs.
class GameEventRunner {
public:
    virtual ~GameEventRunner() = default;
    virtual bool ExecuteGameEvent(const NetGameEvent& event) = 0;
};

}  // namespace net
