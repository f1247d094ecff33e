#pragma once
// RIFF wave files: the canonical header of PCM data, and reading the format and the data chunk
// of a file as it comes or held whole in memory.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace wave {

// The 44-byte header of PCM data: "RIFF", "WAVE", a 16-byte "fmt " chunk and the "data" chunk's
// header, little-endian.
std::string PcmHeader(int rate, int bits, int channels, uint32_t dataBytes);

// True when the bytes start as a RIFF WAVE file.
bool LooksLikeWave(std::string_view bytes);

struct WaveInfo {
    bool hasFormat = false;  // a "fmt " chunk came before the data
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    // For the extensible format (0xFFFE): the encoding its sub-format names; else formatTag.
    uint16_t encoding = 0;
    uint32_t dataBytes = 0;  // the size the "data" chunk gives
};

// Encodings (format tags) of wave data.
inline constexpr uint16_t kPcm = 1;
inline constexpr uint16_t kMsAdpcm = 2;
inline constexpr uint16_t kIeeeFloat = 3;
inline constexpr uint16_t kALaw = 6;
inline constexpr uint16_t kMuLaw = 7;
inline constexpr uint16_t kImaAdpcm = 0x11;
inline constexpr uint16_t kExtensible = 0xFFFE;

// Walks the chunks up to the first "data" chunk (odd sizes padded, unknown chunks skipped) and
// leaves the stream at its first byte. nullopt when the stream is no RIFF WAVE, a format chunk is
// cut short, or no data chunk comes.
std::optional<WaveInfo> ReadHeader(std::istream& in);

// The same for a whole file held in memory; dataOffset, when given, receives where the data
// begins. The data chunk may claim more than the bytes hold.
std::optional<WaveInfo> ReadHeader(std::string_view bytes, size_t* dataOffset = nullptr);

}  // namespace wave
