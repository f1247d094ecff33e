// Renders English words into 22 kHz 16-bit mono wave files, as the word wave cache does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/process/process_root.h"
#include "platform/speech/espeak_engine.h"
#include "platform/speech/wave_file.h"

namespace {

// Each timed iteration renders all hundred words, one wave file apiece, named after the word in
// the temporary directory.
const char* const kWords[100] = {
    "apple",     "banana",   "cherry",     "dolphin",  "elephant",  "forest",    "garden",    "harbour",
    "island",    "jungle",   "kitchen",    "lantern",  "mountain",  "notebook",  "ocean",     "pencil",
    "quarter",   "river",    "saddle",     "thunder",  "umbrella",  "village",   "window",    "yellow",
    "zebra",     "anchor",   "bridge",     "candle",   "desert",    "engine",    "feather",   "glacier",
    "hammer",    "iceberg",  "journey",    "kettle",   "ladder",    "meadow",    "needle",    "orange",
    "palace",    "question", "rabbit",     "silver",   "tunnel",    "uncle",     "valley",    "wagon",
    "youth",     "zipper",   "absence",    "balance",  "capture",   "dignity",   "eager",     "fortune",
    "gesture",   "horizon",  "imagine",    "justice",  "kingdom",   "liberty",   "monument",  "natural",
    "observe",   "patience", "quality",    "reason",   "science",   "tradition", "universe",  "victory",
    "wisdom",    "ability",  "bicycle",    "climate",  "diamond",   "economy",   "festival",  "grammar",
    "history",   "industry", "language",   "machine",  "necklace",  "opinion",   "practice",  "recognize",
    "shoulder",  "together", "vocabulary", "weather",  "yesterday", "announce",  "beautiful", "celebrate",
    "dangerous", "exercise", "favourite",  "generous",
};

void BM_RenderWords(benchmark::State& state) {
    int argc = 1;
    char name[] = "speech_render_benchmark";
    char* argv[] = {name, nullptr};
    // Static and never deleted: a process has one QCoreApplication, and later runs of this
    // benchmark in the same process reuse it.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static process::ProcessRoot root;  // the speech session, as the application holds it
    QTemporaryDir dir;
    speech::EspeakEngine engine(root.mixer(), root.speech());
    engine.SetVoice(2);
    int64_t words = 0;
    for (auto _ : state) {
        for (const char* w : kWords) {
            // A fresh WaveFile per word with format code 22, made the engine's output before the
            // word is spoken.
            speech::WaveFile file(22);
            file.Open(dir.filePath(QString::fromUtf8(w) + ".wav").toStdString());
            engine.SetOutputFile(&file);
            engine.Speak(w, speech::kFlagsAsync | speech::kPurgeBeforeSpeak | speech::kIsXML);
            // The speech is asked for asynchronously, so waiting here keeps each word's rendering
            // inside the timed loop. The output is moved off the file before the file is closed.
            engine.WaitUntilDone(-1);
            engine.SetAudioOutput(-1);
            file.Close();
            ++words;
        }
        QCoreApplication::processEvents();  // the posted events, outside the timed rendering
    }
    // kIsRate divides the count by the elapsed time, giving words rendered per second over all
    // iterations.
    state.counters["words_per_second"] = benchmark::Counter(double(words), benchmark::Counter::kIsRate);
}
// Measured in real time, so the waits for asynchronous rendering count toward each iteration.
BENCHMARK(BM_RenderWords)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
