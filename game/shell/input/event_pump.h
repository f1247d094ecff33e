#pragma once
// Letting the window system deliver its pending events: the busy loops of the battle (menus,
// cards, the game loop) call DoEvents once per turn. It may be called again from inside an event
// handler.
#include <functional>

namespace shell {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void DoEvents() = 0;
};

// Qt's event delivery. While RestWhile says so (the game window is minimised or hidden), each
// call also sleeps for a short while, so a loop that has nothing to show does not spin.
class QtEventPump : public EventPump {
public:
    void DoEvents() override;
    std::function<bool()> RestWhile;
    int restMilliseconds = 20;
};

// A pump that delivers nothing and runs a script instead: step(turn) is called on every turn
// (counted from 1), so tests can press keys and buttons between the turns of a loop.
class ScriptedPump : public EventPump {
public:
    void DoEvents() override {
        ++turns;
        if (step)
            step(turns);
    }
    std::function<void(int)> step;
    int turns = 0;
};

}  // namespace shell
