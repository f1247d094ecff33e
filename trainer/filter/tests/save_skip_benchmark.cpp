// Saving the marks of a large unit: the file is written once, not once per word.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/messages/testing/fake_messages.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/filter/marks_file.h"

// Times repeated saves of a unit of range(0) words into the same file. After the first iteration
// every key already exists and is replaced in place.
static void BM_SaveSkip(benchmark::State& bench) {
    trainer::testing::TempFolder home;
    trainer::TrainerState state;
    state.MarkFolder = home.Path() + "Mark";
    state.BookNumber = 1;
    state.UnitFirstWord = 1;
    state.ReadingWords.resize(static_cast<size_t>(bench.range(0)));
    // Every other word is marked, so the file holds both values.
    for (size_t i = 0; i < state.ReadingWords.size(); i += 2) state.ReadingWords[i].Marked = -1;
    messages::testing::FakeMessages messages;
    for (auto _ : bench) filter::SaveSkip(state, messages);
    // One item is counted per word saved.
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}
BENCHMARK(BM_SaveSkip)->Arg(8000)->Unit(benchmark::kMillisecond);

// The first save of a unit: every key is new.
static void BM_SaveSkipNewFile(benchmark::State& bench) {
    // The file is deleted outside the timed part, so every timed save creates the file anew with
    // all keys new.
    trainer::testing::TempFolder home;
    trainer::TrainerState state;
    state.MarkFolder = home.Path() + "Mark";
    state.BookNumber = 1;
    state.UnitFirstWord = 1;
    state.ReadingWords.resize(static_cast<size_t>(bench.range(0)));
    messages::testing::FakeMessages messages;
    for (auto _ : bench) {
        bench.PauseTiming();
        std::remove((home.Path() + "Mark/1.bak").c_str());
        bench.ResumeTiming();
        filter::SaveSkip(state, messages);
    }
}
BENCHMARK(BM_SaveSkipNewFile)->Arg(8000)->Unit(benchmark::kMillisecond);
