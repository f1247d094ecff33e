#include "platform/wave/wave.h"

#include <algorithm>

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
constexpr uint32_t kLongestFormat = 40;

// The standard sub-formats of the extensible format: the encoding's tag in the first two bytes,
// then always these fourteen.
constexpr std::string_view kSubFormatTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

// Fills the format fields from a format chunk of size bytes, of which body holds the first
// min(size, kLongestFormat) (at least 16).
void ReadFormat(const char* body, uint32_t size, WaveInfo& info) {
    info.formatTag = U16(body);
    info.channels = U16(body + 2);
    info.rate = U32(body + 4);
    info.byteRate = U32(body + 8);
    info.blockAlign = U16(body + 12);
    info.bits = U16(body + 14);
    info.encoding = info.formatTag;
    if (info.formatTag == kExtensible) {
        const bool named = size >= kLongestFormat && U16(body + 16) >= 22 &&
                           std::string_view(body + 26, kSubFormatTail.size()) == kSubFormatTail;
        info.encoding = named ? U16(body + 24) : 0;
    }
}

// The order of a wave's chunks, told each chunk's id as it comes: one format before one data.
class ChunkOrder {
public:
    // Why the chunk breaks the order; nullptr while it holds.
    const char* Take(std::string_view id) {
        if (id == "fmt ") {
            if (data_)
                return "its format chunk comes after its sound data";
            if (format_)
                return "it has two format chunks";
            format_ = true;
        } else if (id == "data") {
            if (data_)
                return "it has two data chunks";
            if (!format_)
                return "its sound data comes before its format";
            data_ = true;
        }
        return nullptr;
    }
    bool HasFormat() const { return format_; }

private:
    bool format_ = false;
    bool data_ = false;
};

constexpr const char* kNotAWave = "it is not a wave file";
constexpr const char* kShortFormat = "its format chunk is too short";
constexpr const char* kCutFormat = "its format chunk is cut short";

std::optional<Wave> Refuse(std::string* why, const char* reason) {
    if (why)
        *why = reason;
    return std::nullopt;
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

std::optional<Wave> ReadWave(std::string_view bytes, std::string* why) {
    if (!LooksLikeWave(bytes))
        return Refuse(why, kNotAWave);
    Wave wave;
    ChunkOrder order;
    bool hasData = false;
    // Every chunk to the file's end is walked, past the data too: a second format or data chunk
    // there is refused. A chunk claiming more than the file holds ends the walk.
    uint64_t at = 12;
    while (at + 8 <= bytes.size()) {
        const char* header = bytes.data() + at;
        const std::string_view id(header, 4);
        const uint32_t size = U32(header + 4);
        at += 8;
        if (const char* broken = order.Take(id))
            return Refuse(why, broken);
        const uint64_t left = bytes.size() - at;
        if (id == "fmt ") {
            if (size < 16)
                return Refuse(why, kShortFormat);
            if (std::min(size, kLongestFormat) > left)
                return Refuse(why, kCutFormat);
            ReadFormat(bytes.data() + at, size, wave.info);
        } else if (id == "data") {
            wave.info.dataBytes = size;
            wave.data =
                bytes.substr(static_cast<size_t>(at), static_cast<size_t>(std::min<uint64_t>(size, left)));
            hasData = true;
        }
        at += uint64_t{size} + (size & 1);
    }
    if (!order.HasFormat())
        return Refuse(why, "it has no format chunk");
    if (!hasData)
        return Refuse(why, "it has no sound data");
    return wave;
}

std::optional<WaveInfo> ReadHeader(std::istream& in) {
    char riff[12];
    if (!in.read(riff, 12) || !LooksLikeWave(std::string_view(riff, 12)))
        return std::nullopt;
    WaveInfo info;
    ChunkOrder order;
    char header[8];
    while (in.read(header, 8)) {
        const std::string_view id(header, 4);
        const uint32_t size = U32(header + 4);
        if (order.Take(id))
            return std::nullopt;
        if (id == "fmt ") {
            if (size < 16)
                return std::nullopt;
            char fmt[kLongestFormat];
            const uint32_t read = std::min(size, kLongestFormat);
            if (!in.read(fmt, read))
                return std::nullopt;
            ReadFormat(fmt, size, info);
            in.seekg(std::streamoff{size - read} + (size & 1), std::ios::cur);
        } else if (id == "data") {
            info.dataBytes = size;
            return info;
        } else {
            in.seekg(std::streamoff{size} + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

}  // namespace wave
