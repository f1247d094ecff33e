// Deciphering a whole word book of 8,000 words (16,000 lines), the largest unit the trainer
// offers, as the trainer and the battle do when they load it: one cipher for the whole book.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cipher/word_line.h"
#include "platform/text/line_reader.h"

namespace {

constexpr int kWords = 8000;

std::string MadeUpWord(int n) {
    std::string word;
    for (int i = 0; i < 7 + n % 5; ++i) {
        word += static_cast<char>('a' + n % 26);
        n = n / 3 + 7 * i + 1;
    }
    return word;
}

const char* const kMeanings[] = {"n. 苹果",           "v. 跑；n. 跑步", "adj. 美丽的",  "adv. 很快地",
                                 "n. 图书馆，藏书室", "prep. 在……之间", "v. 照顾，关心"};

// The book as it lies on disk: two enciphered lines per word, CR LF.
std::string MakeBookFile() {
    std::string file;
    for (int i = 0; i < kWords; ++i) {
        file += cipher::EncodeWordLine(MadeUpWord(i), cipher::kWordBookKey).text + "\r\n";
        file += cipher::EncodeWordLine(kMeanings[i % 7], cipher::kWordBookKey).text + "\r\n";
    }
    return file;
}

const std::string& BookFile() {
    static const std::string file = MakeBookFile();
    return file;
}

void BM_DecodeWholeBook(benchmark::State& state) {
    std::vector<std::string> lines;
    text::LineReader reader(BookFile());
    for (std::string line; reader.ReadLine(line);) lines.push_back(line);
    for (auto _ : state) {
        const cipher::WordLineCipher book(cipher::kWordBookKey);
        for (const std::string& line : lines) {
            benchmark::DoNotOptimize(book.Decode(line));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_DecodeWholeBook)->Unit(benchmark::kMillisecond);

void BM_ReadAndDecodeWholeBook(benchmark::State& state) {
    for (auto _ : state) {
        const cipher::WordLineCipher book(cipher::kWordBookKey);
        text::LineReader reader(BookFile());
        for (std::string line; reader.ReadLine(line);) {
            benchmark::DoNotOptimize(book.Decode(line));
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * kWords);
}
BENCHMARK(BM_ReadAndDecodeWholeBook)->Unit(benchmark::kMillisecond);

}  // namespace
