#include "platform/wave/wave.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Le32(uint32_t v) {
    std::string s;
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return s;
}

std::string Le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + Le32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() % 2)
        c.push_back('\0');
    return c;
}

std::string Fmt(uint16_t channels, uint32_t rate, uint16_t bits, std::string extra = {}) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits) + extra;
}

std::string Riff(const std::string& chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WaveHeader, CanonicalPcmHeaderBytes) {
    struct Case {
        int rate, bits, channels;
        uint32_t data;
    } cases[] = {{22050, 16, 1, 0}, {8000, 8, 1, 801}, {44100, 16, 2, 17640}, {48000, 8, 2, 96000}};
    for (const Case& c : cases) {
        const std::string expected = "RIFF" + Le32(36 + c.data) + "WAVEfmt " + Le32(16) +
                                     Fmt(static_cast<uint16_t>(c.channels), static_cast<uint32_t>(c.rate),
                                         static_cast<uint16_t>(c.bits)) +
                                     "data" + Le32(c.data);
        EXPECT_EQ(wave::PcmHeader(c.rate, c.bits, c.channels, c.data), expected) << c.rate;
    }
}

TEST(WaveHeader, ReadsWhatItWrites) {
    std::istringstream in(wave::PcmHeader(44100, 16, 2, 1000) + std::string(1000, 'x'));
    const auto info = wave::ReadHeader(in);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->hasFormat);
    EXPECT_EQ(info->formatTag, 1);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 44100u);
    EXPECT_EQ(info->byteRate, 176400u);
    EXPECT_EQ(info->blockAlign, 4);
    EXPECT_EQ(info->bits, 16);
    EXPECT_EQ(info->dataBytes, 1000u);
    EXPECT_EQ(in.tellg(), 44);  // at the first sample
}

TEST(WaveHeader, ChunksAsTheyCome) {
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        bool hasFormat;
        uint32_t byteRate, dataBytes;
        std::streamoff dataAt;
    } cases[] = {
        {"a list chunk of odd size before the data",
         Riff(Chunk("fmt ", Fmt(1, 8000, 16)) + Chunk("LIST", "abc") + Chunk("data", "1234")), true, true,
         16000, 4, 12 + 24 + 12 + 8},
        {"a longer format chunk", Riff(Chunk("fmt ", Fmt(1, 11025, 8, Le16(0))) + Chunk("data", "12")), true,
         true, 11025, 2, 12 + 26 + 8},
        {"data before any format", Riff(Chunk("data", "12") + Chunk("fmt ", Fmt(1, 8000, 16))), true, false,
         0, 2, 20},
        {"no data chunk", Riff(Chunk("fmt ", Fmt(1, 8000, 16))), false, false, 0, 0, 0},
        {"a format chunk cut short", Riff("fmt " + Le32(16) + "abcd"), false, false, 0, 0, 0},
        {"a data chunk claiming more than there is",
         Riff(Chunk("fmt ", Fmt(1, 8000, 8)) + "data" + Le32(1u << 30)), true, true, 8000, 1u << 30,
         12 + 24 + 8},
        {"not a wave", "RIFX" + Le32(4) + "WAVE", false, false, 0, 0, 0},
        {"too short", "RIFF", false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Read as a stream and held whole in memory, the file reads the same.
        std::istringstream in(c.bytes);
        size_t dataAt = 0;
        for (const auto& info :
             {wave::ReadHeader(in), wave::ReadHeader(std::string_view(c.bytes), &dataAt)}) {
            ASSERT_EQ(info.has_value(), c.read) << c.what;
            if (!info)
                continue;
            EXPECT_EQ(info->hasFormat, c.hasFormat) << c.what;
            EXPECT_EQ(info->byteRate, c.byteRate) << c.what;
            EXPECT_EQ(info->dataBytes, c.dataBytes) << c.what;
        }
        if (c.read) {
            EXPECT_EQ(in.tellg(), c.dataAt) << c.what;
            EXPECT_EQ(static_cast<std::streamoff>(dataAt), c.dataAt) << c.what;
        }
    }
}

TEST(WaveHeader, TheExtensibleFormatNamesItsEncoding) {
    // cbSize 22, 16 valid bits, front left and right, then the sub-format's GUID (its first two
    // bytes are the encoding).
    const std::string extensible =
        Le16(22) + Le16(16) + Le32(3) + Le16(wave::kIeeeFloat) +
        std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    std::string fmt = Fmt(2, 48000, 32, extensible);
    fmt.replace(0, 2, Le16(wave::kExtensible));
    const std::string bytes = Riff(Chunk("fmt ", fmt) + Chunk("data", "12345678"));
    std::istringstream in(bytes);
    for (const auto& info : {wave::ReadHeader(in), wave::ReadHeader(std::string_view(bytes))}) {
        ASSERT_TRUE(info);
        EXPECT_EQ(info->formatTag, wave::kExtensible);
        EXPECT_EQ(info->encoding, wave::kIeeeFloat);
        EXPECT_EQ(info->rate, 48000u);
    }
    const auto plain = wave::ReadHeader(std::string_view(wave::PcmHeader(8000, 8, 1, 0)));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->encoding, wave::kPcm);
}

TEST(WaveHeader, LooksLikeWaveOnlyWithBothTags) {
    EXPECT_TRUE(wave::LooksLikeWave(wave::PcmHeader(8000, 8, 1, 0)));
    EXPECT_TRUE(wave::LooksLikeWave(std::string_view("RIFF\0\0\0\0WAVE", 12)));
    EXPECT_FALSE(wave::LooksLikeWave(std::string_view("RIFF\0\0\0\0WAV", 11)));
    EXPECT_FALSE(wave::LooksLikeWave(std::string_view("RIFF\0\0\0\0AVI ", 12)));
    EXPECT_FALSE(wave::LooksLikeWave("hello, world"));
}

}  // namespace
