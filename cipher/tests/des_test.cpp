/*
 * Checks the word-book DES against the standard and against itself: the shape of each table and
 * the single entry where the two table sets differ, the Fips46 variant's known answers, the
 * word-book variant as the standard without the final exchange of halves, agreement with a
 * bit-by-bit cipher written straight from the tables, and the padding, ECB and key-text rules of
 * the byte-array calls. Random keys and blocks come from generators with fixed seeds, so every run
 * checks the same values and a failure repeats.
 */
#include "cipher/des.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "cipher/des_tables.h"

namespace cipher {
namespace {

// Lays the value out big-endian, so the first key byte is its top byte: 0x0123456789ABCDEF gives
// the bytes 01 23 45 67 89 AB CD EF. This is how the standard writes keys and how DesCipher loads
// them.
DesKey KeyFromHex(uint64_t hex) {
    DesKey key{};
    for (int i = 7; i >= 0; --i) {
        key[static_cast<size_t>(i)] = static_cast<uint8_t>(hex & 0xFF);
        hex >>= 8;
    }
    return key;
}

// True when the table holds each of 0 .. n-1 exactly once. Sorting and comparing with 0, 1, ...,
// n-1 catches duplicates, missing values and a table of the wrong length alike.
template <size_t N>
bool IsPermutationOf(const std::array<uint8_t, N>& table, size_t n) {
    std::vector<uint8_t> sorted(table.begin(), table.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint8_t> expected(n);
    std::iota(expected.begin(), expected.end(), 0);
    return sorted == expected;
}

TEST(DesTablesTest, TablesAreWellFormed) {
    const DesTables& t = InitDesTables(DesVariant::Fips46);
    EXPECT_TRUE(IsPermutationOf(t.IP, 64));
    EXPECT_TRUE(IsPermutationOf(t.P, 32));
    // Output bit j of the final permutation is input bit FinalPermutation[j], so this holds
    // exactly when the two tables are inverse maps: IP followed by IP^-1 puts every bit back in
    // its place.
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(t.FinalPermutation[t.IP[i]], i) << "IP^-1 does not undo IP at " << i;
    // Each row of each S-box must be a permutation of the 4-bit values 0 .. 15.
    for (size_t j = 0; j < 8; ++j) {
        for (size_t row = 0; row < 4; ++row) {
            EXPECT_TRUE(IsPermutationOf(t.S[j][row], 16)) << "S" << j + 1 << " row " << row;
        }
    }
    // PC-1 must pick 56 distinct bits of the 64. Zero-based position 7 within a byte is that
    // byte's least significant bit.
    std::set<uint8_t> pc1(t.PC1.begin(), t.PC1.end());
    EXPECT_EQ(pc1.size(), 56u);
    for (uint8_t bit : t.PC1) EXPECT_NE(bit % 8, 7) << "PC-1 must leave out the low bit of each key byte";
    // PC-2 must pick 48 distinct bits, and all of them must lie inside the 56-bit C D value it
    // reads.
    std::set<uint8_t> pc2(t.PC2.begin(), t.PC2.end());
    EXPECT_EQ(pc2.size(), 48u);
    EXPECT_LT(*pc2.rbegin(), 56);
    // The rotations add up to 28, so after round sixteen C and D have come all the way round to C0
    // and D0.
    EXPECT_EQ(std::accumulate(t.Shifts.begin(), t.Shifts.end(), 0), 28);
}

// Pins the format down. Zero-based 30 is FIPS bit 31 and zero-based 0 is bit 1; every other entry
// and table is equal.
TEST(DesTablesTest, WordBookTablesDifferOnlyInTheLastExpansionEntry) {
    const DesTables& fips = InitDesTables(DesVariant::Fips46);
    const DesTables& book = InitDesTables(DesVariant::WordBook);
    EXPECT_EQ(fips.E[47], 0);   // bit 1
    EXPECT_EQ(book.E[47], 30);  // bit 31
    for (size_t i = 0; i < 47; ++i) EXPECT_EQ(book.E[i], fips.E[i]);
    EXPECT_EQ(book.IP, fips.IP);
    EXPECT_EQ(book.FinalPermutation, fips.FinalPermutation);
    EXPECT_EQ(book.P, fips.P);
    EXPECT_EQ(book.S, fips.S);
    EXPECT_EQ(book.PC1, fips.PC1);
    EXPECT_EQ(book.PC2, fips.PC2);
    EXPECT_EQ(book.Shifts, fips.Shifts);
}

// A key, a plain block and its enciphered block, each as a big-endian 64-bit value.
struct KnownAnswer {
    uint64_t key, plain, cipher;
};

TEST(DesCipherTest, StandardVariantGivesTheKnownAnswers) {
    const KnownAnswer answers[] = {
        {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
        {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},  // "Now is t"
        {0x0E329232EA6D0D73, 0x8787878787878787, 0x0000000000000000},
    };
    for (const KnownAnswer& a : answers) {
        DesCipher des(KeyFromHex(a.key), DesVariant::Fips46);
        EXPECT_EQ(des.EncryptBlock(a.plain), a.cipher) << std::hex << a.key;
        EXPECT_EQ(des.DecryptBlock(a.cipher), a.plain) << std::hex << a.key;
    }
}

// A plain 64-bit permutation, kept apart from the cipher's byte lookups so the test does not lean
// on the code it checks.
uint64_t PermuteBlock(uint64_t in, const std::array<uint8_t, 64>& table) {
    uint64_t out = 0;
    for (uint8_t p : table) out = (out << 1) | ((in >> (63 - p)) & 1u);
    return out;
}

// Swaps the top and bottom 32 bits, so L R becomes R L.
uint64_t ExchangeHalves(uint64_t v) {
    return (v << 32) | (v >> 32);
}

// Deciphering a word-book block is the standard decipherment, with the word-book tables, of the
// block whose permuted halves have been exchanged; enciphering leaves out the final exchange.
TEST(DesCipherTest, WordBookVariantIsTheStandardWithoutTheFinalExchange) {
    const DesTables& book = InitDesTables(DesVariant::WordBook);
    std::mt19937_64 random(7);
    // 200 key and block pairs from a fixed seed.
    for (int i = 0; i < 200; ++i) {
        DesKey key = KeyFromHex(random());
        uint64_t block = random();
        DesCipher wordBook(key, DesVariant::WordBook);
        // The word-book tables with the standard's exchange after round sixteen. Its rounds match
        // wordBook's; only the final step differs.
        DesCipher standardStructure(key, book, true);

        // IP, then exchange the halves, then IP^-1. The result is the block whose permuted halves
        // are swapped.
        uint64_t exchanged =
            PermuteBlock(ExchangeHalves(PermuteBlock(block, book.IP)), book.FinalPermutation);
        EXPECT_EQ(wordBook.DecryptBlock(block), standardStructure.DecryptBlock(exchanged));
        // The standard output with its permuted halves exchanged again. This cancels the exchange
        // the standard adds after the last round.
        EXPECT_EQ(wordBook.EncryptBlock(block),
                  PermuteBlock(ExchangeHalves(PermuteBlock(standardStructure.EncryptBlock(block), book.IP)),
                               book.FinalPermutation));
        EXPECT_EQ(wordBook.DecryptBlock(wordBook.EncryptBlock(block)), block);
    }
}

// The cipher done bit by bit from the tables, the way the standard writes it down.
uint64_t Bits(uint64_t in, unsigned width, const uint8_t* table, size_t n) {
    uint64_t out = 0;
    // Entry numbering matches the cipher: entry 0 picks bit width-1 of the value, the most
    // significant bit.
    for (size_t i = 0; i < n; ++i) out = (out << 1) | ((in >> (width - 1 - table[i])) & 1u);
    return out;
}

// Rotates C and D one bit at a time and builds each subkey as it goes. It runs E, the S-boxes and
// P as separate steps, with none of DesCipher's byte lookups and none of its standard-expansion
// shortcut.
uint64_t ReferenceEncrypt(const DesTables& t, const DesKey& key, uint64_t block, bool finalExchange) {
    uint64_t k = 0;
    for (uint8_t b : key) k = (k << 8) | b;
    // PC-1 turns the 64-bit key into 56 bits: C is the top 28 and D the bottom 28.
    uint64_t cd = Bits(k, 64, t.PC1.data(), 56);
    uint32_t c = static_cast<uint32_t>(cd >> 28), d = static_cast<uint32_t>(cd & 0x0FFFFFFF);
    uint64_t lr = Bits(block, 64, t.IP.data(), 64);
    uint32_t l = static_cast<uint32_t>(lr >> 32), r = static_cast<uint32_t>(lr);
    for (size_t n = 0; n < 16; ++n) {
        for (unsigned s = 0; s < t.Shifts[n]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        const uint64_t subkey = Bits((uint64_t{c} << 28) | d, 56, t.PC2.data(), 48);
        const uint64_t x = Bits(r, 32, t.E.data(), 48) ^ subkey;
        uint32_t sboxes = 0;
        for (unsigned j = 0; j < 8; ++j) {
            const unsigned g = static_cast<unsigned>(x >> (42 - 6 * j)) & 0x3F;
            // The row is the group's outer bits and the column its middle four. For example, group
            // 33 (100001 in binary) gives row 3, column 0.
            sboxes = (sboxes << 4) | t.S[j][((g >> 4) & 2) | (g & 1)][(g >> 1) & 0x0F];
        }
        const uint32_t next = l ^ static_cast<uint32_t>(Bits(sboxes, 32, t.P.data(), 32));
        l = r;
        r = next;
    }
    // With the exchange the preoutput is R16 L16; without it, L16 R16.
    const uint64_t pre = finalExchange ? (uint64_t{r} << 32) | l : (uint64_t{l} << 32) | r;
    return Bits(pre, 64, t.FinalPermutation.data(), 64);
}

// Both table sets follow the neighbouring-bit expansion in their first 47 entries, so this loop
// drives DesCipher's StandardF path.
TEST(DesCipherTest, AgreesWithTheBitByBitCipherForBothTableSets) {
    std::mt19937_64 random(11);
    for (DesVariant variant : {DesVariant::WordBook, DesVariant::Fips46}) {
        const DesTables& tables = InitDesTables(variant);
        // The word-book tables run without the final exchange and the standard with it, as
        // DesCipher(key, variant) chooses.
        const bool exchange = variant == DesVariant::Fips46;
        for (int i = 0; i < 100; ++i) {
            const DesKey key = KeyFromHex(random());
            const uint64_t block = random();
            const DesCipher des(key, variant);
            const uint64_t expected = ReferenceEncrypt(tables, key, block, exchange);
            ASSERT_EQ(des.EncryptBlock(block), expected) << static_cast<int>(variant) << " " << i;
            ASSERT_EQ(des.DecryptBlock(expected), block) << static_cast<int>(variant) << " " << i;
        }
    }
    // Tables whose expansion groups are not runs of neighbouring bits.
    DesTables shuffled = InitDesTables(DesVariant::WordBook);
    // The swapped entries hold different bits, so the expansion is no longer runs of neighbouring
    // bits and DesCipher falls back to the general lookup through e.
    std::swap(shuffled.E[2], shuffled.E[9]);
    const DesKey key = KeyFromHex(0x0E329232EA6D0D73);
    const DesCipher des(key, shuffled, false);
    for (uint64_t block : {uint64_t{0}, uint64_t{0x8787878787878787}, uint64_t{0x0123456789ABCDEF}})
        EXPECT_EQ(des.EncryptBlock(block), ReferenceEncrypt(shuffled, key, block, false));
}

// Same key and structure; only E's last entry differs. At least one of the blocks 0 .. 63 must
// encipher differently, so that entry really reaches the output.
TEST(DesCipherTest, TheExpansionEntryChangesTheResult) {
    const DesTables& fips = InitDesTables(DesVariant::Fips46);
    DesKey key = KeyFromHex(0x133457799BBCDFF1);
    DesCipher wordBook(key, DesVariant::WordBook);
    DesCipher fipsE(key, fips, false);
    int differing = 0;
    for (uint64_t block = 0; block < 64; ++block)
        differing += wordBook.EncryptBlock(block) != fipsE.EncryptBlock(block);
    EXPECT_GT(differing, 0);
}

// DesDecrypt grows the caller's vector: 1 and 7 become 8, 8 stays 8, 9 and 16 become 16, and 17
// becomes 24. The three bytes already in out are replaced, not appended to.
TEST(DesDecryptTest, PadsTheCallersArrayToWholeBlocks) {
    for (size_t n : {1u, 7u, 8u, 9u, 16u, 17u}) {
        std::vector<uint8_t> data(n, 0x5A);
        std::vector<uint8_t> out{1, 2, 3};
        DesDecrypt(data, "key", out);
        size_t padded = (n + 7) / 8 * 8;
        ASSERT_EQ(data.size(), padded) << n;
        EXPECT_EQ(out.size(), padded) << n;
        // The bytes added past n must be zeros.
        EXPECT_TRUE(
            std::all_of(data.begin() + static_cast<long>(n), data.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST(DesDecryptTest, EncryptThenDecryptGivesTheBytesBackBlockByBlock) {
    std::vector<uint8_t> plain(40);
    // The values run from 200 up to 255 and wrap past 0, so high bytes and zero bytes both appear.
    std::iota(plain.begin(), plain.end(), 200);  // wraps past 255
    // ECB: equal plain blocks give equal cipher blocks.
    std::copy(plain.begin(), plain.begin() + 8, plain.begin() + 8);
    std::vector<uint8_t> cipher, back;
    // A copy, because DesEncrypt pads its input in place. 40 bytes are already whole blocks, so
    // nothing is added.
    std::vector<uint8_t> input = plain;
    DesEncrypt(input, "词书密钥", cipher);
    ASSERT_EQ(cipher.size(), 40u);
    // Blocks 0 and 1 hold equal plain bytes, so their cipher blocks match. Block 2 holds other
    // bytes, so its cipher block differs.
    EXPECT_TRUE(std::equal(cipher.begin(), cipher.begin() + 8, cipher.begin() + 8));
    EXPECT_FALSE(std::equal(cipher.begin(), cipher.begin() + 8, cipher.begin() + 16));
    DesDecrypt(cipher, "词书密钥", back);
    EXPECT_EQ(back, plain);
}

// The key text is converted to GBK, not taken as UTF-8 bytes. Four Chinese characters fill all
// eight bytes and extra text is cut. Short text is zero-filled: three ASCII letters and one
// two-byte character give five bytes and three zeros.
TEST(DesKeyTest, KeyTextIsCutOrZeroFilledToEightGbkBytes) {
    EXPECT_EQ(DesKeyFromText("词书密钥"), (DesKey{0xB4, 0xCA, 0xCA, 0xE9, 0xC3, 0xDC, 0xD4, 0xBF}));
    EXPECT_EQ(DesKeyFromText("词书密钥 and more"), DesKeyFromText("词书密钥"));
    EXPECT_EQ(DesKeyFromText("ab"), (DesKey{'a', 'b', 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DesKeyFromText(""), DesKey{});
    EXPECT_EQ(DesKeyFromText("abc词"), (DesKey{'a', 'b', 'c', 0xB4, 0xCA, 0, 0, 0}));
}

}  // namespace
}  // namespace cipher
