#include "platform/audio/sound_limits.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <optional>

#include "platform/wave/wave.h"

namespace audio {
namespace {

// How SDL gives a wave's samples once decoded.
struct Decoding {
    SDL_AudioFormat format;
    int decodedBytes;  // a sample's bytes once decoded
    int storedBits;    // a sample's bits in the file
};

std::optional<Decoding> DecodingOf(const wave::WaveInfo& w) {
    switch (w.encoding) {
        case wave::kPcm:
            if (w.bits == 8)
                return Decoding{AUDIO_U8, 1, 8};
            if (w.bits == 16)
                return Decoding{AUDIO_S16LSB, 2, 16};
            if (w.bits == 24 || w.bits == 32)
                return Decoding{AUDIO_S32LSB, 4, w.bits};
            return std::nullopt;
        case wave::kIeeeFloat:
            return w.bits == 32 ? std::optional(Decoding{AUDIO_F32LSB, 4, 32}) : std::nullopt;
        case wave::kALaw:
        case wave::kMuLaw:
            return w.bits == 8 ? std::optional(Decoding{AUDIO_S16LSB, 2, 8}) : std::nullopt;
        case wave::kMsAdpcm:
        case wave::kImaAdpcm:
            // Four bits a sample, less the blocks' headers: at most two samples a byte.
            return w.bits == 4 ? std::optional(Decoding{AUDIO_S16LSB, 2, 4}) : std::nullopt;
        default:
            return std::nullopt;
    }
}

std::string Megabytes(uint64_t bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

}  // namespace

uint64_t OutputBytes(double seconds, OutputFormat out) {
    const double frames = std::ceil(seconds * out.rate);
    return static_cast<uint64_t>(frames) * static_cast<uint64_t>(out.channels) * 2;
}

std::string WaveRefusal(std::string_view bytes, OutputFormat out) {
    const std::optional<wave::WaveInfo> w = wave::ReadHeader(bytes);
    if (!w)
        return "not a wave file";
    if (!w->hasFormat)
        return "no format before the sound data";
    if (w->rate < kLowestSoundRate || w->rate > kHighestSoundRate)
        return "its sample rate of " + std::to_string(w->rate) + " Hz lies outside the " +
               std::to_string(kLowestSoundRate) + " to " + std::to_string(kHighestSoundRate) +
               " Hz that sound files use";
    const std::optional<Decoding> decoding = DecodingOf(*w);
    if (!decoding || w->channels == 0)
        return "its encoding (format " + std::to_string(w->encoding) + ", " + std::to_string(w->bits) +
               " bits, " + std::to_string(w->channels) + " channels) cannot be played";
    // SDL makes room for all the data the header claims before it reads any.
    const uint64_t data = w->dataBytes;
    const uint64_t frames = data * 8 / (uint64_t{w->channels} * static_cast<uint64_t>(decoding->storedBits));
    const uint64_t decoded = frames * w->channels * static_cast<uint64_t>(decoding->decodedBytes);
    const uint64_t converted = OutputBytes(static_cast<double>(frames) / w->rate, out);
    // SDL_mixer converts in one buffer of the decoded size times SDL's worst growth on the way;
    // its size is an int.
    uint64_t working = decoded;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, decoding->format, static_cast<Uint8>(std::min<int>(w->channels, 255)),
                          static_cast<int>(w->rate), AUDIO_S16SYS, static_cast<Uint8>(out.channels),
                          out.rate) < 0)
        return std::string("it cannot be converted for playing: ") + SDL_GetError();
    if (cvt.needed)
        working = decoded * static_cast<uint64_t>(cvt.len_mult);
    if (decoded > kMostSoundBytes || converted > kMostSoundBytes || working > INT_MAX)
        return "it is too long: its " + Megabytes(data) + " of sound would take " +
               Megabytes(std::max(decoded, converted)) + " to play, more than the " +
               Megabytes(kMostSoundBytes) + " a sound may take";
    return {};
}

}  // namespace audio
