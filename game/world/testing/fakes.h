/*
 * Declares the objects a test plugs into the world's service slots. FakeAssets holds public maps
 * that the test fills and the look-ups read. The Recording classes keep every call they receive in
 * public fields, such as messages shown, scroll limits set and panel redraw counts, for the test
 * to inspect afterwards. None of them checks its input.
 */
#pragma once
// Test stand-ins for what the shell gives the world: name look-ups, the message box, the view's
// scroll limits and the control panel.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/world/state/map_tables.h"
#include "game/world/state/services.h"

namespace world::testing {

class FakeAssets : public AssetLookup {
public:
    // std::less<> lets string_view names find entries without first building a std::string.
    std::map<std::string, int, std::less<>> sprites;
    std::map<std::string, int, std::less<>> pictures;
    std::map<std::string, int, std::less<>> sounds;
    std::map<std::pair<int, int>, int> frameCounts;         // (sprite, group) -> frames
    std::map<std::tuple<int, int, int>, FrameInfo> frames;  // (sprite, group, frame) -> picture, duration
    // A pair being present is the whole answer of SpriteGroupRepeats; any pair not listed does not
    // repeat.
    std::set<std::pair<int, int>> repeatingGroups;          // (sprite, group)
    // Grows with every FindSprite call and is never trimmed here, so the owner has to clear it
    // between runs.
    mutable std::vector<std::string> spriteQueries;

    int FindSprite(std::string_view name) const override;
    int FindPicture(std::string_view name) const override;
    std::optional<int> FindSoundByName(std::string_view name) const override;
    int SpriteFrameCount(int sprite, int group) const override;
    FrameInfo SpriteFrame(int sprite, int group, int frame) const override;
    bool SpriteGroupRepeats(int sprite, int group) const override;
};

class RecordingMessages : public MessageSink {
public:
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

class RecordingView : public ViewLink {
public:
    // Every call appends, so setting the same size twice leaves two equal entries.
    std::vector<MapSizeRecord> limits;
    void SetScrollLimits(const MapSizeRecord& size) override { limits.push_back(size); }
};

class RecordingPanel : public ControlPanelLink {
public:
    // Plain call counters; the World passed in is ignored.
    int redraws = 0;
    int buttonDraws = 0;
    void RedrawControlPanel(World&) override { ++redraws; }
    void DrawBuildButtons(World&) override { ++buttonDraws; }
};

}  // namespace world::testing
