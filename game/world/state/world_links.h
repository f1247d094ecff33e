#pragma once
// What the entity store, the orders and the game events ask of modules that sit beside them: the
// visual effects, the players and their production, the battle counters, the per-frame behaviour,
// the shell's sound and selection, and the network relay. Each interface does nothing by default,
// so a world works on its own in tests; a module plugs in by pointing its WorldLinks entry at its
// own implementation (non-owning: the owner keeps it alive while the world uses it).
#include <string>

namespace world {

struct World;

// Explosions, particles and fire (the visual-effect lists).
class EffectsLink {
public:
    virtual ~EffectsLink() = default;
    // An explosion picture: sprite played once at (x, y).
    virtual void AddEffect1(World&, double /*x*/, double /*y*/, int /*sprite*/) {}
    virtual void AddParticle(World&, double /*x*/, double /*y*/, double /*z*/, int /*scheme*/,
                             double /*heading*/, double /*speed*/, double /*fade*/, double /*climb*/,
                             double /*fall*/) {}
    // A fire emitter.
    virtual void AddEffect4(World&, double /*x*/, double /*y*/, double /*z*/, double /*rate*/,
                            double /*fade*/) {}
};

// The players: whose machine this is, and production that follows a player's objects.
class PlayersLink {
public:
    virtual ~PlayersLink() = default;
    // The player slot of the person at this machine; 0 while there are no players.
    virtual int LocalPlayer(const World&) const { return 0; }
    // An object that builds was created or destroyed for player (side) `player`.
    virtual void OnPlayerObjectsChanged(World&, int /*player*/) {}
};

// The control panel, as production sees it.
class ControlPanelLink {
public:
    virtual ~ControlPanelLink() = default;
    // The whole panel again.
    virtual void RedrawControlPanel(World&) {}
    // The three build buttons again.
    virtual void DrawBuildButtons(World&) {}
};

// The battle director's counters.
class BattleCountersLink {
public:
    virtual ~BattleCountersLink() = default;
    // Entity `slot` was destroyed (never called for weapons).
    virtual void CountKill(World&, int /*slot*/) {}
};

// One frame of one entity's behaviour and movement.
class BehaviourLink {
public:
    virtual ~BehaviourLink() = default;
    virtual void UpdateEntity(World&, int /*slot*/) {}
};

// The shell's sound effects.
class SoundLink {
public:
    virtual ~SoundLink() = default;
    // Plays sound table entry `sound` centred at full volume.
    virtual void PlaySound(int /*sound*/) {}
};

// The player's selection of units (kept by the in-game input).
class SelectionLink {
public:
    virtual ~SelectionLink() = default;
    // Removes the first selection entry that holds `slot`, if any.
    virtual void RemoveFromSelection(int /*slot*/) {}
};

// The network client that relays game events.
class EventRelay {
public:
    virtual ~EventRelay() = default;
    virtual bool Connected() const { return false; }
    // Sends one framed message of kind `kind`; does nothing when not connected.
    virtual void SendNetMessage(int /*kind*/, const std::string& /*text*/) {}
};

namespace detail {
template <typename T>
T* DoNothing() {
    static T instance;
    return &instance;
}
}  // namespace detail

struct WorldLinks {
    EffectsLink* effects = detail::DoNothing<EffectsLink>();
    PlayersLink* players = detail::DoNothing<PlayersLink>();
    ControlPanelLink* panel = detail::DoNothing<ControlPanelLink>();
    BattleCountersLink* counters = detail::DoNothing<BattleCountersLink>();
    BehaviourLink* behaviour = detail::DoNothing<BehaviourLink>();
    SoundLink* sounds = detail::DoNothing<SoundLink>();
    SelectionLink* selection = detail::DoNothing<SelectionLink>();
    EventRelay* relay = detail::DoNothing<EventRelay>();
};

}  // namespace world
