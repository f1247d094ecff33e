#pragma once
// What the world asks of the modules beside it and of the rest of the program: the shell's
// graphics and sound tables, its message box, scroll limits, sound and selection, the entity store,
// the visual effects, the players and their production, the battle counters, the per-frame
// behaviour, the network relay and the random generator. Each is a small pure interface with a
// Null class beside it whose members do nothing; the world holds one non-owning pointer to each
// (WorldServices), which starts out at the shared Null object (the random generator at none: the
// world then draws from a sequence of its own), so a freshly built world works on its own in tests. An owner
// plugs its implementation in by pointing the entry at it, and keeps it alive as long as the world uses it.
#include <optional>
#include <string>
#include <string_view>

#include "game/world/state/object_tables.h"
#include "platform/basic/shared_null.h"
#include "platform/basic/vb.h"

namespace world {

struct World;
struct MapSizeRecord;

// Look-ups by name in the shell's sprite, picture and sound tables.
class AssetLookup {
public:
    virtual ~AssetLookup() = default;
    // The first sprite of that name; kNoSprite (-999) when there is none.
    virtual int FindSprite(std::string_view name) const = 0;
    // The first picture of that name; kNoPicture (-1) when there is none.
    virtual int FindPicture(std::string_view name) const = 0;
    // The sound table entry of that name; nothing when there is none.
    virtual std::optional<int> FindSoundByName(std::string_view name) const = 0;
    // The number of frames in frame group `group` (from 1) of a sprite; 0 for a sprite or group
    // that does not exist.
    virtual int SpriteFrameCount(int sprite, int group) const = 0;
    // Frame `frame` (from 1) of a frame group: its picture's size and how many ticks it is shown;
    // all 0 for a sprite, group, frame or picture that does not exist.
    struct FrameInfo {
        int Width = 0;
        int Height = 0;
        int Duration = 0;
    };
    virtual FrameInfo SpriteFrame(int sprite, int group, int frame) const = 0;
    // True when the frame group starts again from its first frame after its last.
    virtual bool SpriteGroupRepeats(int sprite, int group) const = 0;
};

// Finds nothing: no sprite, picture or sound, no frames.
class NullAssetLookup : public AssetLookup {
public:
    int FindSprite(std::string_view) const override { return kNoSprite; }
    int FindPicture(std::string_view) const override { return kNoPicture; }
    std::optional<int> FindSoundByName(std::string_view) const override { return std::nullopt; }
    int SpriteFrameCount(int, int) const override { return 0; }
    FrameInfo SpriteFrame(int, int, int) const override { return {}; }
    bool SpriteGroupRepeats(int, int) const override { return false; }
};

// Shows a message to the player (a message box in the shell).
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// Shows nothing.
class NullMessageSink : public MessageSink {
public:
    void ShowMessage(const std::string&) override {}
};

// What the map code needs of the entity store.
class EntityLink {
public:
    virtual ~EntityLink() = default;
    // Makes an object of definition `def` for `side` on tile (tileX, tileY) at height z; returns its
    // slot, or 0 when the place is refused.
    virtual int CreateEntity(int def, int side, int tileX, int tileY, float z, int dir, int dir2) = 0;
    // True when some live entity's destination is the tile (tileX, tileY).
    virtual bool IsLiveEntityDestination(int tileX, int tileY) const = 0;
    // The map's tiles have just been built: objects made while there was no map yet, which could
    // not look for a place on it, find their places now.
    virtual void OnMapBuilt() = 0;
};

// Refuses every place; no entity is headed anywhere.
class NullEntityLink : public EntityLink {
public:
    int CreateEntity(int, int, int, int, float, int, int) override { return 0; }
    bool IsLiveEntityDestination(int, int) const override { return false; }
    void OnMapBuilt() override {}
};

// The shell's view: told whenever the map size is set, to recompute how far the view may scroll.
class ViewLink {
public:
    virtual ~ViewLink() = default;
    virtual void SetScrollLimits(const MapSizeRecord& mapSize) = 0;
};

class NullViewLink : public ViewLink {
public:
    void SetScrollLimits(const MapSizeRecord&) override {}
};

// Explosions, particles and fire (the visual-effect lists).
class EffectsLink {
public:
    virtual ~EffectsLink() = default;
    // An explosion picture: sprite played once at (x, y).
    virtual void AddEffect1(World&, double x, double y, int sprite) = 0;
    virtual void AddParticle(World&, double x, double y, double z, int scheme, double heading, double speed,
                             double fade, double climb, double fall) = 0;
    // A fire emitter.
    virtual void AddEffect4(World&, double x, double y, double z, double rate, double fade) = 0;
};

// Shows no effect.
class NullEffectsLink : public EffectsLink {
public:
    void AddEffect1(World&, double, double, int) override {}
    void AddParticle(World&, double, double, double, int, double, double, double, double, double) override {}
    void AddEffect4(World&, double, double, double, double, double) override {}
};

// The players: whose machine this is, and production that follows a player's objects.
class PlayersLink {
public:
    virtual ~PlayersLink() = default;
    // The player slot of the person at this machine; 0 while there are no players.
    virtual int LocalPlayer(const World&) const = 0;
    // An object that builds was created or destroyed for player (side) `player`.
    virtual void OnPlayerObjectsChanged(World&, int player) = 0;
};

// No player at this machine; production follows nothing.
class NullPlayersLink : public PlayersLink {
public:
    int LocalPlayer(const World&) const override { return 0; }
    void OnPlayerObjectsChanged(World&, int) override {}
};

// The control panel, as production sees it.
class ControlPanelLink {
public:
    virtual ~ControlPanelLink() = default;
    // The whole panel again.
    virtual void RedrawControlPanel(World&) = 0;
    // The three build buttons again.
    virtual void DrawBuildButtons(World&) = 0;
};

class NullControlPanelLink : public ControlPanelLink {
public:
    void RedrawControlPanel(World&) override {}
    void DrawBuildButtons(World&) override {}
};

// The battle director's counters.
class BattleCountersLink {
public:
    virtual ~BattleCountersLink() = default;
    // Entity `slot` was destroyed (never called for weapons).
    virtual void CountKill(World&, int slot) = 0;
};

class NullBattleCountersLink : public BattleCountersLink {
public:
    void CountKill(World&, int) override {}
};

// One frame of one entity's behaviour and movement.
class BehaviourLink {
public:
    virtual ~BehaviourLink() = default;
    virtual void UpdateEntity(World&, int slot) = 0;
};

// Entities stand still.
class NullBehaviourLink : public BehaviourLink {
public:
    void UpdateEntity(World&, int) override {}
};

// The shell's sound effects.
class SoundLink {
public:
    virtual ~SoundLink() = default;
    // Plays sound table entry `sound` centred at full volume.
    virtual void PlaySound(int sound) = 0;
};

class NullSoundLink : public SoundLink {
public:
    void PlaySound(int) override {}
};

// The player's selection of units (kept by the in-game input).
class SelectionLink {
public:
    virtual ~SelectionLink() = default;
    // Removes the first selection entry that holds `slot`, if any.
    virtual void RemoveFromSelection(int slot) = 0;
};

class NullSelectionLink : public SelectionLink {
public:
    void RemoveFromSelection(int) override {}
};

// The network client that relays game events.
class EventRelay {
public:
    virtual ~EventRelay() = default;
    virtual bool Connected() const = 0;
    // Sends one framed message of kind `kind`; does nothing when not connected.
    virtual void SendNetMessage(int kind, const std::string& text) = 0;
};

// Never connected; sends nothing.
class NullEventRelay : public EventRelay {
public:
    bool Connected() const override { return false; }
    void SendNetMessage(int, const std::string&) override {}
};

// Non-owning; the owner of each implementation keeps it alive as long as the world uses it.
struct WorldServices {
    const AssetLookup* assets = basic::SharedNull<NullAssetLookup>();
    MessageSink* messages = basic::SharedNull<NullMessageSink>();
    EntityLink* entities = basic::SharedNull<NullEntityLink>();
    ViewLink* view = basic::SharedNull<NullViewLink>();
    EffectsLink* effects = basic::SharedNull<NullEffectsLink>();
    PlayersLink* players = basic::SharedNull<NullPlayersLink>();
    ControlPanelLink* panel = basic::SharedNull<NullControlPanelLink>();
    BattleCountersLink* counters = basic::SharedNull<NullBattleCountersLink>();
    BehaviourLink* behaviour = basic::SharedNull<NullBehaviourLink>();
    SoundLink* sounds = basic::SharedNull<NullSoundLink>();
    SelectionLink* selection = basic::SharedNull<NullSelectionLink>();
    EventRelay* relay = basic::SharedNull<NullEventRelay>();
    // Every random draw of the world; the world's own sequence while none is handed in.
    vb::Random* random = nullptr;
};

}  // namespace world
