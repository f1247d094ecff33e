// Speech played through the mixer as the speech window plays it, on SDL's dummy driver: how long
// the window's thread is held up, by the call that speaks and by the event loop's turns while
// the speech plays on past two piece boundaries. A one-millisecond timer beside the speech
// finds the longest time the loop was away.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/speech/espeak_engine.h"
#include "platform/speech/mixer_pieces.h"
#include "platform/testing/bench_process.h"
#include "platform/testing/bench_timing.h"
#include "platform/wave/wave.h"

namespace {

// How long each run listens: past the second piece boundary.
constexpr int kListenMs = 11500;

process::ProcessRoot& Root() {
    return bench::EnsureApplication("speech_playback_benchmark", bench::Screen::kOffscreen);
}

// The longest wave the speech window plays: a minute of 48 kHz 16-bit stereo, a tone.
std::string LongestWave(const QTemporaryDir& dir) {
    const std::string path = dir.filePath("minute.wav").toStdString();
    const size_t frames = 60 * 48000;
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] =
            static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 2 * M_PI * 440 / 48000));
    std::ofstream out(path, std::ios::binary);
    out << wave::PcmHeader(48000, 16, 2, static_cast<uint32_t>(samples.size() * 2));
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * 2));
    return path;
}

// A text of about a minute and a half of speech.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text +=
            "The quick brown fox jumps over the lazy dog, and the learner reads each word aloud "
            "until it is known by heart. ";
    return text;
}

void Listen(benchmark::State& state, const std::string& spoken, int flags) {
    process::ProcessRoot& root = Root();
    speech::EspeakEngine engine(root.mixer(), root.speech());
    // Wall-clock times, and the thread's own CPU time (which other work on a busy machine does not
    // lengthen).
    double speakMs = 0, gapMs = 0, speakCpuMs = 0, gapCpuMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = bench::ThreadCpuMs();
        engine.Speak(spoken, flags);
        speakCpuMs = std::max(speakCpuMs, bench::ThreadCpuMs() - cpuBefore);
        speakMs = std::max(speakMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QElapsedTimer sinceLast;
        sinceLast.start();
        double cpuLast = bench::ThreadCpuMs();
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const double cpu = bench::ThreadCpuMs();
            gapCpuMs = std::max(gapCpuMs, cpu - cpuLast);
            cpuLast = cpu;
            gapMs = std::max(gapMs, static_cast<double>(sinceLast.nsecsElapsed()) / 1e6);
            sinceLast.restart();
        });
        probe.start();
        clock.restart();
        while (clock.elapsed() < kListenMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        probe.stop();
        engine.Speak("", speech::kPurgeBeforeSpeak);
    }
    state.counters["speak_ms"] = speakMs;
    state.counters["speak_cpu_ms"] = speakCpuMs;
    state.counters["longest_loop_gap_ms"] = gapMs;
    state.counters["longest_loop_gap_cpu_ms"] = gapCpuMs;
    state.counters["longest_stall_ms"] = std::max(speakMs, gapMs);
}

void BM_SpeakLongestWave(benchmark::State& state) {
    QTemporaryDir dir;
    Listen(state, LongestWave(dir), speech::kFlagsAsync | speech::kPurgeBeforeSpeak | speech::kIsFilename);
}
BENCHMARK(BM_SpeakLongestWave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

void BM_SpeakLongText(benchmark::State& state) {
    Listen(state, LongText(), speech::kFlagsAsync | speech::kPurgeBeforeSpeak);
}
BENCHMARK(BM_SpeakLongText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

// What the window's thread does where one piece takes over from the next: the piece after is
// made, in the default format (22) and in the two that take most converting, five seconds of
// speech each time.
void BM_MakePiece(benchmark::State& state) {
    process::ProcessRoot& root = Root();
    if (!root.mixer().Open()) {
        state.SkipWithError("no audio device");
        return;
    }
    const int rate = 22050;
    std::vector<int16_t> speech(static_cast<size_t>(60 * rate));
    for (size_t i = 0; i < speech.size(); ++i)
        speech[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 2 * M_PI * 440 / rate));
    const speech::PcmFormat format = *speech::FormatFromCode(static_cast<int>(state.range(0)));
    auto pieces = std::make_unique<speech::MixerPieces>(root.mixer(), speech, rate, 0, format);
    pieces->Next();
    for (auto _ : state) {
        std::unique_ptr<audio::Sound> piece = pieces->Next();
        if (!piece) {
            state.PauseTiming();
            pieces = std::make_unique<speech::MixerPieces>(root.mixer(), speech, rate, 0, format);
            pieces->Next();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MakePiece)
    ->Arg(22)
    ->Arg(4)
    ->Arg(39)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
