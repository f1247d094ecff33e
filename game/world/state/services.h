#pragma once
// What the world asks of the rest of the program: the shell's graphics and sound tables, its
// message box and scroll limits, and the entity store. Each is a small interface; the world holds
// non-owning pointers to them (WorldServices), which start out as do-nothing stand-ins so that a
// freshly built world works on its own in tests.
#include <optional>
#include <string>
#include <string_view>

namespace vb {
class Random;
}

namespace world {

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
    virtual FrameInfo SpriteFrame(int /*sprite*/, int /*group*/, int /*frame*/) const { return {}; }
    // True when the frame group starts again from its first frame after its last.
    virtual bool SpriteGroupRepeats(int /*sprite*/, int /*group*/) const { return false; }
};

// Shows a message to the player (a message box in the shell).
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const std::string& text) = 0;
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

// The shell's view: told whenever the map size is set, to recompute how far the view may scroll.
class ViewLink {
public:
    virtual ~ViewLink() = default;
    virtual void SetScrollLimits(const MapSizeRecord& mapSize) = 0;
};

// Stand-ins that find nothing, show nothing, create nothing.
class NullAssets final : public AssetLookup {
public:
    int FindSprite(std::string_view) const override;
    int FindPicture(std::string_view) const override;
    std::optional<int> FindSoundByName(std::string_view) const override { return std::nullopt; }
    int SpriteFrameCount(int, int) const override { return 0; }
};

class NullMessages final : public MessageSink {
public:
    void ShowMessage(const std::string&) override {}
};

class NullEntities final : public EntityLink {
public:
    int CreateEntity(int, int, int, int, float, int, int) override { return 0; }
    bool IsLiveEntityDestination(int, int) const override { return false; }
    void OnMapBuilt() override {}
};

class NullView final : public ViewLink {
public:
    void SetScrollLimits(const MapSizeRecord&) override {}
};

// Non-owning; the owner of each implementation keeps it alive as long as the world uses it.
struct WorldServices {
    WorldServices();

    const AssetLookup* assets;
    MessageSink* messages;
    EntityLink* entities;
    ViewLink* view;
    vb::Random* random;  // every random draw of the world; the process-wide generator by default
};

}  // namespace world
