/*
 * Checks FormatFromCode and FormatName against a sample of the codes from 4 to 39, and checks that
 * codes outside that range give no format and an empty name.
 */
#include "platform/speech/wave_format.h"

#include <gtest/gtest.h>

namespace speech {
namespace {

TEST(WaveFormat, NamesAndCodesRunThroughTheThirtySixFormatsInListOrder) {
    struct Case {
        int code;
        const char* name;
        int rate, bits, channels;
    };
    // Codes come in groups of four per rate: 8-bit mono, 8-bit stereo, 16-bit mono, then 16-bit
    // stereo. So 13 is the second code of the 12 kHz group (12 to 15), and 39 is the last of the
    // 48 kHz group.
    const Case cases[] = {
        {4, "SAFT8kHz8BitMono", 8000, 8, 1},        {5, "SAFT8kHz8BitStereo", 8000, 8, 2},
        {6, "SAFT8kHz16BitMono", 8000, 16, 1},      {7, "SAFT8kHz16BitStereo", 8000, 16, 2},
        {8, "SAFT11kHz8BitMono", 11025, 8, 1},      {13, "SAFT12kHz8BitStereo", 12000, 8, 2},
        {18, "SAFT16kHz16BitMono", 16000, 16, 1},   {22, "SAFT22kHz16BitMono", 22050, 16, 1},
        {27, "SAFT24kHz16BitStereo", 24000, 16, 2}, {28, "SAFT32kHz8BitMono", 32000, 8, 1},
        {35, "SAFT44kHz16BitStereo", 44100, 16, 2}, {39, "SAFT48kHz16BitStereo", 48000, 16, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatName(c.code), c.name);
        auto f = FormatFromCode(c.code);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->rate, c.rate);
        EXPECT_EQ(f->bits, c.bits);
        EXPECT_EQ(f->channels, c.channels);
    }
    EXPECT_EQ(kDefaultFormatCode, 22);
}

TEST(WaveFormat, CodesOutsideTheListHaveNoFormat) {
    // -1, 0 and 3 lie below the first code; 40 and 100 lie above the last.
    for (int code : {-1, 0, 3, 40, 100}) {
        EXPECT_FALSE(FormatFromCode(code)) << code;
        EXPECT_EQ(FormatName(code), "") << code;
    }
}

}  // namespace
}  // namespace speech
