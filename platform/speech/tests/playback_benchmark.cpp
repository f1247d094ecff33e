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
#include <string>
#include <vector>

#include "platform/speech/espeak_engine.h"
#include "platform/testing/bench_process.h"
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
    double speakMs = 0, gapMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        engine.Speak(spoken, flags);
        const double took = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        speakMs = std::max(speakMs, took);
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QElapsedTimer sinceLast;
        sinceLast.start();
        QObject::connect(&probe, &QTimer::timeout, [&] {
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
    state.counters["longest_loop_gap_ms"] = gapMs;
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

}  // namespace
