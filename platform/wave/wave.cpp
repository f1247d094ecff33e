#include "platform/wave/wave.h"

namespace wave {
namespace {

void PutU32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

uint32_t U32(const char* p) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(p[k]);
    return v;
}

uint16_t U16(const char* p) {
    return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

// The longest format chunk read: the extensible format's, whose sub-format names the encoding.
constexpr size_t kLongestFormat = 40;

// Fills the format fields from a format chunk of size bytes, of which body holds the first
// min(size, kLongestFormat) (at least 16).
void ReadFormat(const char* body, uint32_t size, WaveInfo& info) {
    info.hasFormat = true;
    info.formatTag = U16(body);
    info.channels = U16(body + 2);
    info.rate = U32(body + 4);
    info.byteRate = U32(body + 8);
    info.blockAlign = U16(body + 12);
    info.bits = U16(body + 14);
    info.encoding = info.formatTag;
    if (info.formatTag == kExtensible && size >= kLongestFormat)
        info.encoding = U16(body + 24);
}

}  // namespace

std::string PcmHeader(int rate, int bits, int channels, uint32_t dataBytes) {
    const int blockAlign = channels * bits / 8;
    std::string h;
    h.reserve(44);
    h += "RIFF";
    PutU32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    PutU32(h, 16);
    PutU16(h, 1);
    PutU16(h, static_cast<uint16_t>(channels));
    PutU32(h, static_cast<uint32_t>(rate));
    PutU32(h, static_cast<uint32_t>(rate * blockAlign));
    PutU16(h, static_cast<uint16_t>(blockAlign));
    PutU16(h, static_cast<uint16_t>(bits));
    h += "data";
    PutU32(h, dataBytes);
    return h;
}

bool LooksLikeWave(std::string_view bytes) {
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

std::optional<WaveInfo> ReadHeader(std::istream& in) {
    char riff[12];
    if (!in.read(riff, 12) || !LooksLikeWave(std::string_view(riff, 12)))
        return std::nullopt;
    WaveInfo info;
    char header[8];
    while (in.read(header, 8)) {
        const std::string_view id(header, 4);
        const uint32_t size = U32(header + 4);
        if (id == "fmt " && size >= 16) {
            char fmt[kLongestFormat];
            const uint32_t read = size < kLongestFormat ? size : kLongestFormat;
            if (!in.read(fmt, read))
                return std::nullopt;
            ReadFormat(fmt, size, info);
            in.seekg(size - read + (size & 1), std::ios::cur);
        } else if (id == "data") {
            info.dataBytes = size;
            return info;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

std::optional<WaveInfo> ReadHeader(std::string_view bytes, size_t* dataOffset) {
    if (!LooksLikeWave(bytes))
        return std::nullopt;
    WaveInfo info;
    uint64_t at = 12;
    while (at + 8 <= bytes.size()) {
        const char* header = bytes.data() + at;
        const std::string_view id(header, 4);
        const uint32_t size = U32(header + 4);
        at += 8;
        if (id == "fmt " && size >= 16) {
            if (at + (size < kLongestFormat ? size : kLongestFormat) > bytes.size())
                return std::nullopt;
            ReadFormat(bytes.data() + at, size, info);
        } else if (id == "data") {
            info.dataBytes = size;
            if (dataOffset)
                *dataOffset = static_cast<size_t>(at);
            return info;
        }
        at += uint64_t{size} + (size & 1);
    }
    return std::nullopt;
}

}  // namespace wave
