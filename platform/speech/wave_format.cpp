/*
 * Maps the codes 4 to 39 onto formats by arithmetic. The offset from 4, divided by four, picks the
 * rate; its remainder picks 8 or 16 bits and mono or stereo.
 */
#include "platform/speech/wave_format.h"

namespace speech {
namespace {

// Same order as kRates; these are the rounded numbers used in the names.
constexpr int kKhz[] = {8, 11, 12, 16, 22, 24, 32, 44, 48};
constexpr int kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

}  // namespace

std::optional<PcmFormat> FormatFromCode(int code) {
    if (code < kFirstFormatCode || code > kLastFormatCode)
        return std::nullopt;
    const int i = code - kFirstFormatCode;
    PcmFormat f;
    // For code 22, i = 18: rate index 4 gives 22050, 18 % 4 = 2 gives 16 bits, and even i gives
    // mono.
    f.rate = kRates[i / 4];
    f.bits = (i % 4) < 2 ? 8 : 16;
    f.channels = (i % 2) == 0 ? 1 : 2;
    return f;
}

std::string FormatName(int code) {
    if (code < kFirstFormatCode || code > kLastFormatCode)
        return {};
    const int i = code - kFirstFormatCode;
    const auto f = *FormatFromCode(code);
    // kKhz supplies the name, so 11025 Hz shows as "11kHz" and 44100 Hz as "44kHz".
    return "SAFT" + std::to_string(kKhz[i / 4]) + "kHz" + std::to_string(f.bits) + "Bit" +
           (f.channels == 1 ? "Mono" : "Stereo");
}

}  // namespace speech
