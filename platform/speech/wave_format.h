#pragma once
// The 36 PCM wave formats the speech window offers, by their codes 4 ("SAFT8kHz8BitMono") to 39
// ("SAFT48kHz16BitStereo"); 22 ("SAFT22kHz16BitMono") is the default.
#include <optional>
#include <string>

namespace speech {

struct PcmFormat {
    int rate = 22050;  // samples per second
    int bits = 16;     // 8 (unsigned samples) or 16 (signed, little-endian)
    int channels = 1;  // 1 or 2

    int BlockAlign() const { return channels * bits / 8; }
    int BytesPerSecond() const { return rate * BlockAlign(); }
};

inline constexpr int kFirstFormatCode = 4;
inline constexpr int kLastFormatCode = 39;
inline constexpr int kDefaultFormatCode = 22;

// nullopt for a code outside 4..39.
std::optional<PcmFormat> FormatFromCode(int code);
// "SAFT22kHz16BitMono" for 22; "" for an unknown code.
std::string FormatName(int code);

}  // namespace speech
