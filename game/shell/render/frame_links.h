#pragma once
// What a battle frame reads from the parts beside the renderer: the battle (stage, mission step,
// wave, word counters, the word that hit a tank and the laser's wave files), the local player's money and
// build options, the in-game input (selection, building placement, drag box, chat line) and the two laser
// sounds. Each interface has a Null class beside it that answers "nothing", and FrameLinks starts at their
// shared objects, so a frame draws with whatever parts are in place; a part plugs in by pointing its
// FrameLinks entry at its own implementation (non-owning).
#include <cstdint>
#include <string>

#include "game/world/maths/vector3.h"
#include "platform/basic/shared_null.h"

namespace shell {

class BattleFrameSource {
public:
    virtual ~BattleFrameSource() = default;
    // The stage: 0 to 2.
    virtual int GameLevel() const = 0;
    virtual int MissionStep() const = 0;
    virtual int LastWave() const = 0;
    virtual long WordsAnswered() const = 0;
    virtual long WordCount() const = 0;
    // Set when a typed word matched a tank; the word laser clears it when the shot is over.
    virtual bool WordHitFlag() const = 0;
    // Entity slot of the tank the typed word hit.
    virtual int WordHitTarget() const = 0;
    // The creation serial of that tank: the shot hits the slot only while it holds that tank.
    virtual uint32_t WordHitSerial() const = 0;
    virtual void ClearWordHit() = 0;
    // The wave files of the word laser's shot and of the blast that ends it.
    virtual std::string ShotWavPath() const = 0;
    virtual std::string BlastWavPath() const = 0;
};

// The first stage with nothing counted, no word hit and no laser waves.
class NullBattleFrameSource : public BattleFrameSource {
public:
    int GameLevel() const override { return 0; }
    int MissionStep() const override { return 0; }
    int LastWave() const override { return 0; }
    long WordsAnswered() const override { return 0; }
    long WordCount() const override { return 0; }
    bool WordHitFlag() const override { return false; }
    int WordHitTarget() const override { return 0; }
    uint32_t WordHitSerial() const override { return 0; }
    void ClearWordHit() override {}
    std::string ShotWavPath() const override { return {}; }
    std::string BlastWavPath() const override { return {}; }
};

struct BuildOptionView {
    bool InUse = false;
    bool Available = false;
    int ObjectType = 0;
};

struct BuildQueueView {
    bool Ready = false;
    int ObjectType = 0;
};

// The local player's record as the panel and the HUD see it.
class LocalPlayerPanel {
public:
    virtual ~LocalPlayerPanel() = default;
    virtual long Money() const = 0;
    virtual int OptionCount() const = 0;
    // The option shown on the first build button.
    virtual int FirstShownOption() const = 0;
    virtual BuildOptionView Option(int k) const = 0;
    // A ready queue entry makes its option available (until the options are recomputed).
    virtual void SetOptionAvailable(int k) = 0;
    virtual int QueueCount() const = 0;
    virtual BuildQueueView QueueEntry(int j) const = 0;
};

// A player without money, options or queue.
class NullLocalPlayerPanel : public LocalPlayerPanel {
public:
    long Money() const override { return 0; }
    int OptionCount() const override { return 0; }
    int FirstShownOption() const override { return 1; }
    BuildOptionView Option(int) const override { return {}; }
    void SetOptionAvailable(int) override {}
    int QueueCount() const override { return 0; }
    BuildQueueView QueueEntry(int) const override { return {}; }
};

// The in-game input's state that the frame draws.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Selection entries 1 to SelectionCount hold entity slots.
    virtual int SelectionCount() const = 0;
    virtual int Selection(int s) const = 0;
    virtual bool PlacingBuilding() const = 0;
    virtual int PlacingType() const = 0;
    virtual bool Dragging() const = 0;
    // Screen pixels.
    virtual world::Vector3 DragStart() const = 0;
    virtual world::Vector3 DragEnd() const = 0;
    virtual bool ChatMode() const = 0;
    virtual std::string ChatText() const = 0;
};

// Nothing selected, placed, dragged or typed.
class NullPointerSource : public PointerSource {
public:
    int SelectionCount() const override { return 0; }
    int Selection(int) const override { return 0; }
    bool PlacingBuilding() const override { return false; }
    int PlacingType() const override { return 0; }
    bool Dragging() const override { return false; }
    world::Vector3 DragStart() const override { return {}; }
    world::Vector3 DragEnd() const override { return {}; }
    bool ChatMode() const override { return false; }
    std::string ChatText() const override { return {}; }
};

// Plays a sound table entry after giving it a file (the laser's shot and hit).
class FrameSounds {
public:
    virtual ~FrameSounds() = default;
    virtual void PlayFile(int soundSlot, const std::string& path) = 0;
};

class NullFrameSounds : public FrameSounds {
public:
    void PlayFile(int, const std::string&) override {}
};

struct FrameLinks {
    BattleFrameSource* battle = basic::SharedNull<NullBattleFrameSource>();
    LocalPlayerPanel* player = basic::SharedNull<NullLocalPlayerPanel>();
    PointerSource* pointer = basic::SharedNull<NullPointerSource>();
    FrameSounds* sounds = basic::SharedNull<NullFrameSounds>();
};

}  // namespace shell
