#pragma once
// The block cipher of the word books: DES in ECB mode (FIPS 46 tables, key schedule and round
// function) with two differences the stored books depend on:
//   - the 48th entry of the expansion table selects bit 31 instead of bit 1 (see des_tables.h);
//   - encipherment leaves out the exchange of the two halves after the sixteenth round, so
//     decipherment starts from the permuted block with its halves exchanged.
// DesVariant::Fips46 runs the unchanged standard, which lets tests check the core against the
// published known answers.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cipher/des_tables.h"

namespace cipher {

using DesKey = std::array<uint8_t, 8>;

// The key bytes of a key text: the text (UTF-8) in the GBK code page, cut to its first 8 bytes
// or filled up to 8 with zero bytes. A character GBK cannot hold counts as "?".
DesKey DesKeyFromText(std::string_view keyText);

// One key schedule, ready to encipher and decipher 64-bit blocks. Bit 1 of a block is the most
// significant bit of the value, which is its first byte read big-endian.
class DesCipher {
public:
    explicit DesCipher(const DesKey& key, DesVariant variant = DesVariant::WordBook);
    // Any tables (which must outlive the object) with either structure: finalExchange true is
    // the standard's (preoutput R16 L16),
    // false the word books' (L16 R16).
    DesCipher(const DesKey& key, const DesTables& tables, bool finalExchange);

    uint64_t EncryptBlock(uint64_t block) const;
    uint64_t DecryptBlock(uint64_t block) const;

    struct Lookup;  // the tables turned into byte-indexed lookups, made once per table set

private:
    uint32_t F(uint32_t half, uint64_t subkey) const;

    std::shared_ptr<const Lookup> lookup_;
    bool finalExchange_;
    std::array<uint64_t, 16> subkeys_{};  // K1 .. K16, 48 bits each
};

// Grows data in place with zero bytes to whole 8-byte blocks (nothing is added when it already
// is), then sets out to the deciphered blocks, same length. Every block stands alone (ECB).
// Any number of blocks. The key is a key text (DesKeyFromText) or a cipher made once for many
// calls.
void DesDecrypt(std::vector<uint8_t>& data, std::string_view key, std::vector<uint8_t>& out);
void DesDecrypt(std::vector<uint8_t>& data, const DesCipher& des, std::vector<uint8_t>& out);
// The same with the deciphered blocks left in data.
void DesDecryptInPlace(std::vector<uint8_t>& data, const DesCipher& des);

// The inverse of DesDecrypt: pads data the same way and sets out to the enciphered blocks.
void DesEncrypt(std::vector<uint8_t>& data, std::string_view key, std::vector<uint8_t>& out);
void DesEncrypt(std::vector<uint8_t>& data, const DesCipher& des, std::vector<uint8_t>& out);

}  // namespace cipher
