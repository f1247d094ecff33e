#pragma once
// Sound files are read, checked and decoded here, by this program alone: no library is handed a
// file. A sound file is played only when it is a wave file (read by platform/wave's strict
// reader: one format chunk before one data chunk) whose samples are PCM of 8, 16, 24 or 32 bits,
// 32-bit floats, A-law or mu-law; any other encoding (ADPCM among them) and any other format
// (AIFF, VOC, FLAC, Ogg, MP3, MIDI, tracker modules), whatever the file is named, is refused.
// The samples are decoded from the bytes the file really holds, into a buffer sized from them,
// and converted to the output format with SDL's converter into a buffer sized here.
#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/sound_limits.h"

namespace audio {

// Samples in a buffer from SDL's allocator, which this program sized.
class PcmBuffer {
public:
    PcmBuffer() = default;
    PcmBuffer(uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }

private:
    struct Free {
        void operator()(uint8_t* p) const { SDL_free(p); }
    };
    std::unique_ptr<uint8_t, Free> bytes_;
    size_t size_ = 0;
};

// The samples of a checked wave file, as the file stores them; they view into its bytes.
class WaveSamples {
public:
    // The wave file held in bytes (which must outlive what is returned), judged for playing in
    // out: nullopt, with the reason in why (worded to follow "cannot play <file>: "), when it is
    // no wave file the strict reader takes, its encoding is not one decoded here, its block
    // alignment does not fit its channels and sample size, its sample rate lies outside
    // kLowestSoundRate to kHighestSoundRate, it holds no whole sample frame, or its samples,
    // decoded or converted to out, would take more than kMostSoundBytes (or SDL's converter more
    // than it can address).
    static std::optional<WaveSamples> Read(std::string_view bytes, OutputFormat out,
                                           std::string* why = nullptr);

    // What the samples decode to, as SDL's converters take them.
    SDL_AudioFormat format() const { return format_; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    size_t frames() const { return frames_; }
    size_t DecodedBytes() const;
    // Writes DecodedBytes() bytes of decoded samples to out.
    void DecodeInto(uint8_t* out) const;

    // Decoded and converted to signed 16-bit samples at out's rate and channels, exactly as
    // SDL_mixer's own loader converts a wave (SDL_AudioCVT). nullopt when SDL cannot convert.
    std::optional<PcmBuffer> ConvertTo(OutputFormat out) const;

private:
    WaveSamples() = default;
    std::string_view stored_;  // whole frames only
    uint16_t encoding_ = 0;
    int storedBytes_ = 0;  // of one sample in the file
    SDL_AudioFormat format_ = 0;
    int channels_ = 0;
    int rate_ = 0;
    size_t frames_ = 0;
};

}  // namespace audio
