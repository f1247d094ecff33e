// Loading the largest unit (8,000 words) of a book with a marks file, without speech rendering.
#include <benchmark/benchmark.h>

#include "platform/messages/testing/fake_messages.h"
#include "trainer/core/testing/temp_folder.h"
#include "trainer/core/trainer_state.h"
#include "trainer/words/tests/book_fixture.h"
#include "trainer/words/word_loading.h"

// The setup runs once, outside the timed loop. It writes an 8,000-word book 1 and Mark/1.bak,
// where i % 3 == 0 writes 1, so words 3, 6, 9 and so on are marked.
static void BM_LoadLargestUnit(benchmark::State& state) {
    trainer::testing::TempFolder home(trainer::testing::TempFolder::AsProgramFolder::Yes);
    home.Write("word/book1.txt", EncipheredBook(NumberedWords(8000)));
    std::string marks = "[mark]\r\n";
    for (int i = 1; i <= 8000; ++i) marks += std::to_string(i) + "=" + (i % 3 ? "0" : "1") + "\r\n";
    home.Write("Mark/1.bak", marks);
    trainer::ResetState();
    trainer::State().MarkFolder = home.Path() + "Mark";
    trainer::State().BookWordCount = 8000;
    messages::testing::FakeMessages messages;
    for (auto _ : state) {
        // Unit 0 with 8,000 words per unit is the whole book; no voice is passed.
        trainer::LoadUnitWords(trainer::State(), messages, {1, 8000, 0}, nullptr);
        // Using the words' data keeps the load from being optimized away.
        benchmark::DoNotOptimize(trainer::State().ReadingWords.data());
    }
}
// Times are reported in milliseconds.
BENCHMARK(BM_LoadLargestUnit)->Unit(benchmark::kMillisecond);
