// Any bytes offered as a sound file: the wave reader keeps within them and reads the format the
// header-only reader reads, and a wave it accepts decodes and converts to the mixer's format
// within what a sound may take.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/audio/sound_limits.h"
#include "platform/audio/wave_samples.h"
#include "platform/wave/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<wave::Wave> w = wave::ReadWave(bytes)) {
        if (w->data.data() < bytes.data() || w->data.data() + w->data.size() > bytes.data() + bytes.size())
            __builtin_trap();
        std::istringstream in{std::string(bytes)};
        const std::optional<wave::WaveInfo> header = wave::ReadHeader(in);
        if (!header || header->encoding != w->info.encoding || header->rate != w->info.rate ||
            header->channels != w->info.channels || header->bits != w->info.bits ||
            header->dataBytes != w->info.dataBytes)
            __builtin_trap();
    }
    const audio::OutputFormat out;
    const std::optional<audio::WaveSamples> samples = audio::WaveSamples::Read(bytes, out);
    if (!samples)
        return 0;
    if (samples->DecodedBytes() > audio::kMostSoundBytes)
        __builtin_trap();
    const std::optional<audio::PcmBuffer> pcm = samples->ConvertTo(out);
    if (pcm && pcm->size() > audio::kMostSoundBytes)
        __builtin_trap();
    return 0;
}
