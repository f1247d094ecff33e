#pragma once
// RIFF wave files: the canonical header of PCM data, and reading the format and the data chunk
// of a file as it comes or held whole in memory.
//
// A wave is read one way only, and strictly: after "RIFF" and "WAVE", exactly one "fmt " chunk
// comes before exactly one "data" chunk. A second format or data chunk, or a format after the
// data, is refused, so that no other reader can take a different format or different data from
// the same file. Other chunks are skipped (odd sizes padded); the size the RIFF header gives is
// not read.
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
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    // For the extensible format (0xFFFE): the encoding its sub-format names (0 when it names none
    // of the standard ones); else formatTag.
    uint16_t encoding = 0;
    uint32_t dataBytes = 0;  // the size the "data" chunk gives, whatever the file holds
};

// Encodings (format tags) of wave data.
inline constexpr uint16_t kPcm = 1;
inline constexpr uint16_t kMsAdpcm = 2;
inline constexpr uint16_t kIeeeFloat = 3;
inline constexpr uint16_t kALaw = 6;
inline constexpr uint16_t kMuLaw = 7;
inline constexpr uint16_t kImaAdpcm = 0x11;
inline constexpr uint16_t kExtensible = 0xFFFE;

// A wave file held in memory, as read.
struct Wave {
    WaveInfo info;
    // The data chunk's bytes that the file really holds: all the chunk claims, or what there is
    // up to the file's end when it claims more.
    std::string_view data;
};

// Reads a whole wave file held in bytes (data views into bytes). nullopt when it is no RIFF
// WAVE file or breaks the rules above (a format chunk shorter than 16 bytes or cut short by the
// file's end, or none, or no data chunk); why, when given, then receives the reason, worded to
// follow "cannot play <file>: ".
std::optional<Wave> ReadWave(std::string_view bytes, std::string* why = nullptr);

// The header alone, from a file as it comes: walks the chunks up to the data chunk by the same
// rules and leaves the stream at the data's first byte. What follows the data's start is not
// read, so neither is a second data chunk nor a format after the data, which ReadWave refuses.
std::optional<WaveInfo> ReadHeader(std::istream& in);

}  // namespace wave
