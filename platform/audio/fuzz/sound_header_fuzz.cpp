// Any bytes offered as a wave file: the header is read within them, and a wave the limits accept
// decodes and converts to the mixer's format within what a sound may take.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/sound_limits.h"
#include "platform/wave/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t dataAt = 0;
    if (wave::ReadHeader(bytes, &dataAt) && dataAt > size)
        __builtin_trap();
    const audio::OutputFormat out;
    if (!audio::WaveRefusal(bytes, out).empty())
        return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec spec{};
    Uint8* decoded = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &decoded, &length))
        return 0;
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(decoded, SDL_FreeWAV);
    SDL_AudioCVT cvt;
    if (length > audio::kMostSoundBytes || SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq,
                                                             AUDIO_S16SYS, out.channels, out.rate) < 0)
        __builtin_trap();
    if (cvt.needed) {
        const uint64_t working = uint64_t{length} * static_cast<uint64_t>(cvt.len_mult);
        if (working > INT32_MAX)
            __builtin_trap();
        std::unique_ptr<Uint8[]> buffer(new Uint8[working]);
        SDL_memcpy(buffer.get(), decoded, length);
        cvt.buf = buffer.get();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) == 0 && static_cast<uint64_t>(cvt.len_cvt) > audio::kMostSoundBytes)
            __builtin_trap();
    }
    return 0;
}
