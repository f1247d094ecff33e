// One battle turn of the real battle program at 800 x 600: the world's update, the frame's
// composition and the copy into the presented image (a presenter without a display), with the
// shipped data and sounds. N heavy tanks, half on each side, stand scattered over the whole view
// and fight as they would: nobody's health is topped up, so tanks die as the turns go on. Each
// enemy tank carries the Chinese meaning of a word of the shipped word book over its turret, as
// in the word battle. 30 turns warm up, then 300 are timed in the thread's CPU time; the median
// and the 90th percentile are reported.
//
// Each scene runs twice: back to back (hot caches), and paced to 60 turns a second by sleeping
// between turns, as the game runs behind the display's flip (caches grow cold while it sleeps).
//
// Beside it, a plain SDL2 program on software surfaces does what a frame costs at the least: one
// full-screen copy and 200 colour-keyed 30 x 30 blits on an 800 x 600 16-bit surface, timed the
// same two ways. It runs first, so each turn line also gives its ratio to that program in the
// same mode ("x_sdl").
//
// Run from a Release build: build-rel/game/shell/program/turn_benchmark
// With WORDTANK_FRAME_SUMS=file, the back-to-back runs also write a checksum of every presented
// frame to file, one line per turn, so that two builds can be shown to draw the same pictures.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/shell/launch/launch.h"
#include "game/shell/program/battle_program.h"
#include "game/world/director/battle_director.h"
#include "game/world/director/battle_words.h"
#include "game/world/entities/entity_store.h"
#include "platform/display/null_presenter.h"
#include "platform/process/process_root.h"
#include "platform/testing/bench_process.h"
#include "platform/testing/bench_timing.h"
#include "platform/text/line_reader.h"

namespace {

constexpr int kWarmUpTurns = 30;
constexpr int kTimedTurns = 300;
constexpr double kPaceMs = 1000.0 / 60;
// The shipped book the enemy tanks' meanings come from, and how many of its words are read.
constexpr int kMeaningBook = 3;
constexpr int kMeaningWords = 400;

using bench::Spread;
using bench::SpreadOf;
using bench::ThreadCpuMs;

void Report(benchmark::State& state, const Spread& s, int turns) {
    state.SetIterationTime(s.median / 1e3);
    state.counters["median_ms"] = s.median;
    state.counters["p90_ms"] = s.p90;
    state.counters["turns"] = turns;
}

// Holds a loop to 60 turns a second: each call sleeps until the next turn is due.
class Pacer {
public:
    explicit Pacer(bool on) : on_(on), next_(std::chrono::steady_clock::now()) {}
    void Wait() {
        if (!on_)
            return;
        next_ += std::chrono::microseconds(static_cast<int64_t>(kPaceMs * 1000));
        std::this_thread::sleep_until(next_);
    }

private:
    bool on_;
    std::chrono::steady_clock::time_point next_;
};

// The SDL2 frame's median by mode: [0] back to back, [1] paced.
std::array<double, 2> sdlMedianMs{};

struct SdlSurface {
    explicit SdlSurface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565)) {}
    ~SdlSurface() { SDL_FreeSurface(s); }
    uint16_t* Row(int y) {
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    }
    SDL_Surface* s;
};

// state.range(0): 1 paced, 0 back to back.
void BM_PlainSdlFrame(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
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
        Pacer pacer(paced);
        for (int i = 0; i < kWarmUpTurns; ++i) {
            frame();
            pacer.Wait();
        }
        for (int i = 0; i < kTimedTurns; ++i) {
            const double t0 = ThreadCpuMs();
            frame();
            times.push_back(ThreadCpuMs() - t0);
            pacer.Wait();
        }
    }
    const Spread s = SpreadOf(times);
    sdlMedianMs[paced ? 1 : 0] = s.median;
    Report(state, s, kTimedTurns);
}
BENCHMARK(BM_PlainSdlFrame)
    ->ArgName("paced")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The Chinese meanings of the first words of the shipped book; "意思" and a number when the book
// cannot be read.
const std::vector<std::string>& BookMeanings() {
    static const std::vector<std::string> meanings = [] {
        std::vector<std::string> list;
        if (auto book = text::LineReader::FromFile(
                world::WordBookPath(std::string(WORDTANK_DATA_DIR) + "/", kMeaningBook))) {
            for (const world::BattleWord& w :
                 world::ReadUnitWords(*book, 1, kMeaningWords, kMeaningWords).words)
                list.push_back(w.Meaning);
        }
        if (list.empty())
            list.push_back("意思");
        return list;
    }();
    return meanings;
}

// Places count tanks on free tiles scattered over the whole first view (tiles 1 to 48 across,
// 1 to 33 down, in a fixed shuffled order), the sides taking turns, so that both sides' tanks
// stand everywhere in view. Each enemy tank gets a word and the meaning of a word of the book.
// Returns their slots.
std::vector<int> PlaceTanks(world::World& w, int count) {
    std::vector<std::pair<int, int>> tiles;
    for (int y = 1; y <= 33; ++y)
        for (int x = 1; x <= 48; ++x) tiles.emplace_back(x, y);
    std::mt19937 shuffle(24);
    std::shuffle(tiles.begin(), tiles.end(), shuffle);
    const std::vector<std::string>& meanings = BookMeanings();
    std::vector<int> tankSlots;
    int enemies = 0;
    for (const auto& [x, y] : tiles) {
        if (static_cast<int>(tankSlots.size()) >= count)
            break;
        const int side = tankSlots.size() % 2 == 0 ? 1 : 2;
        const int slot = world::CreateEntity(w, world::kDefHeavyTank, side, x, y, 0, 0, 0);
        if (slot <= 0)
            continue;
        if (side == 2) {
            world::Entity& e = world::EntityAt(w, slot);
            e.Meaning = meanings[static_cast<size_t>(enemies) % meanings.size()];
            e.Word = "word" + std::to_string(++enemies);
        }
        tankSlots.push_back(slot);
    }
    return tankSlots;
}

struct BattleRun {
    std::vector<double> times;  // thread CPU of each timed turn, ms
    int placed = 0;             // tanks placed
    int live = 0;               // live entities once they are
    int liveAtEnd = 0;          // live entities after the last timed turn
};

int LiveEntities(const world::World& w) {
    int live = 0;
    for (int slot = 1; slot <= w.Entities.LastEntitySlot; ++slot) live += world::EntityAt(w, slot).Alive;
    return live;
}

// Runs the battle for kWarmUpTurns + turns turns. With paced set each turn is held to 1/60 s of
// real time, as the display's pacing would, so that caches cool and sounds overlap as in a game.
bool RunBattle(int tanks, int turns, bool paced, BattleRun& run) {
    process::ProcessRoot& root = bench::EnsureApplication("turn_benchmark", bench::Screen::kOffscreen);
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
    double last = 0;
    Pacer pacer(paced);
    std::optional<std::ofstream> frameSums;
    if (const char* file = std::getenv("WORDTANK_FRAME_SUMS"); file && !paced)
        frameSums.emplace(file, std::ios::app);
    program.loop().afterTurn = [&](int turn) {
        world::World& w = program.world();
        if (turn == 1) {
            run.placed = static_cast<int>(PlaceTanks(w, tanks).size());
            run.live = LiveEntities(w);
        }
        const double now = ThreadCpuMs();
        if (frameSums) {
            const QImage& f = presenter.lastFrame();
            *frameSums << tanks << ' ' << turn << ' '
                       << qChecksum(QByteArrayView(f.constBits(), static_cast<qsizetype>(f.sizeInBytes())))
                       << '\n';
        }
        if (turn > kWarmUpTurns + 1)
            run.times.push_back(now - last);
        if (turn > kWarmUpTurns + turns) {
            run.liveAtEnd = LiveEntities(w);
            program.loop().EndGame(1);
        }
        pacer.Wait();
        last = ThreadCpuMs();
    };
    program.loop().StartNewGame(1, 1, 1);
    return true;
}

// state.range(0): tanks; state.range(1): 1 paced, 0 back to back.
void BM_BattleTurn(benchmark::State& state) {
    const bool paced = state.range(1) != 0;
    BattleRun run;
    for (auto _ : state) {
        if (!RunBattle(static_cast<int>(state.range(0)), kTimedTurns, paced, run)) {
            state.SkipWithError("the battle program did not start");
            return;
        }
    }
    const Spread s = SpreadOf(run.times);
    Report(state, s, static_cast<int>(run.times.size()));
    state.counters["tanks"] = run.placed;
    state.counters["entities"] = run.live;
    state.counters["entities_end"] = run.liveAtEnd;
    if (const double sdl = sdlMedianMs[paced ? 1 : 0]; sdl > 0)
        state.counters["x_sdl"] = s.median / sdl;
}
BENCHMARK(BM_BattleTurn)
    ->ArgNames({"tanks", "paced"})
    ->ArgsProduct({{50, 100, 400}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// With WORDTANK_RECORD_SECONDS set: 100 tanks fight for that many seconds of real time at 60 turns
// a second, for recording the mix (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=file gives the mixer's
// output as raw 16-bit stereo samples at 44100 Hz).
void BM_RecordedBattle(benchmark::State& state, double seconds) {
    BattleRun run;
    for (auto _ : state) RunBattle(100, static_cast<int>(seconds * 60), true, run);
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
