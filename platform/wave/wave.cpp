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
            char fmt[16];
            if (!in.read(fmt, 16))
                return std::nullopt;
            info.hasFormat = true;
            info.formatTag = U16(fmt);
            info.channels = U16(fmt + 2);
            info.rate = U32(fmt + 4);
            info.byteRate = U32(fmt + 8);
            info.blockAlign = U16(fmt + 12);
            info.bits = U16(fmt + 14);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            info.dataBytes = size;
            return info;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace wave
