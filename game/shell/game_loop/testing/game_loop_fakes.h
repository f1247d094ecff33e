#pragma once
// Stand-ins for what the game loop asks of the parts around it, for the tests of the loop and of
// the parts that drive it: each records what it is asked.
#include <string>
#include <vector>

#include "game/shell/game_loop/game_links.h"
#include "game/shell/game_loop/scrolling.h"
#include "platform/surface/surface.h"

namespace shell_test {

// Logs the terrain calls: "redraw", "scroll <direction> <step>".
class RecordingTerrain : public shell::TerrainView {
public:
    void RedrawTerrainView() override { calls.push_back("redraw"); }
    void ScrollTerrainView(int d, int step) override {
        calls.push_back("scroll " + std::to_string(d) + " " + std::to_string(step));
    }
    std::vector<std::string> calls;
};

// Counts the terrain layer's calls and paints the layer on a redraw.
class CountingTerrain : public shell::TerrainLayer {
public:
    explicit CountingTerrain(surface::Surface& layer) : layer_(layer) {}
    void RedrawTerrainView() override {
        ++redraws;
        layer_.Fill(0x0F0F);
    }
    void ScrollTerrainView(int, int) override { ++scrolls; }
    void AnimateWaterTiles() override { ++animations; }
    int redraws = 0, scrolls = 0, animations = 0;

private:
    surface::Surface& layer_;
};

// Counts the frame's calls; given a log, also writes each call to it, in order with whatever else
// writes there.
class RecordingRenderer : public shell::FrameRenderer {
public:
    RecordingRenderer() = default;
    explicit RecordingRenderer(std::vector<std::string>& log) : log_(&log) {}
    void RenderFrame() override {
        ++frames;
        Log("RenderFrame");
    }
    void RedrawControlPanel() override {
        ++panels;
        Log("RedrawControlPanel");
    }
    void DrawBuildButtons() override {
        ++buttonDraws;
        Log("DrawBuildButtons");
    }
    void RedrawTerrainView() override {
        ++terrains;
        Log("RedrawTerrainView");
    }
    void ScrollTerrainView(int d, int) override {
        ++scrolls;
        Log("Scroll " + std::to_string(d));
    }
    int frames = 0, panels = 0, buttonDraws = 0, terrains = 0, scrolls = 0;

private:
    void Log(const std::string& call) {
        if (log_)
            log_->push_back(call);
    }
    std::vector<std::string>* log_ = nullptr;
};

// Logs the world's calls with the sound switch as it stood.
class RecordingBattle : public shell::BattleWorld {
public:
    explicit RecordingBattle(const bool& soundOn) : soundOn_(soundOn) {}
    void ClearEntities() override { log.push_back("ClearEntities"); }
    void ClearPlayers() override { log.push_back("ClearPlayers"); }
    int AddPlayer(int side, int money, int tech) override {
        log.push_back("AddPlayer " + std::to_string(side) + " " + std::to_string(money) + " " +
                      std::to_string(tech));
        return ++players_;
    }
    void SetPlayerSide(int p, int side) override {
        log.push_back("Side " + std::to_string(p) + " " + std::to_string(side));
    }
    void SetLocalPlayer(int) override {}
    void AddComputerPlayer(int option, int p) override {
        log.push_back("Computer " + std::to_string(option) + " " + std::to_string(p));
    }
    void StartBattle(double, double, double) override {
        log.push_back(std::string("StartBattle sound ") + (soundOn_ ? "on" : "off"));
    }
    void ResetBattleCounters() override { log.push_back("ResetBattleCounters"); }
    void UpdateProduction() override { log.push_back("UpdateProduction"); }
    void RunComputerPlayers() override { log.push_back("RunComputerPlayers"); }
    void RunAutoEngage() override { log.push_back("RunAutoEngage"); }
    void UpdateVisualEffects() override { log.push_back("UpdateVisualEffects"); }
    void DirectBattle() override { log.push_back("DirectBattle"); }
    void CheckBattleEnd() override { log.push_back("CheckBattleEnd"); }
    void UpdateEntities() override { log.push_back("UpdateEntities"); }
    std::vector<std::string> log;

private:
    const bool& soundOn_;
    int players_ = 0;
};

// A network client that is connected as long as the test says, counting its polls.
class FakeNetwork : public shell::NetworkLink {
public:
    bool Connected() const override { return connected; }
    void ProcessNetEvents() override { ++polls; }
    void Disconnect() override { ++disconnects; }
    bool connected = true;
    int polls = 0, disconnects = 0;
};

}  // namespace shell_test
