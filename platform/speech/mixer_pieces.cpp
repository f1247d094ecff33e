#include "platform/speech/mixer_pieces.h"

#include <SDL_endian.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/audio/wave_samples.h"
#include "platform/wave/wave.h"

namespace speech {
namespace {

// What is converted either side of a piece: far more than SDL's resampler reaches for either side
// of the sample it makes (five samples of the lower rate: at most a millisecond here).
constexpr int64_t kMarginMs = 50;

// SDL's resampler places output frame i at input position i * in / out, counted from the start of
// what it is given, and SDL converts the last few samples it is given (fewer than eight) without
// the vector instructions, which round the others. Two conversions from in to out, one starting a
// whole number of steps after the other, place and round their frames alike, to the end.
int64_t StepOf(int64_t in, int64_t out) {
    return 8 * (in / std::gcd(in, out));
}

// The step, in the synthesiser's samples, for both conversions: to the format's rate, and on from
// there (where it must start a whole number of that conversion's steps in) to the mixer's.
int64_t BothSteps(int64_t speechRate, int64_t formatRate, int64_t mixerRate) {
    const int64_t first = StepOf(speechRate, formatRate);
    const int64_t formatFramesPerStep = first * formatRate / speechRate;
    const int64_t second = StepOf(formatRate, mixerRate);
    return first * (second / std::gcd(second, formatFramesPerStep));
}

int64_t RoundUp(int64_t n, int64_t step) {
    return (n + step - 1) / step * step;
}

}  // namespace

std::string SpeechWave(const int16_t* samples, size_t count, int rate, const PcmFormat& format) {
    std::string in = wave::PcmHeader(rate, 16, 1, static_cast<uint32_t>(count * 2));
    const size_t header = in.size();
    in.resize(header + count * 2);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t v = SDL_SwapLE16(static_cast<uint16_t>(samples[i]));
        std::memcpy(in.data() + header + 2 * i, &v, 2);
    }
    const audio::OutputFormat to{format.rate, format.channels};
    const std::optional<audio::WaveSamples> w = audio::WaveSamples::Read(in, to);
    if (!w)
        return {};
    std::vector<int16_t> converted(w->ConvertedFrames(to.rate) * static_cast<size_t>(to.channels));
    if (converted.empty() || !w->ConvertInto(to, converted.data()))
        return {};
    const size_t bytes = converted.size() * static_cast<size_t>(format.bits / 8);
    std::string out =
        wave::PcmHeader(format.rate, format.bits, format.channels, static_cast<uint32_t>(bytes));
    out.resize(out.size() + bytes);
    char* const at = out.data() + (out.size() - bytes);
    for (size_t i = 0; i < converted.size(); ++i) {
        if (format.bits == 8) {
            // To the nearest of the 8-bit steps, which are unsigned.
            at[i] = static_cast<char>(std::min(255, (converted[i] + 32768 + 128) >> 8));
        } else {
            const uint16_t v = SDL_SwapLE16(static_cast<uint16_t>(converted[i]));
            std::memcpy(at + 2 * i, &v, 2);
        }
    }
    return out;
}

MixerPieces::MixerPieces(audio::Mixer& mixer, const std::vector<int16_t>& samples, int rate, int64_t from,
                         const PcmFormat& format)
    : mixer_(mixer), samples_(samples), rate_(rate), from_(from), format_(format), next_(from) {
    mixer_.Open();
    step_ = BothSteps(rate, format.rate, mixer_.Output().rate);
    piece_ = std::max<int64_t>(1, int64_t{kPieceSeconds} * rate / step_) * step_;
    margin_ = RoundUp(kMarginMs * rate / 1000, step_);
}

std::unique_ptr<audio::Sound> MixerPieces::Next() {
    const auto total = static_cast<int64_t>(samples_.size());
    if (next_ >= total)
        return nullptr;
    const int64_t start = next_;
    const int64_t end = std::min(total, start + piece_);
    next_ = end;
    // A whole number of steps before the piece, down to where the speech starts playing; after
    // it, to the end of the speech, where the whole conversion stops too.
    const int64_t before = std::min(margin_, start - from_);
    const int64_t after = std::min(total, end + margin_) - end;
    const std::string wave = SpeechWave(samples_.data() + (start - before),
                                        static_cast<size_t>(before + (end - start) + after), rate_, format_);
    const int64_t mixerRate = mixer_.Output().rate;
    const auto first = static_cast<size_t>(before * mixerRate / rate_);
    const size_t frames = end == total ? SIZE_MAX : static_cast<size_t>((end - start) * mixerRate / rate_);
    return audio::Sound::FromBytes(mixer_, wave, first, frames);
}

}  // namespace speech
