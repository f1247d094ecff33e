#pragma once
// Sound files of the shapes a learner may drop in, made at run time for the tests: wave files of
// any rate, size and length, the long ones sparse (a file of gigabytes takes no disk and reads
// as silence), a file whose header claims more than it holds, wave files of any chunks, and
// files of other formats made to get past a check that reads their headers. Also the process's
// peak memory, to show what loading them took.
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wave/wave.h"

namespace audio::testing {

// A PCM wave at rate holding dataBytes of silence (sparse past its header); its data chunk claims
// claimedBytes when that is given, else dataBytes (a claim past 4 GiB is cut to 4 GiB - 1).
inline void WriteWave(const std::string& path, int rate, int bits, int channels, uint64_t dataBytes,
                      uint64_t claimedBytes = 0) {
    const uint64_t claim = claimedBytes ? claimedBytes : dataBytes;
    const std::string header =
        wave::PcmHeader(rate, bits, channels, static_cast<uint32_t>(std::min<uint64_t>(claim, UINT32_MAX)));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << header;
    std::filesystem::resize_file(path, header.size() + dataBytes);
}

// Writes bytes to path, then lengthens the file with zeros, sparsely, to totalBytes when that
// is more.
inline void WriteSparse(const std::string& path, std::string_view bytes, uint64_t totalBytes = 0) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    if (totalBytes > bytes.size())
        std::filesystem::resize_file(path, totalBytes);
}

inline std::string Le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

inline std::string Le32(uint32_t v) {
    return Le16(static_cast<uint16_t>(v & 0xFFFF)) + Le16(static_cast<uint16_t>(v >> 16));
}

inline std::string Be16(uint16_t v) {
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

inline std::string Be32(uint32_t v) {
    return Be16(static_cast<uint16_t>(v >> 16)) + Be16(static_cast<uint16_t>(v & 0xFFFF));
}

// A RIFF chunk: its id, its size and its body, padded to an even length.
inline std::string Chunk(std::string_view id, std::string_view body) {
    std::string c = std::string(id) + Le32(static_cast<uint32_t>(body.size())) + std::string(body);
    if (body.size() % 2)
        c.push_back('\0');
    return c;
}

// The body of a 16-byte "fmt " chunk, its byte rate and block alignment following from the rest.
inline std::string FormatBody(uint16_t encoding, int channels, int rate, int bits) {
    const int align = channels * bits / 8;
    return Le16(encoding) + Le16(static_cast<uint16_t>(channels)) + Le32(static_cast<uint32_t>(rate)) +
           Le32(static_cast<uint32_t>(rate * align)) + Le16(static_cast<uint16_t>(align)) +
           Le16(static_cast<uint16_t>(bits));
}

inline std::string FormatChunk(int channels, int rate, int bits, uint16_t encoding = 1) {
    return Chunk("fmt ", FormatBody(encoding, channels, rate, bits));
}

// "RIFF", the size of what follows, "WAVE", then the chunks as given; the size counts
// zerosAfter more bytes, for a file that WriteSparse lengthens.
inline std::string Riff(std::string_view chunks, uint32_t zerosAfter = 0) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size() + zerosAfter)) + "WAVE" +
           std::string(chunks);
}

// An AIFF file ("FORM" "AIFF") of the chunks given.
inline std::string Aiff(std::string_view chunks) {
    return "FORM" + Be32(static_cast<uint32_t>(4 + chunks.size())) + "AIFF" + std::string(chunks);
}

// An AIFF "COMM" chunk: one channel of 8-bit samples, frames of them at rate (a whole number of
// hertz, written as the 80-bit float AIFF uses).
inline std::string AiffComm(uint32_t frames, uint32_t rate) {
    int top = 31;
    while (top > 0 && !(rate >> top)) --top;
    const uint64_t mantissa = uint64_t{rate} << (63 - top);
    const std::string extended = Be16(static_cast<uint16_t>(16383 + top)) +
                                 Be32(static_cast<uint32_t>(mantissa >> 32)) +
                                 Be32(static_cast<uint32_t>(mantissa));
    return "COMM" + Be32(18) + Be16(1) + Be32(frames) + Be16(8) + extended;
}

// An AIFF "SSND" chunk of frames 8-bit samples of silence.
inline std::string AiffSound(uint32_t frames) {
    return "SSND" + Be32(8 + frames) + Be32(0) + Be32(0) + std::string(frames, '\0');
}

// An MP3 of silence: frames of MPEG 2.5 layer III, 8 kHz mono at 8 kbit/s (72 bytes and 576
// samples each), after a first frame whose "Xing" header claims claimedFrames, so that its
// decoder takes the length from there (a second is 14 frames, an hour 50,000).
inline std::string SilentMp3(uint32_t frames, uint32_t claimedFrames) {
    std::string frame("\xFF\xE3\x18\xC0", 4);
    frame.resize(72, '\0');
    std::string out = frame;
    out.replace(13, 12, "Xing" + Be32(1) + Be32(claimedFrames));
    out.reserve(72 * (uint64_t{frames} + 1));
    for (uint32_t i = 0; i < frames; ++i) out += frame;
    return out;
}

// A 2 KB tracker module (four channels, "M.K."): one pattern playing a short looped sample,
// whose last row jumps back to the start: it never ends.
inline std::string LoopingModule() {
    std::string m(20, '\0');  // the title
    constexpr uint16_t kSampleWords = 16;
    // The first sample's header, looped whole, then thirty empty ones.
    m += std::string(22, '\0') + Be16(kSampleWords) + '\0' + '\x40' + Be16(0) + Be16(kSampleWords);
    for (int i = 1; i < 31; ++i) m += std::string(22, '\0') + Be16(0) + '\0' + '\0' + Be16(0) + Be16(1);
    m += '\x01';  // one position
    m += '\x7F';
    m += std::string(128, '\0');  // the position table: pattern 0
    m += "M.K.";
    std::string pattern(64 * 4 * 4, '\0');
    pattern.replace(0, 4, "\x01\xAC\x10\x00", 4);        // row 0: the sample at C-2
    pattern.replace(63 * 16, 4, "\x00\x00\x0B\x00", 4);  // row 63: jump to position 0
    m += pattern;
    for (int i = 0; i < 2 * kSampleWords; ++i) m += static_cast<char>(i % 2 ? 0x40 : 0xC0);
    return m;
}

// The most memory the process has held so far, in MiB.
inline int64_t PeakMemoryMiB() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

inline constexpr uint64_t kMiB = uint64_t{1} << 20;

}  // namespace audio::testing
