// The world layer of a crowded frame: 999 objects (every fourth an enemy tank with its meaning)
// spread over an 800 x 560 view, with full particle lists.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "game/shell/render/tests/render_fixture.h"

namespace {

// Creates one QApplication for the whole process on the offscreen platform, which is chosen before
// construction. argc and argv are static because QApplication keeps using them after its
// constructor returns.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "world_view_benchmark";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

void BM_DrawWorldLayer(benchmark::State& state) {
    EnsureApplication();
    shell_test::RenderFixture f(800, 560);
    // Positions are slot multiples of 37 and 53 wrapped to the view. Every fourth slot is a side-2
    // tank with a Meaning, so the label path runs too; the other slots alternate kBlock and
    // kOther.
    for (int slot = 1; slot <= world::kLastEntitySlot; ++slot) {
        const float x = static_cast<float>((slot * 37) % 800);
        const float y = static_cast<float>((slot * 53) % 560);
        if (slot % 4 == 0)
            f.Place(slot, shell_test::kTank, x, y, 0, 2).Meaning = "坦克";
        else
            f.Place(slot, slot % 2 ? shell_test::kBlock : shell_test::kOther, x, y);
    }
    world::VisualEffects& fx = f.world.Effects;
    for (int i = 1; i <= world::kMaxParticles; ++i)
        fx.Particles[static_cast<size_t>(i)] = {float(i % 800), float(i % 560), 2, 200, true, 4};
    fx.ParticleCount = world::kMaxParticles;
    for (int i = 1; i <= world::kMaxScatterParticles; ++i)
        fx.ScatterParticles[static_cast<size_t>(i)] = {float(i % 700), float(i % 500), 2, 200, true, 5};
    fx.ScatterParticleCount = world::kMaxScatterParticles;
    // Only DrawWorldLayer is timed. DoNotOptimize keeps the surface's pixels from being treated as
    // unused.
    for (auto _ : state) {
        f.view->DrawWorldLayer();
        benchmark::DoNotOptimize(f.display.WorldSurface.data());
    }
}
BENCHMARK(BM_DrawWorldLayer)->Unit(benchmark::kMillisecond);

}  // namespace
