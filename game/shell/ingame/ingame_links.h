#pragma once
// What the in-game input asks of the parts beside it: the players' production behind the build
// panel, the network client's chat, and the window and frame around a task switch. Each has a
// Null class beside it that does nothing, which the input uses when a link is missing, so it works
// on its own in tests and before those parts are in place.
#include <functional>
#include <string_view>

namespace shell {

class FrameRenderer;

// The local player's build options and queue as the three build slots see them, and the panel's
// orders: queue, cancel, place.
class BuildPanelPlayers {
public:
    struct QueueEntryInfo {
        int ObjectType = 0;
        bool Ready = false;  // built and waiting to be placed
    };
    virtual ~BuildPanelPlayers() = default;
    virtual int OptionCount(int player) const = 0;
    // The option shown on the first build slot (1 when there is none).
    virtual int FirstShownOption(int player) const = 0;
    // The object definition of option 1 to OptionCount.
    virtual int OptionObjectType(int player, int option) const = 0;
    virtual int QueueCount(int player) const = 0;
    // Queue entry 1 to QueueCount.
    virtual QueueEntryInfo QueueEntry(int player, int index) const = 0;
    // Queues the option; the new queue count, or 0 when refused (an order of its class is queued).
    virtual int AddToBuildQueue(int player, int option) = 0;
    // Removes the first live order of that option's object type.
    virtual void CancelQueuedBuild(int player, int option) = 0;
    // Puts the player's finished building on tile (tileX, tileY) and removes its order; returns
    // the queue index it took (0 with an empty queue). Placing then ends for the local player.
    // placingType is the object type the panel click picked up (the ready order's type).
    virtual int PlaceQueuedBuilding(int tileX, int tileY, int player, int placingType) = 0;
};

// A player without options or queue; every order is refused.
class NullBuildPanelPlayers : public BuildPanelPlayers {
public:
    int OptionCount(int) const override { return 0; }
    int FirstShownOption(int) const override { return 1; }
    int OptionObjectType(int, int) const override { return 0; }
    int QueueCount(int) const override { return 0; }
    QueueEntryInfo QueueEntry(int, int) const override { return {}; }
    int AddToBuildQueue(int, int) override { return 0; }
    void CancelQueuedBuild(int, int) override {}
    int PlaceQueuedBuilding(int, int, int, int) override { return 0; }
};

// The chat line of a network game.
class ChatSender {
public:
    virtual ~ChatSender() = default;
    virtual void SendChatMessage(std::string_view text) = 0;
};

// Chat goes nowhere.
class NullChatSender : public ChatSender {
public:
    void SendChatMessage(std::string_view) override {}
};

struct InGameLinks {
    BuildPanelPlayers* players = nullptr;  // a player without options when null
    ChatSender* chat = nullptr;            // chat goes nowhere when null
    // Redraws the control panel after the radar button; asked to redraw panel and terrain after
    // the display has been given back (RequestPanelRedraw). Nothing is drawn when null.
    FrameRenderer* renderer = nullptr;
    // Asks the next frame to redraw panel and terrain (after the display comes back); the
    // renderer's panel and terrain redraw at once when unset.
    std::function<void()> requestPanelRedraw;
    // True while the game window is on the screen and active (exposed and holding the keyboard):
    // the learner is at it. Without a window manager a minimised window never leaves the screen.
    // Unset, nothing is known and the window counts as back at once.
    std::function<bool()> windowShown;
};

}  // namespace shell
