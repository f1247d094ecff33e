/*
 * Tests the word-book line format: comma-separated decimal bytes of whole DES blocks, deciphered
 * with the word-book key. Lines are built from chosen plain bytes through DesEncrypt. This lets
 * the decoding rules (character pairs, trimming, dropping codes 0 and 255, replacing unmappable
 * codes) be checked apart from EncodeWordLine. Round trips, error messages that name the bad item,
 * key handling and a reusable WordLineCipher are checked as well.
 */
#include "cipher/word_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cipher/des.h"
#include "platform/codepage/codepage.h"

namespace cipher {
namespace {

// An enciphered line for chosen plain bytes (padded with zeros to whole blocks).
std::string LineFor(std::vector<uint8_t> plain, std::string_view key = kWordBookKey) {
    // Joins the cipher bytes as decimal numbers with no blanks; cipher bytes 7 and 200 give
    // "7,200".
    std::vector<uint8_t> cipher;
    DesEncrypt(plain, key, cipher);
    std::string line;
    for (size_t i = 0; i < cipher.size(); ++i) line += (i ? "," : "") + std::to_string(cipher[i]);
    return line;
}

// Marks the test failed on an error but goes on, returning whatever text the result holds.
std::string Decoded(const std::string& line, std::string_view key = kWordBookKey) {
    WordLineResult r = DecodeWordLine(line, key);
    EXPECT_TRUE(r.ok) << r.error;
    return r.text;
}

TEST(WordLineTest, KeyStringIsTheFourCharactersOfTheWordBooks) {
    // The key text must come out as eight GBK bytes, a full DES key with no zero fill.
    EXPECT_EQ(codepage::Utf8ToGbk(kWordBookKey), std::string("\xB4\xCA\xCA\xE9\xC3\xDC\xD4\xBF"));
}

TEST(WordLineTest, EncodeThenDecodeGivesTheTextBack) {
    const char* texts[] = {"a",
                           "apple",
                           "n. 苹果",
                           "don't",
                           "T-shirt",
                           "a/an",
                           "What?",
                           "Mr.",
                           "abcd",
                           "abcde",
                           "ice cream",
                           "go ",
                           "v. 跑；n. 跑步",
                           "词书密钥",
                           "adj. 好的，优秀的",
                           "x 中 y 文 z",
                           "€5"};
    for (const char* text : texts) {
        WordLineResult line = EncodeWordLine(text, kWordBookKey);
        ASSERT_TRUE(line.ok) << text;
        EXPECT_EQ(Decoded(line.text), text);
        // The second decode must match the first, so decoding keeps nothing between calls.
        EXPECT_EQ(Decoded(line.text), text) << "a second call must give the same text";
    }
}

TEST(WordLineTest, EncodedLinesAreWholeBlocksOfDecimalBytes) {
    WordLineResult line = EncodeWordLine("abcde", kWordBookKey);  // 10 plain bytes, two blocks
    ASSERT_TRUE(line.ok);
    // Two blocks are 16 numbers and so 15 commas, and nothing but digits and commas may appear.
    EXPECT_EQ(std::count(line.text.begin(), line.text.end(), ','), 15);
    EXPECT_EQ(line.text.find_first_not_of("0123456789,"), std::string::npos);
}

TEST(WordLineTest, EncodeRefusesCharactersGbkCannotHold) {
    // The emoji has no GBK code, so encoding must fail and say why.
    WordLineResult line = EncodeWordLine("smile 😀", kWordBookKey);
    EXPECT_FALSE(line.ok);
    EXPECT_FALSE(line.error.empty());
}

// The plain bytes are read as pairs. A 0 byte followed by a code is a single-byte character; two
// bytes that are both non-zero are one double-byte GBK character.
struct DecodeCase {
    const char* name;
    std::vector<uint8_t> plain;
    std::string expected;
};

TEST(WordLineTest, DecodesCharacterPairsTrimsAndDropsPadding) {
    // Trimming sees the padding's code 0 as the last character, so a blank goes only when it ends
    // the block data itself. "go " in six bytes keeps its blank because two zero bytes follow it;
    // "abc " in exactly eight bytes loses it.
    const DecodeCase cases[] = {
        {"single-byte pair", {0, 65}, "A"},
        {"double-byte pair", {0xB4, 0xCA}, "词"},
        {"mixed", {0, 'n', 0, '.', 0, ' ', 0xC6, 0xBB, 0xB9, 0xFB}, "n. 苹果"},
        {"trailing blank before padding stays", {0, 'g', 0, 'o', 0, ' '}, "go "},
        {"leading blank trimmed", {0, ' ', 0, ' ', 0, 'g', 0, 'o'}, "go"},
        {"blank that ends the block trimmed", {0, 'a', 0, 'b', 0, 'c', 0, ' '}, "abc"},
        {"code 255 removed", {0, 'a', 0, 255, 0, 'b', 0, 255}, "ab"},
        {"code 0 inside removed", {0, 'a', 0, 0, 0, 'b'}, "ab"},
        {"a real question mark stays", {0, '?', 0, 255}, "?"},
        {"trimming runs before the zeros go", {0, 'a', 0, 0, 0, ' '}, "a "},
        {"only padding", {0, 0}, ""},
        {"code outside the code page",
         {0, 0x81, 0, 'z'},
         "\xEF\xBF\xBD"
         "z"},
        {"double-byte code outside the code page",
         {0xFF, 0xFE, 0, 'z'},
         "\xEF\xBF\xBD"
         "z"},
        {"lone high byte does not join its neighbour", {0, 0xB4, 0, 0xCA}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(Decoded(LineFor(c.plain)), c.expected) << c.name;
    }
}

TEST(WordLineTest, LineOfNineNumbersIsTwoBlocks) {
    // Five characters make ten plain bytes, padded to two blocks of 8 numbers.
    std::string twoBlocks = LineFor({0, 'h', 0, 'e', 0, 'l', 0, 'l', 0, 'o'});
    // Cutting the line to 9 items leaves a second block of one number and seven zeros; what it
    // deciphers to is noise, but the first block is untouched and the call succeeds.
    size_t pos = 0;
    // pos ends just past the ninth comma, so cutting one before it keeps nine numbers.
    for (int i = 0; i < 9; ++i) pos = twoBlocks.find(',', pos) + 1;
    std::string nine = twoBlocks.substr(0, pos - 1);
    WordLineResult r = DecodeWordLine(nine, kWordBookKey);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text.substr(0, 4), "hell");
}

TEST(WordLineTest, EmptyLineGivesEmptyText) {
    // No items means no blocks: the text is empty and the call succeeds, unlike "," and " " below,
    // which fail.
    WordLineResult r = DecodeWordLine("", kWordBookKey);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, "");
}

TEST(WordLineTest, MalformedItemsFailWithAReportableError) {
    struct Bad {
        std::string line;
        std::string mentions;
    };
    // Each item must be 0 .. 255 in plain decimal digits. Signs, blanks, decimal points, other
    // separators, a trailing CR, empty items and overflowing numbers all fail. The message names
    // the item by its 1-based position, quoted as in item 1 ("256").
    const Bad cases[] = {
        {",", "item 1 is empty"},
        {"1,,2", "item 2 is empty"},
        {"1,2,", "item 3 is empty"},
        {"256", "item 1 (\"256\")"},
        {"1,-1", "item 2 (\"-1\")"},
        {"+5", "item 1"},
        {" 5", "item 1"},
        {"5 ", "item 1"},
        {"5.0", "item 1"},
        {"abc", "item 1"},
        {"1;2", "item 1"},
        {"1,99999999999999999999999999999", "item 2"},
        {"1,2\r", "item 2"},
        {" ", "item 1"},
    };
    for (const Bad& c : cases) {
        WordLineResult r = DecodeWordLine(c.line, kWordBookKey);
        EXPECT_FALSE(r.ok) << c.line;
        // A failed line gives no partial text.
        EXPECT_TRUE(r.text.empty());
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.line << ": " << r.error;
    }
}

TEST(WordLineTest, ShortKeysAreZeroFilledAndLongKeysCut) {
    // Enciphered with the key filled out to 8 bytes by hand. Decoding with "ab" must reach the
    // same key, which shows short keys are zero-filled.
    std::string shortKey = LineFor({0, 'o', 0, 'k'}, std::string_view("ab\0\0\0\0\0\0", 8));
    EXPECT_EQ(Decoded(shortKey, "ab"), "ok");

    // Only the first 8 bytes count, so a longer key that starts with the same 8 digits deciphers
    // the line.
    std::string longKey = EncodeWordLine("cut", "12345678").text;
    EXPECT_EQ(Decoded(longKey, "123456789 and more"), "cut");

    std::string wordBook = EncodeWordLine("book", kWordBookKey).text;
    // A different key must not give the word back.
    EXPECT_NE(DecodeWordLine(wordBook, "another").text, "book");
}

TEST(WordLineTest, VeryLongLinesHaveNoBlockLimit) {
    std::string text(16400, 'a');  // 32,800 plain bytes: 4,100 blocks
    // A double-byte character deep in the line checks that the pairs stay aligned across thousands
    // of blocks.
    text.replace(8000, 2, "中");
    WordLineResult line = EncodeWordLine(text, kWordBookKey);
    ASSERT_TRUE(line.ok);
    EXPECT_EQ(Decoded(line.text), text);
}

TEST(WordLineTest, OneCipherDecodesAWholeBookLineByLine) {
    // Words and meanings in book order, with a broken line between them: a cipher made once
    // gives every line what DecodeWordLine gives it, and a failure leaves no trace behind.
    const WordLineCipher book(kWordBookKey);
    const std::vector<std::string> texts = {"apple", "n. 苹果", "go ", "v. 跑；n. 跑步", "", "x 中 y 文 z"};
    std::vector<std::string> lines;
    for (const std::string& text : texts) lines.push_back(book.Encode(text).text);
    // A broken line at index 2. It is removed again from the decoded list before comparing.
    lines.insert(lines.begin() + 2, "1,2,x");
    for (const std::string& line : lines) {
        const WordLineResult once = book.Decode(line);
        const WordLineResult alone = DecodeWordLine(line, kWordBookKey);
        EXPECT_EQ(once.ok, alone.ok) << line;
        EXPECT_EQ(once.text, alone.text) << line;
        EXPECT_EQ(once.error, alone.error) << line;
    }
    std::vector<std::string> decoded;
    for (const std::string& line : lines) decoded.push_back(book.Decode(line).text);
    decoded.erase(decoded.begin() + 2);
    EXPECT_EQ(decoded, texts);
    // Used as a condition, a failed result counts as false.
    EXPECT_FALSE(book.Decode("1,2,x"));
    // A cipher made from a short key text decodes a line enciphered with that text, both
    // zero-filled the same way.
    EXPECT_EQ(WordLineCipher("key").Decode(LineFor({0, 'o', 0, 'k'}, "key")).text, "ok");
}

}  // namespace
}  // namespace cipher
