#include "platform/audio/wave_samples.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/wave/wave.h"

namespace audio {
namespace {

// What SDL's converters take each encoding as, once decoded.
struct Decoding {
    SDL_AudioFormat format;
    int decodedBytes;  // of one sample
};

std::optional<Decoding> DecodingOf(uint16_t encoding, int bits) {
    switch (encoding) {
        case wave::kPcm:
            if (bits == 8)
                return Decoding{AUDIO_U8, 1};
            if (bits == 16)
                return Decoding{AUDIO_S16LSB, 2};
            if (bits == 24 || bits == 32)  // 24-bit samples widen to 32
                return Decoding{AUDIO_S32LSB, 4};
            return std::nullopt;
        case wave::kIeeeFloat:
            return bits == 32 ? std::optional(Decoding{AUDIO_F32LSB, 4}) : std::nullopt;
        case wave::kALaw:
        case wave::kMuLaw:
            return bits == 8 ? std::optional(Decoding{AUDIO_S16SYS, 2}) : std::nullopt;
        default:
            return std::nullopt;
    }
}

// G.711 companding: each 8-bit code stands for one 16-bit sample.
int16_t MuLawSample(uint8_t code) {
    const uint8_t u = static_cast<uint8_t>(~code);
    const int exponent = (u >> 4) & 7;
    const int magnitude = (((u & 0x0F) << 3) + 0x84) << exponent;
    return static_cast<int16_t>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

int16_t ALawSample(uint8_t code) {
    const uint8_t a = static_cast<uint8_t>(code ^ 0x55);
    const int exponent = (a >> 4) & 7;
    const int mantissa = ((a & 0x0F) << 4) + 8;
    const int magnitude = exponent == 0 ? mantissa : (mantissa + 0x100) << (exponent - 1);
    return static_cast<int16_t>((a & 0x80) ? magnitude : -magnitude);
}

const std::array<int16_t, 256>& LawTable(uint16_t encoding) {
    static const auto make = [](int16_t (*sample)(uint8_t)) {
        std::array<int16_t, 256> t{};
        for (int code = 0; code < 256; ++code)
            t[static_cast<size_t>(code)] = sample(static_cast<uint8_t>(code));
        return t;
    };
    static const std::array<int16_t, 256> alaw = make(ALawSample);
    static const std::array<int16_t, 256> mulaw = make(MuLawSample);
    return encoding == wave::kALaw ? alaw : mulaw;
}

// The bytes of samples lasting seconds in the output format.
uint64_t OutputBytes(double seconds, OutputFormat out) {
    const double frames = std::ceil(seconds * out.rate);
    return static_cast<uint64_t>(frames) * static_cast<uint64_t>(out.channels) * 2;
}

std::string Megabytes(uint64_t bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

std::optional<WaveSamples> Refuse(std::string* why, std::string reason) {
    if (why)
        *why = std::move(reason);
    return std::nullopt;
}

// SDL's converter from the samples' format to the output's; false when it has none.
bool BuildConverter(SDL_AudioCVT& cvt, const WaveSamples& w, OutputFormat out) {
    return SDL_BuildAudioCVT(&cvt, w.format(), static_cast<Uint8>(w.channels()), w.rate(), AUDIO_S16SYS,
                             static_cast<Uint8>(out.channels), out.rate) >= 0;
}

// The buffer SDL's converter works in: the decoded samples, grown by its largest step.
uint64_t WorkingBytes(const SDL_AudioCVT& cvt, uint64_t decoded) {
    return cvt.needed ? decoded * static_cast<uint64_t>(cvt.len_mult) : decoded;
}

// The most channels SDL's converters take.
constexpr int kMostChannels = 8;

}  // namespace

std::optional<WaveSamples> WaveSamples::Read(std::string_view bytes, OutputFormat out, std::string* why) {
    std::string reason;
    const std::optional<wave::Wave> w = wave::ReadWave(bytes, &reason);
    if (!w)
        return Refuse(why, reason);
    const wave::WaveInfo& info = w->info;
    if (info.rate < kLowestSoundRate || info.rate > kHighestSoundRate)
        return Refuse(why, "its sample rate of " + std::to_string(info.rate) + " Hz lies outside the " +
                               std::to_string(kLowestSoundRate) + " to " + std::to_string(kHighestSoundRate) +
                               " Hz that sound files use");
    const std::optional<Decoding> decoding = DecodingOf(info.encoding, info.bits);
    if (!decoding || info.channels == 0 || info.channels > kMostChannels)
        return Refuse(why, "its encoding (format " + std::to_string(info.encoding) + ", " +
                               std::to_string(info.bits) + " bits, " + std::to_string(info.channels) +
                               " channels) cannot be played");
    const int frameBytes = info.channels * info.bits / 8;
    if (info.blockAlign != frameBytes)
        return Refuse(why, "its block alignment of " + std::to_string(info.blockAlign) +
                               " bytes does not fit " + std::to_string(info.channels) + " channels of " +
                               std::to_string(info.bits) + " bits");
    WaveSamples s;
    s.encoding_ = info.encoding;
    s.storedBytes_ = info.bits / 8;
    s.format_ = decoding->format;
    s.channels_ = info.channels;
    s.rate_ = static_cast<int>(info.rate);
    s.frames_ = w->data.size() / static_cast<size_t>(frameBytes);
    s.stored_ = w->data.substr(0, s.frames_ * static_cast<size_t>(frameBytes));
    if (s.frames_ == 0)
        return Refuse(why, "it holds no sound");
    const uint64_t decoded = s.DecodedBytes();
    const uint64_t converted = OutputBytes(static_cast<double>(s.frames_) / s.rate_, out);
    SDL_AudioCVT cvt;
    if (!BuildConverter(cvt, s, out))
        return Refuse(why, std::string("it cannot be converted for playing: ") + SDL_GetError());
    if (decoded > kMostSoundBytes || converted > kMostSoundBytes || WorkingBytes(cvt, decoded) > INT_MAX)
        return Refuse(why, "it is too long: its " + Megabytes(s.stored_.size()) + " of sound would take " +
                               Megabytes(std::max(decoded, converted)) + " to play, more than the " +
                               Megabytes(kMostSoundBytes) + " a sound may take");
    return s;
}

size_t WaveSamples::DecodedBytes() const {
    return frames_ * static_cast<size_t>(channels_) * static_cast<size_t>(SDL_AUDIO_BITSIZE(format_) / 8);
}

void WaveSamples::DecodeInto(uint8_t* out) const {
    const auto* in = reinterpret_cast<const uint8_t*>(stored_.data());
    const size_t samples = frames_ * static_cast<size_t>(channels_);
    if (encoding_ == wave::kALaw || encoding_ == wave::kMuLaw) {
        const std::array<int16_t, 256>& table = LawTable(encoding_);
        for (size_t i = 0; i < samples; ++i) {
            const int16_t v = table[in[i]];
            std::memcpy(out + 2 * i, &v, 2);
        }
    } else if (storedBytes_ == 3) {
        // Little-endian 24-bit samples as the top three bytes of 32-bit ones.
        for (size_t i = 0; i < samples; ++i) {
            out[4 * i] = 0;
            std::memcpy(out + 4 * i + 1, in + 3 * i, 3);
        }
    } else {
        std::memcpy(out, in, stored_.size());
    }
}

std::optional<PcmBuffer> WaveSamples::ConvertTo(OutputFormat out) const {
    SDL_AudioCVT cvt;
    if (!BuildConverter(cvt, *this, out))
        return std::nullopt;
    const size_t decoded = DecodedBytes();
    const uint64_t working = WorkingBytes(cvt, decoded);
    if (decoded > kMostSoundBytes || working > INT_MAX)
        return std::nullopt;
    std::unique_ptr<uint8_t, void (*)(void*)> buffer(static_cast<uint8_t*>(SDL_calloc(1, working)), SDL_free);
    if (!buffer)
        return std::nullopt;
    DecodeInto(buffer.get());
    if (!cvt.needed)
        return PcmBuffer(buffer.release(), decoded);
    cvt.buf = buffer.get();
    cvt.len = static_cast<int>(decoded);
    if (SDL_ConvertAudio(&cvt) < 0 || cvt.len_cvt <= 0 ||
        static_cast<uint64_t>(cvt.len_cvt) > kMostSoundBytes)
        return std::nullopt;
    // Keep only the converted samples.
    const auto kept = static_cast<size_t>(cvt.len_cvt);
    if (auto* fitted = static_cast<uint8_t*>(SDL_realloc(buffer.get(), kept))) {
        (void)buffer.release();
        buffer.reset(fitted);
    }
    return PcmBuffer(buffer.release(), kept);
}

}  // namespace audio
