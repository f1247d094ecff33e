#pragma once
// A runner of the game events that reach the network client: records each, can refuse events of
// one type, and can act while it runs one.
#include <functional>
#include <vector>

#include "game/shell/network/game_event_channel.h"

namespace net_test {

class RecordingRunner : public net::GameEventRunner {
public:
    bool ExecuteGameEvent(const net::NetGameEvent& e) override {
        events.push_back(e);
        if (during)
            during(e);
        return e.EventType != refusedType;
    }
    int refusedType = -1;  // the runner finds a value of this type out of range
    std::vector<net::NetGameEvent> events;
    std::function<void(const net::NetGameEvent&)> during;
};

}  // namespace net_test
