#pragma once
// Sample-rate, sample-size and channel conversion of PCM audio, over SDL's audio stream.
#include <SDL_audio.h>

#include <cstdint>
#include <string>

namespace speech {

class PcmConverter {
public:
    // Throws SpeechError when SDL cannot convert between the two formats.
    PcmConverter(SDL_AudioFormat srcFormat, int srcChannels, int srcRate, SDL_AudioFormat dstFormat,
                 int dstChannels, int dstRate);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    void Put(const void* bytes, size_t count);
    // The converted bytes available so far.
    std::string Take();
    // Ends the input and returns the rest of the output, so that the whole output is exactly as
    // long as the input (SDL's resampler would otherwise keep its last few milliseconds).
    std::string Finish();

private:
    SDL_AudioStream* stream_;
    int srcFrameBytes_;
    int dstFrameBytes_;
    SDL_AudioFormat srcFormat_;
    int srcRate_;
    int dstRate_;
    int64_t inFrames_ = 0;
    int64_t outBytes_ = 0;
};

// Converts a whole buffer in one go.
std::string ConvertPcm(const void* bytes, size_t count, SDL_AudioFormat srcFormat, int srcChannels,
                       int srcRate, SDL_AudioFormat dstFormat, int dstChannels, int dstRate);

}  // namespace speech
