#pragma once
// What a battle frame reads from the parts beside the renderer: the battle (stage, mission step,
// wave, word counters, the word that hit a tank and the laser's wave files), the local player's money and
// build options, the in-game input (selection, building placement, drag box, chat line) and the two laser
// sounds. Each interface answers "nothing" by default, so a frame draws with whatever parts are in place; a
// part plugs in by pointing its FrameLinks entry at its own implementation (non-owning).
#include <cstdint>
#include <string>

#include "game/world/maths/vector3.h"

namespace shell {

class BattleFrameSource {
public:
    virtual ~BattleFrameSource() = default;
    // The stage: 0 to 2.
    virtual int GameLevel() const { return 0; }
    virtual int MissionStep() const { return 0; }
    virtual int LastWave() const { return 0; }
    virtual long WordsAnswered() const { return 0; }
    virtual long WordCount() const { return 0; }
    // Set when a typed word matched a tank; the word laser clears it when the shot is over.
    virtual bool WordHitFlag() const { return false; }
    // Entity slot of the tank the typed word hit.
    virtual int WordHitTarget() const { return 0; }
    // The creation serial of that tank: the shot hits the slot only while it holds that tank.
    virtual uint32_t WordHitSerial() const { return 0; }
    virtual void ClearWordHit() {}
    // The wave files of the word laser's shot and of the blast that ends it.
    virtual std::string ShotWavPath() const { return {}; }
    virtual std::string BlastWavPath() const { return {}; }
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
    virtual long Money() const { return 0; }
    virtual int OptionCount() const { return 0; }
    // The option shown on the first build button.
    virtual int FirstShownOption() const { return 1; }
    virtual BuildOptionView Option(int /*k*/) const { return {}; }
    // A ready queue entry makes its option available (until the options are recomputed).
    virtual void SetOptionAvailable(int /*k*/) {}
    virtual int QueueCount() const { return 0; }
    virtual BuildQueueView QueueEntry(int /*j*/) const { return {}; }
};

// The in-game input's state that the frame draws.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Selection entries 1 to SelectionCount hold entity slots.
    virtual int SelectionCount() const { return 0; }
    virtual int Selection(int /*s*/) const { return 0; }
    virtual bool PlacingBuilding() const { return false; }
    virtual int PlacingType() const { return 0; }
    virtual bool Dragging() const { return false; }
    // Screen pixels.
    virtual world::Vector3 DragStart() const { return {}; }
    virtual world::Vector3 DragEnd() const { return {}; }
    virtual bool ChatMode() const { return false; }
    virtual std::string ChatText() const { return {}; }
};

// Plays a sound table entry after giving it a file (the laser's shot and hit).
class FrameSounds {
public:
    virtual ~FrameSounds() = default;
    virtual void PlayFile(int /*soundSlot*/, const std::string& /*path*/) {}
};

namespace frame_detail {
template <typename T>
T* Nothing() {
    static T instance;
    return &instance;
}
}  // namespace frame_detail

struct FrameLinks {
    BattleFrameSource* battle = frame_detail::Nothing<BattleFrameSource>();
    LocalPlayerPanel* player = frame_detail::Nothing<LocalPlayerPanel>();
    PointerSource* pointer = frame_detail::Nothing<PointerSource>();
    FrameSounds* sounds = frame_detail::Nothing<FrameSounds>();
};

}  // namespace shell
