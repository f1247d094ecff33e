#pragma once
// One line of a word book: a word or a meaning, stored as comma-separated decimal byte values
// ("12,250,7,..."), enciphered in 8-byte blocks with the block cipher of des.h.
//
// The plain bytes hold one character per pair of bytes, high byte first: a single-byte character
// is 0 followed by its code ("a" is 0, 97), a double-byte GBK character its lead byte followed by
// its trail byte. Zero bytes fill the text up to the end of its last block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cipher/des.h"

namespace cipher {

// The key string of every shipped word book: "词书密钥", whose GBK form is B4 CA CA E9 C3 DC D4 BF.
inline constexpr std::string_view kWordBookKey = "词书密钥";

// The most a word book (word/book<N>.txt) is read to: two enciphered lines of a few hundred bytes
// for each of up to a million words, twice that in UTF-16. The trainer and the battle take books
// up to the same size, so every unit the trainer offers can be fought; a larger file is no word
// book and is refused before it is read.
inline constexpr std::uint64_t kMostWordBookBytes = std::uint64_t{1} << 30;

// The most one line of a word book holds as stored. A word or a meaning takes a few hundred bytes;
// this still takes a line of 4,095 blocks, 32,760 numbers of three digits with their commas
// (131,039 bytes), twice that in UTF-16. A longer line is passed over unread: it is never held
// whole or deciphered.
inline constexpr std::size_t kMostWordLineBytes = std::size_t{256} << 10;

// The outcome of deciphering or enciphering one line. When ok, text holds the result; otherwise
// error says, in English, what was wrong with the input (for example
// "item 3 (\"25x\") is not a number from 0 to 255"), and text is empty.
struct WordLineResult {
    bool ok = false;
    std::string text;
    std::string error;

    explicit operator bool() const { return ok; }
    static WordLineResult Success(std::string text) { return {true, std::move(text), {}}; }
    static WordLineResult Failure(std::string error) { return {false, {}, std::move(error)}; }
};

// A key text made ready for many lines: the key bytes and the key schedule are worked out once,
// so that a whole book is deciphered with one of these. Decode and Encode behave as
// DecodeWordLine and EncodeWordLine below with the key text given here.
class WordLineCipher {
public:
    explicit WordLineCipher(std::string_view keyText);
    WordLineResult Decode(std::string_view line) const;
    WordLineResult Encode(std::string_view text) const;

private:
    DesCipher des_;
};

// Deciphers one enciphered line with the key text (UTF-8; use kWordBookKey for the word books)
// and returns its text in UTF-8.
//  - Every item between commas must be a decimal number from 0 to 255 written with digits only;
//    any other item, an empty one included, fails the call and nothing is deciphered.
//  - An empty line gives "".
//  - Any number of items; a count that is not a multiple of 8 is padded with zero bytes.
//  - The text is trimmed of leading and trailing blanks, then the characters with codes 0 and
//    255 are removed wherever they stand (so a blank just before the padding stays). Both steps
//    work on the character codes, before the conversion to UTF-8.
//  - A code that is no character of the GBK code page becomes U+FFFD.
WordLineResult DecodeWordLine(std::string line, std::string_view key);

// The inverse: enciphers a UTF-8 text into one line of comma-separated byte values, always a
// whole number of 8-byte blocks. Fails when the text holds a character GBK cannot represent.
// DecodeWordLine gives the text back unless it starts with a blank, ends with a blank that
// fills its last block exactly, or holds NUL characters.
WordLineResult EncodeWordLine(std::string_view text, std::string_view key);

}  // namespace cipher
