#include "platform/audio/wave_samples.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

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

// SDL's converter from the samples' format to the output's; false when it has none.
bool BuildConverter(SDL_AudioCVT& cvt, SDL_AudioFormat format, int channels, int rate, OutputFormat out) {
    return SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                             static_cast<Uint8>(out.channels), out.rate) >= 0;
}

// The most channels SDL's converters take.
constexpr int kMostChannels = 8;

// How a sound is cut into pieces for SDL's converter, so that converting it piece by piece gives
// the very samples that one conversion of the whole gives. SDL's resampler places output frame i
// at input position i * in / out, counted from the start of what it is given, and makes it from
// the input frames around that position; so each piece starts at an input frame where an output
// frame starts, and is given, around it, the input frames its first and last output frames are
// made from. SDL converts the last few samples of what it is given without the vector
// instructions, which round the others; so, where that keeps the step short (kLongestBlockStep),
// the last piece starts after a whole number of those blocks (eight samples out, four frames in)
// as well, and rounds as the whole does. Elsewhere the samples made from the sound's last few
// frames may differ from the whole's by a step of rounding.
struct Pieces {
    size_t step = 1;    // every piece starts at a multiple of it
    size_t before = 0;  // frames given ahead of a piece
    size_t after = 0;   // frames given behind it
    size_t frames = 1;  // of one piece
};

// How far SDL's resampler reaches for the input frames it makes an output frame from, with room
// to spare: it takes five on either side.
constexpr size_t kResamplerReach = 64;
// What one piece may take in SDL's working buffer: a megabyte.
constexpr size_t kPieceBytes = size_t{1} << 20;
// The longest step kept to whole blocks: 16,384 frames. The rates sound files use need 10,240 at
// most (192 kHz to 22,050 Hz mono); a rate sharing few factors with the output's may need
// hundreds of thousands.
constexpr size_t kLongestBlockStep = 16384;

Pieces CutIntoPieces(int inRate, OutputFormat out, size_t workingBytesPerFrame) {
    const auto divisor = static_cast<size_t>(std::gcd(inRate, out.rate));
    const size_t inStep = static_cast<size_t>(inRate) / divisor;
    const size_t outSamples = static_cast<size_t>(out.rate) / divisor * static_cast<size_t>(out.channels);
    const size_t blockStep = std::lcm(inStep * (8 / std::gcd(outSamples, size_t{8})), size_t{4});
    Pieces p;
    p.step = blockStep <= kLongestBlockStep ? blockStep : inStep;
    if (inRate != out.rate) {
        p.before = (kResamplerReach + p.step - 1) / p.step * p.step;
        p.after = kResamplerReach;
    }
    const size_t fit = kPieceBytes / workingBytesPerFrame;
    const size_t room = fit > p.before + p.after ? fit - p.before - p.after : 0;
    p.frames = std::max(size_t{1}, room / p.step) * p.step;
    return p;
}

std::optional<WaveSamples> Refuse(std::string* why, std::string reason) {
    if (why)
        *why = std::move(reason);
    return std::nullopt;
}

}  // namespace

void PcmBuffer::Keep(size_t first, size_t count) {
    std::memmove(bytes_.get(), bytes_.get() + first, count);
    if (void* smaller = SDL_realloc(bytes_.get(), std::max<size_t>(count, 1))) {
        (void)bytes_.release();
        bytes_.reset(static_cast<uint8_t*>(smaller));
    }
    size_ = count;
}

std::string WaveSamples::Refusal(const wave::WaveInfo& info, uint64_t heldBytes, OutputFormat out) {
    if (info.rate < kLowestSoundRate || info.rate > kHighestSoundRate)
        return "its sample rate of " + std::to_string(info.rate) + " Hz lies outside the " +
               std::to_string(kLowestSoundRate) + " to " + std::to_string(kHighestSoundRate) +
               " Hz that sound files use";
    const std::optional<Decoding> decoding = DecodingOf(info.encoding, info.bits);
    if (!decoding || info.channels == 0 || info.channels > kMostChannels)
        return "its encoding (format " + std::to_string(info.encoding) + ", " + std::to_string(info.bits) +
               " bits, " + std::to_string(info.channels) + " channels) cannot be played";
    const int frameBytes = info.channels * info.bits / 8;
    if (info.blockAlign != frameBytes)
        return "its block alignment of " + std::to_string(info.blockAlign) + " bytes does not fit " +
               std::to_string(info.channels) + " channels of " + std::to_string(info.bits) + " bits";
    const uint64_t frames = heldBytes / static_cast<uint64_t>(frameBytes);
    if (frames == 0)
        return "it holds no sound";
    if (frames > uint64_t{kLongestSoundSeconds} * info.rate)
        return "it is too long: it lasts " + std::to_string(frames / info.rate) + " seconds, more than the " +
               std::to_string(kLongestSoundSeconds) + " a sound may last";
    SDL_AudioCVT cvt;
    if (!BuildConverter(cvt, decoding->format, info.channels, static_cast<int>(info.rate), out))
        return std::string("it cannot be converted for playing: ") + SDL_GetError();
    return {};
}

std::optional<WaveSamples> WaveSamples::Read(std::string_view bytes, OutputFormat out, std::string* why) {
    std::string reason;
    const std::optional<wave::Wave> w = wave::ReadWave(bytes, &reason);
    if (!w)
        return Refuse(why, reason);
    const wave::WaveInfo& info = w->info;
    reason = Refusal(info, w->data.size(), out);
    if (!reason.empty())
        return Refuse(why, reason);
    const Decoding decoding = *DecodingOf(info.encoding, info.bits);
    const size_t frameBytes = static_cast<size_t>(info.blockAlign);
    WaveSamples s;
    s.encoding_ = info.encoding;
    s.storedBytes_ = info.bits / 8;
    s.format_ = decoding.format;
    s.channels_ = info.channels;
    s.rate_ = static_cast<int>(info.rate);
    s.frames_ = w->data.size() / frameBytes;
    s.stored_ = w->data.substr(0, s.frames_ * frameBytes);
    return s;
}

int64_t WaveSamples::DurationMs() const {
    return static_cast<int64_t>(frames_) * 1000 / rate_;
}

size_t WaveSamples::DecodedBytes() const {
    return frames_ * static_cast<size_t>(channels_) * static_cast<size_t>(SDL_AUDIO_BITSIZE(format_) / 8);
}

void WaveSamples::DecodeFrames(size_t first, size_t count, uint8_t* out) const {
    const size_t samples = count * static_cast<size_t>(channels_);
    const auto* in = reinterpret_cast<const uint8_t*>(stored_.data()) +
                     first * static_cast<size_t>(channels_) * static_cast<size_t>(storedBytes_);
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
        std::memcpy(out, in, samples * static_cast<size_t>(storedBytes_));
    }
}

size_t WaveSamples::ConvertedFrames(int rate) const {
    if (rate == rate_)
        return frames_;
    return static_cast<size_t>(static_cast<uint64_t>(frames_) * static_cast<uint64_t>(rate) /
                               static_cast<uint64_t>(rate_));
}

bool WaveSamples::ConvertInto(OutputFormat out, int16_t* samples) const {
    SDL_AudioCVT cvt;
    if (!BuildConverter(cvt, format_, channels_, rate_, out))
        return false;
    auto* const into = reinterpret_cast<uint8_t*>(samples);
    if (!cvt.needed) {  // stored as the output plays them
        DecodeFrames(0, frames_, into);
        return true;
    }
    const size_t inFrameBytes = DecodedBytes() / frames_;
    const size_t outFrameBytes = static_cast<size_t>(out.channels) * 2;
    const size_t outFrames = ConvertedFrames(out.rate);
    const Pieces p = CutIntoPieces(rate_, out, inFrameBytes * static_cast<size_t>(cvt.len_mult));
    const size_t workingFrames = p.before + p.frames + p.after;
    std::unique_ptr<uint8_t, void (*)(void*)> working(
        static_cast<uint8_t*>(SDL_malloc(workingFrames * inFrameBytes * static_cast<size_t>(cvt.len_mult))),
        SDL_free);
    if (!working)
        return false;
    // Output frames of count input frames from a multiple of the step.
    auto converted = [&](size_t count) {
        return rate_ == out.rate
                   ? count
                   : static_cast<size_t>(static_cast<uint64_t>(count) * static_cast<uint64_t>(out.rate) /
                                         static_cast<uint64_t>(rate_));
    };
    size_t written = 0;
    for (size_t start = 0; start < frames_; start += p.frames) {
        const size_t from = start - std::min(start, p.before);
        const size_t to = std::min(frames_, start + p.frames + p.after);
        DecodeFrames(from, to - from, working.get());
        cvt.buf = working.get();
        cvt.len = static_cast<int>((to - from) * inFrameBytes);
        if (SDL_ConvertAudio(&cvt) < 0)
            return false;
        const size_t made = static_cast<size_t>(std::max(cvt.len_cvt, 0)) / outFrameBytes;
        const size_t skip = converted(start - from);
        const size_t end = start + p.frames >= frames_ ? outFrames : converted(start + p.frames);
        const size_t kept = std::min(end - written, made > skip ? made - skip : 0);
        std::memcpy(into + written * outFrameBytes, working.get() + skip * outFrameBytes,
                    kept * outFrameBytes);
        std::memset(into + (written + kept) * outFrameBytes, 0, (end - written - kept) * outFrameBytes);
        written = end;
    }
    return true;
}

std::optional<PcmBuffer> WaveSamples::ConvertTo(OutputFormat out) const {
    const size_t bytes = ConvertedFrames(out.rate) * static_cast<size_t>(out.channels) * 2;
    if (bytes == 0)
        return std::nullopt;
    PcmBuffer buffer(static_cast<uint8_t*>(SDL_malloc(bytes)), bytes);
    if (!buffer.data() || !ConvertInto(out, reinterpret_cast<int16_t*>(buffer.data())))
        return std::nullopt;
    return buffer;
}

}  // namespace audio
