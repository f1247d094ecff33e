// One battle turn of the real battle program at 800 x 600: the world's update, the frame's
// composition and the copy into the presented image (a presenter without a display), with the
// shipped data and sounds. N heavy tanks, half on each side, stand in view and fight; their
// health is topped up after every turn so the load stays the same. 30 turns warm up, then 300
// are timed in the thread's CPU time; the median and the 90th percentile are reported.
//
// Beside it, a plain SDL2 program on software surfaces does what a frame costs at the least: one
// full-screen copy and 200 colour-keyed 30 x 30 blits on an 800 x 600 16-bit surface. It runs
// first, so each turn line also gives its ratio to that program ("x_sdl").
//
// Run from a Release build: build-rel/game/shell/program/turn_benchmark
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/launch/launch.h"
#include "game/shell/program/battle_program.h"
#include "game/world/director/battle_director.h"
#include "game/world/entities/entity_store.h"
#include "platform/display/null_presenter.h"
#include "platform/process/process_root.h"

namespace {

constexpr int kWarmUpTurns = 30;
constexpr int kTimedTurns = 300;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Spread {
    double median = 0;
    double p90 = 0;
};

Spread SpreadOf(std::vector<double> v) {
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return Spread{v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 9 / 10)]};
}

void Report(benchmark::State& state, const Spread& s, int turns) {
    state.SetIterationTime(s.median / 1e3);
    state.counters["median_ms"] = s.median;
    state.counters["p90_ms"] = s.p90;
    state.counters["turns"] = turns;
}

double sdlMedianMs = 0;

// The application object and the process root, made on first use; returns the root.
process::ProcessRoot& EnsureApplication() {
    static int argc = 1;
    static char name[] = "turn_benchmark";
    static char* argv[] = {name, nullptr};
    static process::ProcessRoot* root = nullptr;
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The shipped sounds are loaded and played through a real mixer that plays in silence.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        static QApplication app(argc, argv);
        static process::ProcessRoot made;  // the mixer, as the application holds it
        root = &made;
    }
    return *root;
}

struct SdlSurface {
    explicit SdlSurface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565)) {}
    ~SdlSurface() { SDL_FreeSurface(s); }
    uint16_t* Row(int y) {
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    }
    SDL_Surface* s;
};

void BM_PlainSdlFrame(benchmark::State& state) {
    SdlSurface screen(800, 600), layer(800, 600), tank(30, 30);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) layer.Row(y)[x] = static_cast<uint16_t>(0x0400 + (x ^ y));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            tank.Row(y)[x] = (x - 15) * (x - 15) + (y - 15) * (y - 15) < 196 ? 0x8410 : 0;
    SDL_SetColorKey(tank.s, SDL_TRUE, 0);
    auto frame = [&] {
        SDL_BlitSurface(layer.s, nullptr, screen.s, nullptr);
        for (int i = 0; i < 200; ++i) {
            SDL_Rect at{20 + (i * 37) % 760, 20 + (i * 53) % 520, 30, 30};
            SDL_BlitSurface(tank.s, nullptr, screen.s, &at);
        }
        benchmark::DoNotOptimize(screen.s->pixels);
    };
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < kWarmUpTurns; ++i) frame();
        for (int i = 0; i < kTimedTurns; ++i) {
            const double t0 = ThreadCpuMs();
            frame();
            times.push_back(ThreadCpuMs() - t0);
        }
    }
    const Spread s = SpreadOf(times);
    sdlMedianMs = s.median;
    Report(state, s, kTimedTurns);
}
BENCHMARK(BM_PlainSdlFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Places count tanks of one side on free tiles of the columns [firstColumn, firstColumn + 21),
// rows 2 to 32 (all in the first view). Returns their tankSlots.
std::vector<int> PlaceTanks(world::World& w, int side, int firstColumn, int count, int& meaning) {
    std::vector<int> tankSlots;
    for (int x = firstColumn; x < firstColumn + 21 && static_cast<int>(tankSlots.size()) < count; ++x) {
        for (int y = 2; y <= 32 && static_cast<int>(tankSlots.size()) < count; ++y) {
            const int slot = world::CreateEntity(w, world::kDefHeavyTank, side, x, y, 0, 0, 0);
            if (slot <= 0)
                continue;
            if (side == 2) {
                // As the word battle gives each enemy tank a word.
                world::Entity& e = world::EntityAt(w, slot);
                e.Meaning = "意思" + std::to_string(++meaning);
                e.Word = "word" + std::to_string(meaning);
            }
            tankSlots.push_back(slot);
        }
    }
    return tankSlots;
}

struct BattleRun {
    std::vector<double> times;  // thread CPU of each timed turn, ms
    int placed = 0;             // tanks placed
    int live = 0;               // live entities once they are
};

// Runs the battle for kWarmUpTurns + turns turns. With paceMs > 0 each turn is held to that
// length of real time, as the display's pacing would, so that sounds overlap as in a game.
bool RunBattle(int tanks, int turns, double paceMs, BattleRun& run) {
    process::ProcessRoot& root = EnsureApplication();
    launch::SetDisplayResolution(800, 600, 16);
    QTemporaryDir settings;
    display::NullPresenter presenter;
    shell::ScriptedPump pump;
    // A level without a directed set-up: the map and its scenery, then the tanks below.
    shell::BattleHandover handover;
    handover.choice.GameLevel = 9;
    handover.englishWavFolder = std::string(WORDTANK_DATA_DIR) + "/english/";
    shell::BattleOptions options;
    options.presenter = &presenter;
    options.pump = &pump;
    options.settingsFolder = settings.path().toStdString() + "/";
    options.endProcess = [](int) {};
    shell::BattleProgram program(std::string(WORDTANK_DATA_DIR) + "/", root.mixer(), std::move(handover),
                                 std::move(options));
    // The level's gate card goes at the first click.
    pump.step = [&](int) {
        if (program.card().ShowingMessage)
            program.input().MouseButtons[0] = true;
    };
    if (!program.session().InitGame())
        return false;
    std::vector<int> tankSlots;
    double last = 0;
    auto turnStart = std::chrono::steady_clock::now();
    program.loop().afterTurn = [&](int turn) {
        world::World& w = program.world();
        if (turn == 1) {
            int meaning = 0;
            tankSlots = PlaceTanks(w, 1, 2, tanks / 2, meaning);
            const std::vector<int> enemies = PlaceTanks(w, 2, 27, tanks - tanks / 2, meaning);
            tankSlots.insert(tankSlots.end(), enemies.begin(), enemies.end());
            run.placed = static_cast<int>(tankSlots.size());
            run.live = 0;
            for (int slot = 1; slot <= w.Entities.LastEntitySlot; ++slot)
                run.live += world::EntityAt(w, slot).Alive;
        }
        for (int slot : tankSlots) {
            world::Entity& e = world::EntityAt(w, slot);
            e.Params[world::param::kHealth] = world::DefinitionOf(w, e).Attr(world::attribute::kHealth);
        }
        const double now = ThreadCpuMs();
        if (turn > kWarmUpTurns + 1)
            run.times.push_back(now - last);
        if (turn > kWarmUpTurns + turns)
            program.loop().EndGame(1);
        if (paceMs > 0) {
            turnStart += std::chrono::microseconds(static_cast<int64_t>(paceMs * 1000));
            std::this_thread::sleep_until(turnStart);
        }
        last = ThreadCpuMs();
    };
    program.loop().StartNewGame(1, 1, 1);
    return true;
}

void BM_BattleTurn(benchmark::State& state) {
    BattleRun run;
    for (auto _ : state) {
        if (!RunBattle(static_cast<int>(state.range(0)), kTimedTurns, 0, run)) {
            state.SkipWithError("the battle program did not start");
            return;
        }
    }
    const Spread s = SpreadOf(run.times);
    Report(state, s, static_cast<int>(run.times.size()));
    state.counters["tanks"] = run.placed;
    state.counters["entities"] = run.live;
    if (sdlMedianMs > 0)
        state.counters["x_sdl"] = s.median / sdlMedianMs;
}
BENCHMARK(BM_BattleTurn)
    ->Arg(50)
    ->Arg(100)
    ->Arg(400)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// With WORDTANK_RECORD_SECONDS set: 100 tanks fight for that many seconds of real time at 60 turns
// a second, for recording the mix (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=file gives the mixer's
// output as raw 16-bit stereo samples at 44100 Hz).
void BM_RecordedBattle(benchmark::State& state, double seconds) {
    BattleRun run;
    for (auto _ : state) RunBattle(100, static_cast<int>(seconds * 60), 1000.0 / 60, run);
    Report(state, SpreadOf(run.times), static_cast<int>(run.times.size()));
}
const bool recordedBattle = [] {
    if (const char* seconds = std::getenv("WORDTANK_RECORD_SECONDS"))
        benchmark::RegisterBenchmark("BM_RecordedBattle", BM_RecordedBattle, std::atof(seconds))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
