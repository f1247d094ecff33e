#pragma once
// Stand-ins for what the in-game input asks of the parts beside it: the players' production behind
// the build panel and the network client's chat. Each records what it is asked.
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/ingame/ingame_links.h"

namespace shell_test {

// A player with options 1..optionCount of object types 100 + option, and a queue the test sets.
class FakePlayers : public shell::BuildPanelPlayers {
public:
    int optionCount = 0;
    int firstShown = 1;
    std::vector<QueueEntryInfo> queue;  // entries 1..size
    bool refuseAdd = false;
    std::vector<int> added, cancelled;
    struct Placed {
        int x, y, player, type;
    };
    std::vector<Placed> placed;

    int OptionCount(int) const override { return optionCount; }
    int FirstShownOption(int) const override { return firstShown; }
    int OptionObjectType(int, int option) const override { return 100 + option; }
    int QueueCount(int) const override { return static_cast<int>(queue.size()); }
    QueueEntryInfo QueueEntry(int, int index) const override { return queue[static_cast<size_t>(index - 1)]; }
    int AddToBuildQueue(int, int option) override {
        added.push_back(option);
        return refuseAdd ? 0 : static_cast<int>(queue.size()) + 1;
    }
    void CancelQueuedBuild(int, int option) override { cancelled.push_back(option); }
    int PlaceQueuedBuilding(int x, int y, int player, int type) override {
        placed.push_back({x, y, player, type});
        return 1;
    }
};

class RecordingChat : public shell::ChatSender {
public:
    std::vector<std::string> sent;
    void SendChatMessage(std::string_view text) override { sent.emplace_back(text); }
};

}  // namespace shell_test
