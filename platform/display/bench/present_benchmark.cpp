// One battle frame (800 x 600) put on the screen: converted, scaled and handed to the window
// system, in a window of the back buffer's size and in one of 1280 x 1024 (the frame scaled up
// with black bars). Two different frames take turns, since a frame that is the same as the last
// one is not handed to the window system again. Needs a display: run it on an X server (Xvfb) with a screen
// of at least 1280 x 1024 at 24 bits.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "platform/display/qt_presenter.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "present_benchmark";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A frame with something in every pixel, so that no colour repeats in long runs.
surface::Surface BattleLikeFrame(int variant = 0) {
    surface::Surface s(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            s.SetPixel(x, y, static_cast<uint16_t>((x * 37) ^ (y * 101) ^ (x * y) ^ (variant * 0x5555)));
    return s;
}

void BM_PresentFrame(benchmark::State& state) {
    App();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    surface::Surface back = BattleLikeFrame();
    const surface::Surface frames[2] = {back, BattleLikeFrame(1)};
    int next = 1;
    display::FrameView view;
    view.setGeometry(0, 0, width, height);
    view.show();
    QElapsedTimer wait;
    wait.start();
    while (!(view.windowHandle() && view.windowHandle()->isExposed()) && wait.elapsed() < 5000)
        QCoreApplication::processEvents();
    if (view.size() != QSize(width, height)) {
        state.SkipWithError("the window did not get its size (is the screen large enough?)");
        return;
    }
    view.Present(back);
    for (auto _ : state) {
        state.PauseTiming();
        back.BltFast(0, 0, frames[next], back.bounds(), surface::BlitMode::Opaque);
        next = 1 - next;
        state.ResumeTiming();
        view.Present(back);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["screen_pixels"] = static_cast<double>(width) * height;
}
BENCHMARK(BM_PresentFrame)
    ->Args({800, 600})
    ->Args({1280, 1024})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
