#pragma once
// The word-book tool: enciphers word lists into word books and deciphers word books back.
//
//   wordbook [--key TEXT] encode FILE   FILE holds UTF-8 lines "word<TAB>meaning"; prints the
//                                       book: two enciphered lines per word, CR LF.
//   wordbook [--key TEXT] decode FILE   FILE is a word book; prints the deciphered text of each
//                                       line, one line each, in UTF-8.
//
// The key defaults to the word-book key string. Bad input stops the tool with a message that
// names the line, exit status 1, and nothing on standard output: the whole output is built
// before any of it is written.
#include <string>
#include <string_view>
#include <vector>

namespace wordbook {

struct BookResult {
    bool ok = false;
    std::string output;  // the whole output when ok
    std::string error;   // "line N: what is wrong" when not ok
};

// Enciphers a word list (UTF-8; a leading byte-order mark and CR before LF are allowed). Every
// line must be a non-empty word, one TAB and a non-empty meaning, each of which must be
// representable in GBK and come back unchanged from the word book.
BookResult EncodeBook(std::string_view source, std::string_view key);

// Deciphers every line of a word book.
BookResult DecodeBook(std::string_view book, std::string_view key);

// The whole command line (arguments after the program name). Fills out and err and returns the
// exit status: 0 done, 1 bad input or unreadable file, 2 wrong usage.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace wordbook
