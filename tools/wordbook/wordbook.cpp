/*
 * Turns UTF-8 word lists into enciphered word books and back, and drives both from a command line.
 * EncodeBook strips a byte-order mark and splits the text into lines. It checks each line for
 * exactly one TAB between a non-empty word and meaning, then enciphers each field with the cipher
 * library and deciphers it again to confirm it comes back unchanged. DecodeBook deciphers each
 * book line in turn. Run parses the options, validates the key, reads the whole file, dispatches
 * to one of the two, and sets out only on success. The whole output is therefore built before
 * anything is printed.
 */
#include "tools/wordbook/wordbook.h"

#include <cstring>
#include <optional>

#include "cipher/word_line.h"
#include "platform/codepage/codepage.h"
#include "platform/files/read_file.h"
#include "platform/text/byte_order_mark.h"
#include "platform/text/line_reader.h"

namespace wordbook {
namespace {

constexpr std::string_view kUsage =
    "usage: wordbook [--key TEXT] encode FILE\n"
    "       wordbook [--key TEXT] decode FILE\n"
    "encode: FILE holds UTF-8 lines \"word<TAB>meaning\"; prints the enciphered word book (GBK, CR LF)\n"
    "decode: FILE is a word book; prints the text of each line in UTF-8\n"
    "--key:  the key text (default: the key of the shipped word books)\n";

// Builds a failed result with empty output and a "line N: " prefix. Callers pass 1-based line
// numbers.
BookResult Fail(size_t lineNumber, const std::string& message) {
    return {false, {}, "line " + std::to_string(lineNumber) + ": " + message};
}

// Splits on LF and drops one CR before it. A last line without LF is kept, a final LF adds no
// empty line, and empty lines in the middle stay so that line numbers match the source. For
// example, "a\r\n\nb\n" gives {"a", "", "b"}, and empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Enciphers one field and makes sure the word book will give it back as written.
std::optional<std::string> EncodeField(std::string_view field, std::string_view what, std::string_view key,
                                       std::string& error) {
    cipher::WordLineResult line = cipher::EncodeWordLine(field, key);
    if (!line.ok) {
        error = "the " + std::string(what) + " \"" + std::string(field) +
                "\" holds a character GBK cannot represent (or is not valid UTF-8)";
        return std::nullopt;
    }
    // Deciphers with the same key and compares to the input, which catches fields whose text the
    // book would alter.
    cipher::WordLineResult back = cipher::DecodeWordLine(line.text, key);
    if (!back.ok || back.text != field) {
        error = "the " + std::string(what) + " \"" + std::string(field) +
                "\" would not come back as written (leading blank, trailing blank or NUL character)";
        return std::nullopt;
    }
    return line.text;
}

}  // namespace

BookResult EncodeBook(std::string_view source, std::string_view key) {
    // The byte-order mark is dropped before splitting so that the first word does not begin with
    // it.
    source.remove_prefix(text::Utf8MarkLength(source));
    std::vector<std::string_view> lines = SplitLines(source);
    if (lines.empty())
        return {false, {}, "the word list is empty"};

    std::string book;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        size_t tab = line.find('\t');
        // Rejects both a line with no TAB and one with a second TAB, so a single TAB always
        // separates word from meaning.
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) {
            return Fail(i + 1, "expected a word, one TAB and a meaning");
        }
        std::string_view word = line.substr(0, tab);
        std::string_view meaning = line.substr(tab + 1);
        if (word.empty())
            return Fail(i + 1, "the word is empty");
        if (meaning.empty())
            return Fail(i + 1, "the meaning is empty");
        // EncodeField fills this in only when it fails. The same string serves both calls because
        // each failure returns at once.
        std::string error;
        std::optional<std::string> wordLine = EncodeField(word, "word", key, error);
        if (!wordLine)
            return Fail(i + 1, error);
        std::optional<std::string> meaningLine = EncodeField(meaning, "meaning", key, error);
        if (!meaningLine)
            return Fail(i + 1, error);
        // Both fields end in CR LF. Any later failing line discards everything built so far.
        book += *wordLine + "\r\n" + *meaningLine + "\r\n";
    }
    return {true, std::move(book), {}};
}

BookResult DecodeBook(std::string_view book, std::string_view key) {
    // Fail uses the reader's line number, so a bad item is reported by the book line it sits on.
    text::LineReader reader{std::string(book)};
    std::string output;
    for (std::string line; reader.ReadLine(line);) {
        cipher::WordLineResult text = cipher::DecodeWordLine(line, key);
        if (!text.ok)
            return Fail(reader.LineNumber(), text.error);
        // Each field becomes one LF-ended line, so a book of N words gives 2N decoded lines.
        output += text.text + "\n";
    }
    return {true, std::move(output), {}};
}

int Run(const std::vector<std::string>& args, std::string& out, std::string& err) {
    // Starts with the shipped key. Each --key overwrites it, so the last one given wins.
    std::string key(cipher::kWordBookKey);
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--key") {
            if (i + 1 == args.size()) {
                err = "wordbook: --key needs a text\n" + std::string(kUsage);
                return 2;
            }
            // Skips the key's text so that a key such as "encode" is not taken as the command.
            key = args[++i];
        } else if (args[i] == "--help" || args[i] == "-h") {
            out = kUsage;
            return 0;
        } else {
            rest.push_back(args[i]);
        }
    }
    // Exactly a command and a file must remain after the options. Anything else prints the usage
    // and gives status 2.
    if (rest.size() != 2 || (rest[0] != "encode" && rest[0] != "decode")) {
        err = std::string(kUsage);
        return 2;
    }
    // The key is checked before the file is read, so an unusable key fails with status 1 even for
    // an unreadable file.
    if (!codepage::Utf8ToGbk(key)) {
        err = "wordbook: the key holds a character GBK cannot represent\n";
        return 1;
    }
    const std::string& path = rest[1];
    const files::FileBytes bytes = files::ReadFileBytes(path);
    if (!bytes) {
        err = "wordbook: cannot read " + path + ": " + bytes.why + "\n";
        return 1;
    }
    // Output is set only after a successful encode or decode, so a failure leaves out untouched.
    BookResult result = rest[0] == "encode" ? EncodeBook(*bytes, key) : DecodeBook(*bytes, key);
    if (!result.ok) {
        err = "wordbook: " + path + ": " + result.error + "\n";
        return 1;
    }
    out = std::move(result.output);
    return 0;
}

}  // namespace wordbook
