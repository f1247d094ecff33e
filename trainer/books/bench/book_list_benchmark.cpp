// Reading a book list whose rows all name one large word book: the book's words are counted once.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/messages/testing/fake_messages.h"
#include "trainer/books/book_list.h"
#include "trainer/core/testing/temp_folder.h"

namespace {

// range(0) rows of book.txt, each naming word/book1.txt, a word book of 500,000 words (20 MB).
void BM_BookListOfRowsNamingOneLargeBook(benchmark::State& bench) {
    trainer::testing::TempFolder folder;
    std::string words;
    for (int i = 0; i < 500000; ++i) words += "enciphered word line\r\nenciphered meaning\r\n";
    folder.Write("word/book1.txt", words);
    const int rows = static_cast<int>(bench.range(0));
    std::string list = std::to_string(rows) + "\r\n";
    for (int i = 0; i < rows; ++i) list += "1\r\nBook " + std::to_string(i) + "\r\n1000\r\n";
    folder.Write("book.txt", list);
    messages::testing::ScopedFakeMessages messages;
    for (auto _ : bench) {
        trainer::BookSelection books;
        benchmark::DoNotOptimize(books.LoadBookList(folder.File("book.txt")));
    }
}
BENCHMARK(BM_BookListOfRowsNamingOneLargeBook)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
