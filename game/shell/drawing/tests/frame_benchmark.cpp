// One 800 x 600 frame composed as the renderer does: the 800 x 560 view layer copied to the
// back buffer, 200 colour-keyed 30 x 30 pictures, 20 lines of text, and the flip's conversion
// to the presented image (no display), which copies only what changed since the last frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "game/shell/drawing/drawing.h"
#include "platform/display/presenter.h"

namespace {

// parts is a bit set of the frame's steps: 1 copies the view layer, 2 draws 200 keyed pictures, 4
// writes 20 text lines and 8 converts to the presented image. The value 15 runs all of them.
void ComposeFrame(benchmark::State& state, int parts) {
    int argc = 1;
    char name[] = "frame_benchmark";
    char* argv[] = {name, nullptr};
    // This is set before QApplication is built, since that is when the platform plugin is chosen;
    // offscreen lets the benchmark run with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    shell::DisplayState d;
    d.ScreenWidth = 800;
    d.ScreenHeight = 600;
    d.HalfScreenWidth = 400;
    d.HalfScreenHeight = 300;
    d.BackBuffer = surface::Surface(800, 600);
    d.WorldSurface = surface::Surface(800, 560);
    d.LayerRect = surface::Rect{0, 0, 800, 560};
    // x ^ y makes neighbouring pixels differ, so the layer copy moves varied data rather than one
    // repeated colour.
    for (int y = 0; y < 560; ++y)
        for (int x = 0; x < 800; ++x) d.WorldSurface.SetPixel(x, y, static_cast<uint16_t>(0x0400 + (x ^ y)));
    // A tank picture: a 30 x 30 disc on black.
    surface::Surface lib(30, 30);
    // A squared distance below 196 is a disc of radius 14 around (15, 15). The rest stays 0 and is
    // keyed out.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if ((x - 15) * (x - 15) + (y - 15) * (y - 15) < 196)
                lib.SetPixel(x, y, 0x8410);
    d.LibrarySurfaces[1] = lib;
    shell::GraphicsTables t;
    t.GraphicsLibraries[1].InUse = true;
    shell::PicDef& p = t.PicDefs[1];
    p.InUse = true;
    p.LibraryIndex = 1;
    p.Width = p.Height = 30;
    p.HalfWidth = p.HalfHeight = 15;
    p.Right = p.Bottom = 30;

    shell::Drawing draw(d, t);
    QImage presented;
    // Both persist across iterations, so each conversion is compared with the previous frame's
    // state.
    qint64 presentedKey = 0;
    for (auto _ : state) {
        if (parts & 1)
            d.BackBuffer.BltFast(0, 0, d.WorldSurface, d.LayerRect, surface::BlitMode::Opaque);
        if (parts & 2)
            for (int i = 0; i < 200; ++i) draw.DrawPic(20 + (i * 37) % 760, 20 + (i * 53) % 520, 1, 1);
        if (parts & 4)
            for (int i = 0; i < 20; ++i) draw.WriteText("重型坦克 Heavy tank 能力", 10, 10 + i * 14);
        if (parts & 8)
            display::UpdatePresentation(d.BackBuffer, presented, presentedKey);
        // Keeps the presented pixels observable so that the work is not optimised away.
        benchmark::DoNotOptimize(presented.constBits());
    }
}
void BM_ComposeFrame(benchmark::State& state) {
    ComposeFrame(state, 15);
}
void BM_LayerCopy(benchmark::State& state) {
    ComposeFrame(state, 1);
}
void BM_KeyedBlits(benchmark::State& state) {
    ComposeFrame(state, 2);
}
void BM_TextLines(benchmark::State& state) {
    ComposeFrame(state, 4);
}
void BM_FlipConversion(benchmark::State& state) {
    ComposeFrame(state, 8);
}
// The whole frame runs five repetitions with only aggregates reported; each part alone runs once.
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayerCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedBlits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipConversion)->Unit(benchmark::kMicrosecond);

}  // namespace
