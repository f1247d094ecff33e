/*
 * Checks the wave module's header writer PcmHeader, its stream reader ReadHeader and its
 * whole-buffer reader ReadWave against RIFF files built byte by byte. Fmt gives a PCM format body,
 * Chunk wraps a body in its id, size and pad byte, and Riff wraps the chunks in the RIFF/WAVE
 * header. The cases pin down which chunk layouts are read and which are refused, where the stream
 * stands after the header, and how the data is cut to what the file holds.
 */
#include "platform/wave/wave.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Lowest byte first: 44100 (0x0000AC44) gives 44 AC 00 00.
std::string Le32(uint32_t v) {
    std::string s;
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return s;
}

std::string Le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The size field counts the body without its pad. A 3-byte body "abc" gives 4 + 4 + 3 + 1 = 12
// bytes, so the next chunk starts at an even offset.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + Le32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() % 2)
        c.push_back('\0');
    return c;
}

// Block align is channels * bits / 8 and the byte rate is rate * align. For example, 2 channels of
// 16 bits at 44100 Hz give align 4 and byte rate 176400.
std::string Fmt(uint16_t channels, uint32_t rate, uint16_t bits, std::string extra = {}) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits) + extra;
}

// The RIFF size counts the WAVE tag and the chunks, but not the 8 bytes of "RIFF" and the size
// itself.
std::string Riff(const std::string& chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WaveHeader, CanonicalPcmHeaderBytes) {
    struct Case {
        int rate, bits, channels;
        uint32_t data;
    } cases[] = {{22050, 16, 1, 0}, {8000, 8, 1, 801}, {44100, 16, 2, 17640}, {48000, 8, 2, 96000}};
    for (const Case& c : cases) {
        // A canonical header is 12 + 24 + 8 = 44 bytes, with a RIFF size of 36 plus the data, e.g.
        // 837 for 801 data bytes. No pad byte follows an odd data size.
        const std::string expected = "RIFF" + Le32(36 + c.data) + "WAVEfmt " + Le32(16) +
                                     Fmt(static_cast<uint16_t>(c.channels), static_cast<uint32_t>(c.rate),
                                         static_cast<uint16_t>(c.bits)) +
                                     "data" + Le32(c.data);
        EXPECT_EQ(wave::PcmHeader(c.rate, c.bits, c.channels, c.data), expected) << c.rate;
    }
}

TEST(WaveHeader, ReadsWhatItWrites) {
    const std::string bytes = wave::PcmHeader(44100, 16, 2, 1000) + std::string(1000, 'x');
    std::istringstream in(bytes);
    const auto info = wave::ReadHeader(in);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->formatTag, 1);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 44100u);
    EXPECT_EQ(info->byteRate, 176400u);
    EXPECT_EQ(info->blockAlign, 4);
    EXPECT_EQ(info->bits, 16);
    EXPECT_EQ(info->dataBytes, 1000u);
    // 44 is 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header.
    EXPECT_EQ(in.tellg(), 44);  // at the first sample
    const auto whole = wave::ReadWave(bytes);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->info.byteRate, 176400u);
    // Equal addresses show that the data points into the given bytes.
    EXPECT_EQ(whole->data.data(), bytes.data() + 44);
    EXPECT_EQ(whole->data.size(), 1000u);
}

// Files as they come, and files made to give one reader one format and another reader another:
// exactly one format chunk before exactly one data chunk is read, anything else is refused, and
// the data is what the file holds, whatever its chunk claims.
TEST(WaveHeader, ChunksAsTheyCome) {
    // These two format chunks disagree: 1 Hz 8-bit mono against 44100 Hz 16-bit mono, which has
    // byte rate 88200.
    const std::string fmt1Hz = Chunk("fmt ", Fmt(1, 1, 8));
    const std::string fmtCd = Chunk("fmt ", Fmt(1, 44100, 16));
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal;  // nullptr: read whole
        uint32_t byteRate = 0, dataBytes = 0;
        std::string data = {};    // the data read whole
        bool headerRead = false;  // by the header-only reader, which stops at the data
        // dataAt is 12 plus each earlier chunk's 8-byte header, body and pad. The LIST case adds
        // 12 because "abc" pads to 4.
        std::streamoff dataAt = 0;
    } cases[] = {
        {"a list chunk of odd size before the data",
         Riff(Chunk("fmt ", Fmt(1, 8000, 16)) + Chunk("LIST", "abc") + Chunk("data", "1234")), nullptr, 16000,
         4, "1234", true, 12 + 24 + 12 + 8},
        {"a longer format chunk", Riff(Chunk("fmt ", Fmt(1, 11025, 8, Le16(0))) + Chunk("data", "12")),
         nullptr, 11025, 2, "12", true, 12 + 26 + 8},
        {"a chunk after the data", Riff(fmtCd + Chunk("data", "1234") + Chunk("LIST", "abcd")), nullptr,
         88200, 4, "1234", true, 12 + 24 + 8},
        {"a data chunk claiming more than there is",
         Riff(Chunk("fmt ", Fmt(1, 8000, 8))) + "data" + Le32(1u << 30) + "123456", nullptr, 8000, 1u << 30,
         "123456", true, 12 + 24 + 8},
        {"a data chunk claiming less than there is", Riff(fmtCd + "data" + Le32(2) + "12345"), nullptr, 88200,
         2, "12", true, 12 + 24 + 8},
        {"two format chunks, 1 Hz first", Riff(fmt1Hz + fmtCd + Chunk("data", std::string(64, '\0'))),
         "two format chunks"},
        {"two format chunks, 1 Hz last", Riff(fmtCd + fmt1Hz + Chunk("data", std::string(64, '\0'))),
         "two format chunks"},
        {"a format chunk after the data",
         Riff(fmtCd + Chunk("data", "1234") + fmt1Hz),
         "format chunk comes after its sound data",
         0,
         0,
         {},
         true,
         12 + 24 + 8},
        {"two data chunks",
         Riff(fmtCd + Chunk("data", "12") + Chunk("data", std::string(4096, '\0'))),
         "two data chunks",
         0,
         0,
         {},
         true,
         12 + 24 + 8},
        {"data before any format", Riff(Chunk("data", "12") + Chunk("fmt ", Fmt(1, 8000, 16))),
         "sound data comes before its format"},
        {"no data chunk", Riff(Chunk("fmt ", Fmt(1, 8000, 16))), "no sound data"},
        {"no format chunk", Riff(Chunk("LIST", "abcd")), "no format chunk"},
        {"a format chunk cut short", Riff("fmt " + Le32(16) + "abcd"), "cut short"},
        {"a format chunk too short",
         Riff(Chunk("fmt ", Fmt(1, 8000, 16).substr(0, 14)) + Chunk("data", "12")), "too short"},
        {"a chunk claiming 4 GiB before a data chunk",
         Riff(fmtCd + "junk" + Le32(0xFFFFFFFF) + Chunk("data", "12")), "no sound data"},
        {"not a wave", "RIFX" + Le32(4) + "WAVE", "not a wave file"},
        {"an AIFF file", "FORM" + Le32(4) + "AIFFCOMM", "not a wave file"},
        {"too short", "RIFF", "not a wave file"},
    };
    // The junk chunk's size of 0xFFFFFFFF runs past the end of the file. So the data chunk behind
    // it is never reached, and that file has no sound data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto whole = wave::ReadWave(c.bytes, &why);
        ASSERT_EQ(whole.has_value(), c.refusal == nullptr) << why;
        if (whole) {
            EXPECT_EQ(whole->info.byteRate, c.byteRate);
            EXPECT_EQ(whole->info.dataBytes, c.dataBytes);
            EXPECT_EQ(whole->data, c.data);
        } else {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        }
        // The header alone reads the same up to the data.
        std::istringstream in(c.bytes);
        const auto header = wave::ReadHeader(in);
        // ReadHeader stops at the data chunk, so a second data or format chunk after it goes
        // unseen. headerRead marks those cases: ReadHeader reads them while ReadWave refuses them.
        ASSERT_EQ(header.has_value(), c.refusal == nullptr || c.headerRead);
        if (header) {
            EXPECT_EQ(in.tellg(), c.dataAt);
        }
        if (header && whole) {
            EXPECT_EQ(header->byteRate, whole->info.byteRate);
        }
    }
}

TEST(WaveHeader, TheExtensibleFormatNamesItsEncoding) {
    // cbSize 22, 16 valid bits, front left and right, then the sub-format's GUID (its first two
    // bytes are the encoding).
    const std::string extensible =
        Le16(22) + Le16(16) + Le32(3) + Le16(wave::kIeeeFloat) +
        std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // 2 channels of 32 bits give a block align of 8. The extra 24 bytes make a 40-byte format
    // body.
    std::string fmt = Fmt(2, 48000, 32, extensible);
    // Once the PCM tag is swapped for the extensible tag, the encoding can only come from the
    // sub-format.
    fmt.replace(0, 2, Le16(wave::kExtensible));
    const std::string bytes = Riff(Chunk("fmt ", fmt) + Chunk("data", "12345678"));
    std::istringstream in(bytes);
    const auto whole = wave::ReadWave(bytes);
    ASSERT_TRUE(whole);
    for (const auto& info : {wave::ReadHeader(in), std::optional(whole->info)}) {
        ASSERT_TRUE(info);
        EXPECT_EQ(info->formatTag, wave::kExtensible);
        EXPECT_EQ(info->encoding, wave::kIeeeFloat);
        EXPECT_EQ(info->rate, 48000u);
    }
    // A sub-format that is not one of the standard ones names no encoding.
    std::string odd = bytes;
    // The offset is 12 for the RIFF header, 8 for the format chunk header and 39 into the format
    // body. Byte 39 is the last byte of the sub-format GUID, which runs from 24 to 39. The
    // encoding field at 24 stays kIeeeFloat, but the GUID no longer matches.
    odd[12 + 8 + 39] = '\x70';
    const auto oddWave = wave::ReadWave(odd);
    ASSERT_TRUE(oddWave);
    EXPECT_EQ(oddWave->info.encoding, 0);
    // With no extensible part, the encoding comes from the PCM tag itself.
    const auto plain = wave::ReadWave(wave::PcmHeader(8000, 8, 1, 0));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->info.encoding, wave::kPcm);
}

TEST(WaveHeader, LooksLikeWaveOnlyWithBothTags) {
    EXPECT_TRUE(wave::LooksLikeWave(wave::PcmHeader(8000, 8, 1, 0)));
    // Only "RIFF" at 0 and "WAVE" at 8 are looked at, so a zero RIFF size still passes. Eleven
    // bytes are too few to hold both tags.
    EXPECT_TRUE(wave::LooksLikeWave(std::string_view("RIFF\0\0\0\0WAVE", 12)));
    EXPECT_FALSE(wave::LooksLikeWave(std::string_view("RIFF\0\0\0\0WAV", 11)));
    EXPECT_FALSE(wave::LooksLikeWave(std::string_view("RIFF\0\0\0\0AVI ", 12)));
    EXPECT_FALSE(wave::LooksLikeWave("hello, world"));
}

}  // namespace
