// One turn of a battle menu that the learner leaves alone, in the real battle program at 800 x 600
// with the shipped data: the main menu, the connect dialog and the network lobby, each with
// nothing moving (no key, no click). A turn is one pass of the menu's loop: the event pump (a
// scripted one that delivers nothing), the drawing, and the flip's conversion into the presented
// image (a presenter without a display, so nothing waits for a display). 30 turns warm up, then
// 600 are timed in the thread's CPU time; the median and the 90th percentile are reported.
//
// Run from a Release build: build-rel/game/shell/program/menu_benchmark
// Under callgrind, the instructions of the main menu's 631 turns alone (divide the total by 631):
//   valgrind --tool=callgrind --toggle-collect='shell::RunMenu*' menu_benchmark --benchmark_filter=main_menu
//
// With WORDTANK_FRAME_SUMS=file, a scripted visit to every menu in every display mode (the mouse
// moved over the controls and pressed on each kind, typing into the dialog's boxes, the lobby's
// chat line and message lines arriving) writes a checksum of every presented frame to file, one
// line per flip, so that two builds can be shown to draw the same pictures.
#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/shell/launch/launch.h"
#include "game/shell/menus/main_menu.h"
#include "game/shell/network/network_screens.h"
#include "game/shell/program/battle_program.h"
#include "platform/display/null_presenter.h"
#include "platform/process/process_root.h"
#include "platform/testing/bench_process.h"
#include "platform/testing/bench_timing.h"

namespace {

constexpr int kWarmUpTurns = 30;
constexpr int kTimedTurns = 600;

using bench::ThreadCpuMs;

enum class Menu { kMain, kConnectDialog, kLobby };

// The battle program started as far as its main menu would be, on a presenter without a display
// and a scripted pump.
class MenuProgram {
public:
    MenuProgram(int width, int height) {
        process::ProcessRoot& root = bench::EnsureApplication("menu_benchmark", bench::Screen::kOffscreen);
        launch::SetDisplayResolution(width, height, 16);
        shell::BattleOptions options;
        options.presenter = &presenter;
        options.pump = &pump;
        options.settingsFolder = settings_.path().toStdString() + "/";
        options.endProcess = [](int) {};
        program_ = std::make_unique<shell::BattleProgram>(std::string(WORDTANK_DATA_DIR) + "/", root.mixer(),
                                                          shell::BattleHandover{}, std::move(options));
        started = program_->session().InitGame();
    }

    // Runs the menu until the script presses Esc (or a button).
    void Run(Menu menu) {
        shell::BattleProgram& p = *program_;
        switch (menu) {
            case Menu::kMain:
                shell::ShowMainMenu(p.ui());
                break;
            case Menu::kConnectDialog:
                shell::RunMenu(p.ui(), net::BuildConnectDialog(p.graphics(), p.picIds(), p.settings()));
                break;
            case Menu::kLobby:
                net::RunNetworkLobby(p.ui(), p.network(), p.settings(), p.card(), nullptr);
                break;
        }
        p.input().KeyStates.fill(false);
        p.input().MouseButtons.fill(false);
    }

    shell::BattleProgram& program() { return *program_; }

    display::NullPresenter presenter;
    shell::ScriptedPump pump;
    bool started = false;

private:
    QTemporaryDir settings_;
    std::unique_ptr<shell::BattleProgram> program_;
};

void BM_IdleMenuTurn(benchmark::State& state, Menu menu) {
    std::vector<double> times;
    for (auto _ : state) {
        MenuProgram m(800, 600);
        if (!m.started) {
            state.SkipWithError("the battle program did not start");
            return;
        }
        times.clear();
        double last = 0;
        m.pump.step = [&](int turn) {
            const double now = ThreadCpuMs();
            if (turn > kWarmUpTurns + 1)
                times.push_back(now - last);
            if (turn > kWarmUpTurns + kTimedTurns)
                m.program().input().KeyStates[shell::vk::kEscape] = true;
            last = ThreadCpuMs();
        };
        m.Run(menu);
    }
    const bench::Spread s = bench::SpreadOf(times);
    state.SetIterationTime(s.median / 1e3);
    state.counters["median_us"] = s.median * 1e3;
    state.counters["p90_us"] = s.p90 * 1e3;
    state.counters["turns"] = static_cast<double>(times.size());
}
BENCHMARK_CAPTURE(BM_IdleMenuTurn, main_menu, Menu::kMain)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IdleMenuTurn, connect_dialog, Menu::kConnectDialog)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IdleMenuTurn, lobby, Menu::kLobby)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// --- the scripted visit, for WORDTANK_FRAME_SUMS

using Script = std::map<int, std::function<void()>>;

// Runs the menu with the script's steps on their turns (Esc on the turn after the last step) and
// writes a checksum of each flipped frame.
void Visit(MenuProgram& m, Menu menu, const char* name, const Script& script, std::ofstream& out) {
    const int last = script.empty() ? 1 : script.rbegin()->first + 1;
    int flips = m.presenter.flips();
    const auto sum = [&](int turn) {
        if (m.presenter.flips() == flips)
            return;
        flips = m.presenter.flips();
        const QImage& f = m.presenter.lastFrame();
        out << m.program().display().ScreenWidth << 'x' << m.program().display().ScreenHeight << ' ' << name
            << ' ' << turn << ' '
            << QCryptographicHash::hash(
                   QByteArrayView(f.constBits(), static_cast<qsizetype>(f.sizeInBytes())),
                   QCryptographicHash::Md5)
                   .toHex()
                   .toStdString()
            << '\n';
    };
    m.pump.step = [&](int turn) {
        sum(turn);
        if (const auto step = script.find(turn); step != script.end())
            step->second();
        if (turn >= last)
            m.program().input().KeyStates[shell::vk::kEscape] = true;
    };
    m.pump.turns = 0;
    m.Run(menu);
    sum(-1);
}

void VisitEveryMenu(int width, int height, std::ofstream& out) {
    MenuProgram m(width, height);
    if (!m.started)
        return;
    shell::BattleProgram& p = m.program();
    shell::InputState& in = p.input();
    const auto move = [&](float x, float y) { in.MousePos = shell::MousePoint{x, y}; };
    const auto press = [&](float x, float y, int button = 0) {
        move(x, y);
        in.MouseButtons[static_cast<size_t>(button)] = true;
    };
    const auto type = [&](std::u32string_view text) { p.view().KeyboardInputBox().Type(text); };
    // A design-canvas point on the screen.
    const float cx = static_cast<float>(p.display().HalfScreenWidth - 160);
    const float cy = static_cast<float>(p.display().HalfScreenHeight - 100);

    // The main menu: the mouse over each row, presses on the logo, a label, empty canvas and with
    // the right button, keys with no text box to take them.
    Script mainMenu;
    for (int row = 0; row < 10; ++row) mainMenu[2 + row] = [&, row] { move(cx + 150, cy + 45 + 15 * row); };
    mainMenu[13] = [&] { press(cx + 160, cy + 24); };
    mainMenu[15] = [&] { press(cx + 100, cy + 45); };
    mainMenu[17] = [&] { press(cx + 10, cy + 195); };
    mainMenu[18] = [&] { in.MouseButtons[0] = false; };  // a press that reached nothing is still down
    mainMenu[19] = [&] { press(cx + 150, cy + 60, 1); };
    mainMenu[21] = [&] { p.view().KeyPressed('A', U"a"); };
    mainMenu[23] = [&] { move(2, 2); };
    Visit(m, Menu::kMain, "main", mainMenu, out);

    // The connect dialog: each box focused, typed into, edited, and left with Enter.
    const shell::MenuWindow dialog =
        shell::PrepareMenu(net::BuildConnectDialog(p.graphics(), p.picIds(), p.settings()), p.display());
    const auto boxPoint = [&](int index) {
        const shell::MenuControl& c = dialog.Controls[static_cast<size_t>(index)];
        return std::pair<float, float>((c.Left + c.Right) / 2.0f, (c.Top + c.Bottom) / 2.0f);
    };
    Script connect;
    connect[3] = [&] { press(boxPoint(net::kConnectIpBox).first, boxPoint(net::kConnectIpBox).second); };
    connect[4] = [&] { type(U"192.168"); };
    connect[6] = [&] { type(U".1.20"); };
    connect[8] = [&] { p.view().KeyPressed(8, U"\b"); };
    connect[10] = [&] { p.view().KeyPressed(13, U"\r"); };
    connect[11] = [&] { in.KeyStates[shell::vk::kReturn] = false; };
    connect[12] = [&] { press(boxPoint(net::kConnectPortBox).first, boxPoint(net::kConnectPortBox).second); };
    connect[13] = [&] { type(U"x"); };
    connect[15] = [&] {
        press(boxPoint(net::kConnectNicknameBox).first, boxPoint(net::kConnectNicknameBox).second);
    };
    connect[16] = [&] { type(U"小明"); };
    connect[18] = [&] { press(cx + 160, cy + 24); };
    Visit(m, Menu::kConnectDialog, "connect", connect, out);

    // The lobby: the chat line picked with the mouse and the arrows, a line typed and sent (not
    // connected: it goes nowhere), lines arriving, a press between the two choices.
    Script lobby;
    lobby[3] = [&] { press(50, 128); };
    lobby[4] = [&] { in.MouseButtons[0] = false; };
    lobby[5] = [&] { type(U"hello"); };
    lobby[7] = [&] { p.view().KeyPressed(13, U"\r"); };
    lobby[9] = [&] { p.network().AddMessageLine("Bob: hi"); };
    lobby[11] = [&] { p.network().AddMessageLine("小红: 你好"); };
    lobby[13] = [&] { in.KeyStates[shell::vk::kDown] = true; };
    lobby[14] = [&] { type(U"again"); };
    lobby[16] = [&] { press(150, 177); };
    lobby[17] = [&] { in.MouseButtons[0] = false; };
    Visit(m, Menu::kLobby, "lobby", lobby, out);
}

void BM_FrameSums(benchmark::State& state, const std::string& file) {
    std::ofstream out(file, std::ios::app);
    for (auto _ : state) {
        const int modes[][2] = {{800, 600}, {640, 480}, {640, 400}, {320, 200}};
        for (const auto& mode : modes) VisitEveryMenu(mode[0], mode[1], out);
    }
}
const bool frameSums = [] {
    if (const char* file = std::getenv("WORDTANK_FRAME_SUMS"))
        benchmark::RegisterBenchmark("BM_MenuFrameSums", BM_FrameSums, std::string(file))->Iterations(1);
    return true;
}();

}  // namespace
