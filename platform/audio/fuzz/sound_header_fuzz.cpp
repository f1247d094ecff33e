// Any bytes offered as a sound file: the wave reader keeps within them and reads the format the
// header-only reader reads; the judgement from the header alone never refuses what the whole
// file's reading takes; and a wave it accepts converts, a piece at a time, to as many samples as
// one conversion of the whole gives (SDL_AudioCVT, as SDL_mixer's own loader converts), each
// within a step of rounding of it (the same, sample for sample, at the rates sound files use:
// the mixer's tests compare those).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_limits.h"
#include "platform/audio/wave_samples.h"
#include "platform/wave/wave.h"

namespace {

// The samples converted in one go, as SDL_mixer converts a whole wave.
std::vector<uint8_t> WholeConversion(const audio::WaveSamples& s, audio::OutputFormat out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, s.format(), static_cast<Uint8>(s.channels()), s.rate(), AUDIO_S16SYS,
                          static_cast<Uint8>(out.channels), out.rate) < 0)
        __builtin_trap();
    std::vector<uint8_t> buffer(s.DecodedBytes() * static_cast<size_t>(cvt.len_mult));
    s.DecodeFrames(0, s.frames(), buffer.data());
    if (!cvt.needed) {
        buffer.resize(s.DecodedBytes());
        return buffer;
    }
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(s.DecodedBytes());
    if (SDL_ConvertAudio(&cvt) < 0)
        __builtin_trap();
    buffer.resize(static_cast<size_t>(cvt.len_cvt));
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<wave::WaveInfo> header;
    if (const std::optional<wave::Wave> w = wave::ReadWave(bytes)) {
        if (w->data.data() < bytes.data() || w->data.data() + w->data.size() > bytes.data() + bytes.size())
            __builtin_trap();
        std::istringstream in{std::string(bytes)};
        header = wave::ReadHeader(in);
        if (!header || header->encoding != w->info.encoding || header->rate != w->info.rate ||
            header->channels != w->info.channels || header->bits != w->info.bits ||
            header->dataBytes != w->info.dataBytes)
            __builtin_trap();
        // What the header alone gives: the data from where it starts to the chunk's or the file's end.
        const auto start = static_cast<uint64_t>(in.tellg());
        const uint64_t held = std::min<uint64_t>(header->dataBytes, size - start);
        if (held != w->data.size())
            __builtin_trap();
    }
    for (const audio::OutputFormat out : {audio::OutputFormat{}, audio::OutputFormat{22050, 1}}) {
        const std::optional<audio::WaveSamples> samples = audio::WaveSamples::Read(bytes, out);
        if (!samples)
            continue;
        if (!audio::WaveSamples::Refusal(*header, samples->frames() * static_cast<size_t>(header->blockAlign),
                                         out)
                 .empty())
            __builtin_trap();
        const size_t outBytes = samples->ConvertedFrames(out.rate) * static_cast<size_t>(out.channels) * 2;
        const std::optional<audio::PcmBuffer> pcm = samples->ConvertTo(out);
        if (outBytes == 0 ? pcm.has_value() : !pcm || pcm->size() != outBytes)
            __builtin_trap();
        // Compared with one conversion of the whole where that stays small.
        if (pcm && samples->DecodedBytes() <= (size_t{1} << 16)) {
            const std::vector<uint8_t> whole = WholeConversion(*samples, out);
            if (whole.size() != pcm->size())
                __builtin_trap();
            for (size_t i = 0; i + 1 < whole.size(); i += 2) {
                int16_t a = 0, b = 0;
                std::memcpy(&a, whole.data() + i, 2);
                std::memcpy(&b, pcm->data() + i, 2);
                if (a - b > 1 || b - a > 1)
                    __builtin_trap();
            }
        }
    }
    return 0;
}
