#pragma once
// Stand-ins for what a battle frame reads from the parts beside the renderer: the battle, the
// local player, the in-game input's pointer and the laser's sounds. Each answers what the test
// sets and records what it is asked.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/render/frame_links.h"

namespace shell_test {

// The battle at a given stage, with the word hit and the laser's wave files the test sets.
class FakeBattleFrame : public shell::NullBattleFrameSource {
public:
    explicit FakeBattleFrame(int level = 0) : level(level) {}
    int level;
    bool flag = false;
    int target = 0;
    uint32_t serial = 0;
    std::string shotWav, blastWav;
    int GameLevel() const override { return level; }
    bool WordHitFlag() const override { return flag; }
    int WordHitTarget() const override { return target; }
    uint32_t WordHitSerial() const override { return serial; }
    void ClearWordHit() override { flag = false; }
    std::string ShotWavPath() const override { return shotWav; }
    std::string BlastWavPath() const override { return blastWav; }
};

// A player with money, three build options and two queue entries the test may change.
class FakePlayer : public shell::NullLocalPlayerPanel {
public:
    std::vector<shell::BuildOptionView> options{{}, {true, true, 1}, {true, false, 2}, {false, false, 1}};
    std::vector<shell::BuildQueueView> queue{{}, {true, 2}, {false, 1}};
    int optionCount = 3;
    std::vector<int> madeAvailable;
    long Money() const override { return 42; }
    int OptionCount() const override { return optionCount; }
    shell::BuildOptionView Option(int k) const override { return options[static_cast<size_t>(k)]; }
    void SetOptionAvailable(int k) override { madeAvailable.push_back(k); }
    int QueueCount() const override { return static_cast<int>(queue.size()) - 1; }
    shell::BuildQueueView QueueEntry(int j) const override { return queue[static_cast<size_t>(j)]; }
};

// A selection, building placement and drag the test sets.
class FakePointer : public shell::NullPointerSource {
public:
    std::vector<int> selection;
    bool placing = false;
    int placingType = 0;
    bool dragging = false;
    world::Vector3 start, end;
    int SelectionCount() const override { return static_cast<int>(selection.size()); }
    int Selection(int s) const override { return selection[static_cast<size_t>(s - 1)]; }
    bool PlacingBuilding() const override { return placing; }
    int PlacingType() const override { return placingType; }
    bool Dragging() const override { return dragging; }
    world::Vector3 DragStart() const override { return start; }
    world::Vector3 DragEnd() const override { return end; }
};

class RecordingFrameSounds : public shell::FrameSounds {
public:
    std::vector<std::pair<int, std::string>> played;
    void PlayFile(int slot, const std::string& path) override { played.emplace_back(slot, path); }
};

}  // namespace shell_test
