#pragma once
// Joins the network client to the battle world: game events the world raises travel to the relay
// server while connected, and the events the server relays run in the world; chat typed in the
// game goes to the server.
#include <string>
#include <string_view>

#include "game/shell/ingame/ingame_links.h"
#include "game/shell/network/net_client.h"
#include "game/world/events/game_event.h"
#include "game/world/state/world.h"

namespace shell {

class NetworkWorldLinks : public world::EventRelay, public net::GameEventRunner, public ChatSender {
public:
    NetworkWorldLinks(net::NetClient& client, world::World& w) : client_(client), world_(w) {}

    bool Connected() const override { return client_.Connected(); }
    void SendNetMessage(int kind, const std::string& text) override { client_.SendNetMessage(kind, text); }

    bool ExecuteGameEvent(const net::NetGameEvent& event) override {
        world::GameEvent e;
        e.EventType = event.EventType;
        for (size_t i = 0; i < e.Params.size() && i < event.Params.size(); ++i) e.Params[i] = event.Params[i];
        return world::ExecuteReceivedGameEvent(world_, e);
    }

    void SendChatMessage(std::string_view text) override { client_.SendChatMessage(text); }

private:
    net::NetClient& client_;
    world::World& world_;
};

}  // namespace shell
