// wordtank_battle [--mode WxH] [--measure SECONDS [--still]] [-game NAME]
// Starts the battle directly, as the trainer's enter button would, in the chosen display mode
// (320x200, 640x400, 640x480 or 800x600; default 800x600).
// With --measure the tool skips the cards and menu, runs an empty game for the given seconds
// (scrolling to and fro unless --still), then prints the frame times and the process's CPU share and quits.
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/shell/launch/launch.h"
#include "game/shell/program/battle_program.h"
#include "platform/files/program_folder.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Times the shell's part of each frame (panel and view composition) apart from the flip.
class TimedRenderer : public shell::FrameRenderer {
public:
    explicit TimedRenderer(shell::ShellRenderer& inner, const shell::UiContext& ui)
        : inner_(inner), ui_(ui) {}
    void RenderFrame() override {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        inner_.BlitControlPanel();
        inner_.DrawGameView();
        const auto t1 = Clock::now();
        ui_.drawing->FlipScreen();
        const auto t2 = Clock::now();
        compose += std::chrono::duration<double, std::milli>(t1 - t0).count();
        flip += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++frames;
    }
    void RedrawControlPanel() override { inner_.RedrawControlPanel(); }
    void RedrawTerrainView() override {
        const auto t0 = std::chrono::steady_clock::now();
        inner_.RedrawTerrainView();
        redraw += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++redraws;
    }
    void ScrollTerrainView(int d, int s) override {
        const auto t0 = std::chrono::steady_clock::now();
        inner_.ScrollTerrainView(d, s);
        scroll += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++scrolls;
    }
    double compose = 0, flip = 0, redraw = 0, scroll = 0;
    int frames = 0, redraws = 0, scrolls = 0;

private:
    shell::ShellRenderer& inner_;
    const shell::UiContext& ui_;
};

int Measure(shell::BattleProgram& program, double seconds, bool scroll) {
    if (!program.InitGame())
        return 1;
    TimedRenderer timed(program.renderer(), program.ui());
    program.loop().SetLinks(shell::GameLoopLinks{nullptr, &timed, nullptr, &program.ingame()});
    const auto start = std::chrono::steady_clock::now();
    double cpuStart = 0;
    program.loop().afterTurn = [&](int turn) {
        if (turn == 1) {
            cpuStart = CpuSeconds();
            timed.compose = timed.flip = timed.redraw = timed.scroll = 0;
            timed.frames = timed.redraws = timed.scrolls = 0;
        }
        // Scroll right for two seconds, then left, and so on.
        const bool right = (turn / 120) % 2 == 0;
        program.input.KeyStates[shell::vk::kRight] = scroll && right;
        program.input.KeyStates[shell::vk::kLeft] = scroll && !right;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed >= seconds)
            program.loop().EndGame(1);
    };
    program.input.MousePos = {100, 100};
    const auto wallStart = std::chrono::steady_clock::now();
    program.loop().StartNewGame(1, 1, 1);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    const int frames = std::max(timed.frames, 1);
    std::printf("mode %dx%d: %d frames in %.2f s (%.1f per second)\n", program.display.ScreenWidth,
                program.display.ScreenHeight, timed.frames, wall, timed.frames / wall);
    std::printf("shell frame composition: %.3f ms a frame; flip (copy, show, wait): %.3f ms a frame\n",
                timed.compose / frames, timed.flip / frames);
    std::printf("terrain: %d whole redraws, %.3f ms each; %d scroll shifts, %.3f ms each\n", timed.redraws,
                timed.redraw / std::max(timed.redraws, 1), timed.scrolls,
                timed.scroll / std::max(timed.scrolls, 1));
    std::printf("CPU share: %.1f%% of one core\n", 100.0 * cpu / wall);
    std::fflush(stdout);
    program.ExitGame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int width = 800, height = 600;
    double measure = 0;
    bool scroll = true;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--mode") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) {
                std::fprintf(stderr, "--mode takes WIDTHxHEIGHT\n");
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--still")) {
            scroll = false;
        } else if (!std::strcmp(argv[i], "--measure") && i + 1 < argc) {
            measure = std::atof(argv[++i]);
        } else {
            arguments.emplace_back(argv[i]);
        }
    }
    launch::SetDisplayResolution(width, height, 16);
    launch::AppPath() = files::ProgramFolder();
    shell::BattleOptions options;
    options.arguments = arguments;
    shell::BattleProgram program(launch::AppPath(), std::move(options));
    if (measure > 0)
        return Measure(program, measure, scroll);
    program.GameMain();
    return 0;
}
