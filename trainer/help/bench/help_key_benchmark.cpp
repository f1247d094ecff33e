// The wait a learner meets on F1 where the desktop cannot open the help page:
// - BM_F1ToHelpWindow: from F1 in a trainer window to the trainer's own help window showing the
//   shipped page, drawn; the viewer is started afresh each time, as on the first F1;
// - BM_F1ToRunningHelpWindow: the same with the viewer already running, as on a later F1.
//
// Run from a Release build under a display (Xvfb) or with QT_QPA_PLATFORM=offscreen:
//   build-rel/trainer/help/help_key_benchmark
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <string>

#include "platform/testing/bench_process.h"
#include "platform/testing/test_paths.h"
#include "trainer/help/help_key.h"
#include "trainer/help/viewer_process.h"

namespace {

class Trainer {
public:
    Trainer() {
        window_.show();
        help_.OpenUrl = [](const QUrl&) { return false; };
        help_.Viewer().Reported = [this](const QString& line) {
            if (line.startsWith(QLatin1String("shown")))
                loop_.quit();
        };
    }
    // Presses F1 and waits until the help window has drawn the page; false when it did not in
    // ten seconds.
    bool PressF1() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&window_, &press);
        bool timedOut = false;
        QTimer::singleShot(10000, &loop_, [&] {
            timedOut = true;
            loop_.quit();
        });
        loop_.exec();
        return !timedOut;
    }
    void CloseViewer() {
        help_.SetEnabled(false);
        help_.SetEnabled(true);
    }

private:
    // Made first: the window needs the application object.
    bool application_ =
        (bench::EnsureApplication("help_key_benchmark", bench::Screen::kAsTheEnvironmentSays), true);
    std::string page_ = testpaths::DataDir() + "/help/wordhelp.html";
    trainer::HelpKey help_{[this] { return page_; }, QStringLiteral(WORDTANK_HELP_VIEWER)};
    QWidget window_;
    QEventLoop loop_;
};

void BM_F1ToHelpWindow(benchmark::State& state) {
    Trainer trainer;
    for (auto _ : state) {
        if (!trainer.PressF1()) {
            state.SkipWithError("the help window did not show the page");
            break;
        }
        state.PauseTiming();
        trainer.CloseViewer();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_F1ToHelpWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(3);

void BM_F1ToRunningHelpWindow(benchmark::State& state) {
    Trainer trainer;
    if (!trainer.PressF1()) {
        state.SkipWithError("the help window did not show the page");
        return;
    }
    for (auto _ : state) {
        if (!trainer.PressF1()) {
            state.SkipWithError("the help window did not show the page");
            break;
        }
    }
}
BENCHMARK(BM_F1ToRunningHelpWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3);

}  // namespace
