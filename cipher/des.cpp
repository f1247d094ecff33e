#include "cipher/des.h"

#include <utility>

#include "platform/codepage/codepage.h"

namespace cipher {
namespace {

// Output bit i (counted from the most significant end) is input bit table[i] of an input that is
// inWidth bits wide.
template <size_t N>
uint64_t Permute(uint64_t in, unsigned inWidth, const std::array<uint8_t, N>& table) {
    uint64_t out = 0;
    for (uint8_t p : table) out = (out << 1) | ((in >> (inWidth - 1 - p)) & 1u);
    return out;
}

// A bit permutation applied a byte at a time: entry [b][v] is the output of an input whose byte b
// (from the most significant end) is v and whose other bits are 0.
template <unsigned InBytes>
struct ByteLookup {
    std::array<std::array<uint64_t, 256>, InBytes> entries;

    template <size_t N>
    explicit ByteLookup(const std::array<uint8_t, N>& table) {
        for (unsigned b = 0; b < InBytes; ++b) {
            for (unsigned v = 0; v < 256; ++v) {
                entries[b][v] = Permute(uint64_t{v} << (8 * (InBytes - 1 - b)), 8 * InBytes, table);
            }
        }
    }
    uint64_t operator()(uint64_t in) const {
        uint64_t out = 0;
        for (unsigned b = 0; b < InBytes; ++b) out |= entries[b][(in >> (8 * (InBytes - 1 - b))) & 0xFF];
        return out;
    }
};

uint32_t Rotate28(uint32_t v, unsigned by) {
    return ((v << by) | (v >> (28 - by))) & 0x0FFFFFFFu;
}

uint64_t LoadBlock(const uint8_t* bytes) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[i];
    return v;
}

void StoreBlock(uint64_t v, uint8_t* bytes) {
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<uint8_t>(v & 0xFF);
        v >>= 8;
    }
}

void PadToBlocks(std::vector<uint8_t>& data) {
    if (data.size() % 8 != 0)
        data.resize((data.size() / 8 + 1) * 8, 0);
}

}  // namespace

struct DesCipher::Lookup {
    explicit Lookup(const DesTables& t)
        : shifts(t.Shifts), ip(t.IP), final(t.FinalPermutation), e(t.E), pc1(t.PC1), pc2(t.PC2) {
        // S-box j followed by P, for each 6-bit group.
        for (unsigned j = 0; j < 8; ++j) {
            for (unsigned group = 0; group < 64; ++group) {
                unsigned row = ((group >> 4) & 2u) | (group & 1u);
                unsigned column = (group >> 1) & 0x0F;
                uint64_t s = uint64_t{t.S[j][row][column]} << (28 - 4 * j);
                sp[j][group] = static_cast<uint32_t>(Permute(s, 32, t.P));
            }
        }
        // The standard expansion takes six neighbouring bits of the half for each group (round
        // from bit 32 to bit 1), so its groups are cut from the half written twice; only the
        // last bit may differ, as it does in the word books' table.
        standardE = true;
        for (unsigned i = 0; i + 1 < 48; ++i)
            standardE = standardE && t.E[i] == (4 * (i / 6) + i % 6 + 31) % 32;
        lastBitShift = static_cast<uint8_t>(31 - t.E[47]);
    }

    std::array<uint8_t, 16> shifts;
    ByteLookup<8> ip, final;
    ByteLookup<4> e;
    ByteLookup<8> pc1;
    ByteLookup<7> pc2;
    std::array<std::array<uint32_t, 64>, 8> sp{};
    bool standardE = false;
    uint8_t lastBitShift = 0;  // of the bit that ends the last group
};

namespace {

std::shared_ptr<const DesCipher::Lookup> LookupFor(const DesTables& tables) {
    static const auto wordBook =
        std::make_shared<const DesCipher::Lookup>(InitDesTables(DesVariant::WordBook));
    static const auto fips = std::make_shared<const DesCipher::Lookup>(InitDesTables(DesVariant::Fips46));
    if (&tables == &InitDesTables(DesVariant::WordBook))
        return wordBook;
    if (&tables == &InitDesTables(DesVariant::Fips46))
        return fips;
    return std::make_shared<const DesCipher::Lookup>(tables);
}

}  // namespace

DesKey DesKeyFromText(std::string_view keyText) {
    std::string bytes = codepage::Utf8ToGbkLossy(keyText);
    DesKey key{};
    for (size_t i = 0; i < key.size() && i < bytes.size(); ++i) key[i] = static_cast<uint8_t>(bytes[i]);
    return key;
}

DesCipher::DesCipher(const DesKey& key, DesVariant variant)
    : DesCipher(key, InitDesTables(variant), variant == DesVariant::Fips46) {}

DesCipher::DesCipher(const DesKey& key, const DesTables& tables, bool finalExchange)
    : lookup_(LookupFor(tables)), finalExchange_(finalExchange) {
    uint64_t cd = lookup_->pc1(LoadBlock(key.data()));
    uint32_t c = static_cast<uint32_t>(cd >> 28);
    uint32_t d = static_cast<uint32_t>(cd & 0x0FFFFFFFu);
    for (size_t n = 0; n < 16; ++n) {
        c = Rotate28(c, lookup_->shifts[n]);
        d = Rotate28(d, lookup_->shifts[n]);
        subkeys_[n] = lookup_->pc2((uint64_t{c} << 28) | d);
    }
}

namespace {

// The round function with the standard expansion (see Lookup), the groups cut from the half.
inline uint32_t StandardF(const DesCipher::Lookup& l, uint32_t half, uint64_t subkey) {
    const uint64_t twice = (uint64_t{half} << 32) | half;
    auto key = [subkey](unsigned j) { return static_cast<uint32_t>(subkey >> (42 - 6 * j)) & 0x3F; };
    auto group = [twice](unsigned shift) { return static_cast<uint32_t>(twice >> shift) & 0x3F; };
    const uint32_t last = (static_cast<uint32_t>(twice >> 31) & 0x3E) | ((half >> l.lastBitShift) & 1);
    const auto& sp = l.sp;
    return sp[0][group(27) ^ key(0)] | sp[1][group(55) ^ key(1)] | sp[2][group(51) ^ key(2)] |
           sp[3][group(47) ^ key(3)] | sp[4][group(43) ^ key(4)] | sp[5][group(39) ^ key(5)] |
           sp[6][group(35) ^ key(6)] | sp[7][last ^ key(7)];
}

}  // namespace

uint32_t DesCipher::F(uint32_t half, uint64_t subkey) const {
    if (lookup_->standardE)
        return StandardF(*lookup_, half, subkey);
    uint64_t x = lookup_->e(half) ^ subkey;
    uint32_t out = 0;
    for (unsigned j = 0; j < 8; ++j) out |= lookup_->sp[j][(x >> (42 - 6 * j)) & 0x3F];
    return out;
}

uint64_t DesCipher::EncryptBlock(uint64_t block) const {
    uint64_t permuted = lookup_->ip(block);
    uint32_t left = static_cast<uint32_t>(permuted >> 32);
    uint32_t right = static_cast<uint32_t>(permuted);
    for (size_t n = 0; n < 16; ++n) {
        uint32_t next = left ^ F(right, subkeys_[n]);
        left = right;
        right = next;
    }
    // The standard's preoutput is R16 L16; the word books keep L16 R16.
    uint64_t preoutput = finalExchange_ ? (uint64_t{right} << 32) | left : (uint64_t{left} << 32) | right;
    return lookup_->final(preoutput);
}

uint64_t DesCipher::DecryptBlock(uint64_t block) const {
    uint64_t permuted = lookup_->ip(block);
    // x is the half f is applied to first. The standard starts from the second half; the word
    // books, whose blocks were enciphered without the final exchange, from the first.
    uint32_t x = static_cast<uint32_t>(permuted);
    uint32_t y = static_cast<uint32_t>(permuted >> 32);
    if (!finalExchange_)
        std::swap(x, y);
    if (lookup_->standardE) {
        const Lookup& l = *lookup_;
        for (size_t n = 16; n-- > 0;) {
            uint32_t next = y ^ StandardF(l, x, subkeys_[n]);
            y = x;
            x = next;
        }
        return l.final((uint64_t{x} << 32) | y);
    }
    for (size_t n = 16; n-- > 0;) {
        uint32_t next = y ^ F(x, subkeys_[n]);
        y = x;
        x = next;
    }
    return lookup_->final((uint64_t{x} << 32) | y);
}

void DesDecrypt(std::vector<uint8_t>& data, std::string_view key, std::vector<uint8_t>& out) {
    DesDecrypt(data, DesCipher(DesKeyFromText(key)), out);
}

void DesDecrypt(std::vector<uint8_t>& data, const DesCipher& des, std::vector<uint8_t>& out) {
    PadToBlocks(data);
    out.assign(data.size(), 0);
    for (size_t offset = 0; offset < data.size(); offset += 8) {
        StoreBlock(des.DecryptBlock(LoadBlock(&data[offset])), &out[offset]);
    }
}

void DesDecryptInPlace(std::vector<uint8_t>& data, const DesCipher& des) {
    PadToBlocks(data);
    for (size_t offset = 0; offset < data.size(); offset += 8) {
        StoreBlock(des.DecryptBlock(LoadBlock(&data[offset])), &data[offset]);
    }
}

void DesEncrypt(std::vector<uint8_t>& data, std::string_view key, std::vector<uint8_t>& out) {
    DesEncrypt(data, DesCipher(DesKeyFromText(key)), out);
}

void DesEncrypt(std::vector<uint8_t>& data, const DesCipher& des, std::vector<uint8_t>& out) {
    PadToBlocks(data);
    out.assign(data.size(), 0);
    for (size_t offset = 0; offset < data.size(); offset += 8) {
        StoreBlock(des.EncryptBlock(LoadBlock(&data[offset])), &out[offset]);
    }
}

}  // namespace cipher
