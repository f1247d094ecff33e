// Writing one value into a large settings file: read, edit and replace the whole file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini/profile.h"
#include "platform/testing/temp_folder.h"

namespace fs = std::filesystem;

// A file of range(0) MB: a section with one key, then nothing but empty lines.
static void BM_SetInFileOfEmptyLines(benchmark::State& bench) {
    platform_testing::TempFolder folder;
    const std::string path = folder.File("save.log");
    std::string bytes = "[set]\r\nBook=1\r\n";
    bytes.resize(static_cast<size_t>(bench.range(0)) << 20, '\n');
    for (size_t i = 14; i + 1 < bytes.size(); i += 2) bytes[i] = '\r';
    std::ofstream(path, std::ios::binary) << bytes;
    int n = 0;
    for (auto _ : bench)
        benchmark::DoNotOptimize(ini::WriteProfileString(path, "set", "Book", std::to_string(++n)));
    bench.SetBytesProcessed(bench.iterations() * bench.range(0) << 20);
}
BENCHMARK(BM_SetInFileOfEmptyLines)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// Finding a key in 10 MB of one shape, held in memory: the first look-up builds the index.
static void BM_FirstLookUp(benchmark::State& bench, std::string (*line)(size_t)) {
    std::string bytes = "[set]\r\nBook=1\r\n";
    for (size_t i = 0; bytes.size() < (10u << 20); ++i) bytes += line(i);
    for (auto _ : bench) {
        ini::ProfileDocument doc(bytes);
        benchmark::DoNotOptimize(doc.GetRaw("set", "Book"));
    }
}
BENCHMARK_CAPTURE(BM_FirstLookUp, keys, [](size_t i) {
    return std::to_string(i) + "=1\r\n";
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstLookUp, sections, [](size_t i) {
    return "[" + std::to_string(i) + "]\r\n";
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstLookUp, bare_sections_of_a_key, [](size_t) -> std::string {
    return "[\n=\n";
})->Unit(benchmark::kMillisecond);
