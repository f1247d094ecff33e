#pragma once
// The tables of the DES-type block cipher that protects the word books.
//
// Every table holds the values of FIPS 46 (DES) with one exception: in the word-book variant the
// 48th entry of the expansion table E selects bit 31 of the right half instead of bit 1. The
// stored word books depend on that entry, so it is part of their format. The FIPS 46 variant is
// kept so the cipher core can be checked against the published known answers.
//
// Permutation tables hold zero-based bit positions (the FIPS 46 value minus 1). Bits are numbered
// from the most significant bit of the first byte.
#include <array>
#include <cstdint>

namespace cipher {

enum class DesVariant {
    WordBook,  // E's last entry is bit 31; no exchange of the halves after the last round
    Fips46,    // the standard, for checking the core against known answers
};

struct DesTables {
    std::array<uint8_t, 64> IP;                // initial permutation
    std::array<uint8_t, 64> FinalPermutation;  // IP^-1
    std::array<uint8_t, 48> E;                 // expansion of a 32-bit half to 48 bits
    std::array<uint8_t, 32> P;                 // permutation of the S-box output
    // S-box j, row, column: a 4-bit value.
    std::array<std::array<std::array<uint8_t, 16>, 4>, 8> S;
    std::array<uint8_t, 56> PC1;     // key bits to C0 D0 (the low bit of each key byte is left out)
    std::array<uint8_t, 48> PC2;     // Cn Dn to the subkey Kn
    std::array<uint8_t, 16> Shifts;  // left rotations of C and D before each subkey
};

// The tables of the given variant. The values are constant, so every caller gets the same set.
const DesTables& InitDesTables(DesVariant variant = DesVariant::WordBook);

}  // namespace cipher
