#pragma once
// Sound files are read, checked and decoded here, by this program alone: no library is handed a
// file. A sound file is played only when it is a wave file (read by platform/wave's strict
// reader: one format chunk before one data chunk) whose samples are PCM of 8, 16, 24 or 32 bits,
// 32-bit floats, A-law or mu-law; any other encoding (ADPCM among them) and any other format
// (AIFF, VOC, FLAC, Ogg, MP3, MIDI, tracker modules), whatever the file is named, is refused.
// The samples are decoded from the bytes the file really holds and converted to the output format
// with SDL's converter a piece at a time, straight into a buffer sized from the frames the file
// holds.
#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/sound_limits.h"

namespace wave {
struct WaveInfo;
}

namespace audio {

// Samples in a buffer from SDL's allocator, which this program sized.
class PcmBuffer {
public:
    PcmBuffer() = default;
    PcmBuffer(uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    // Keeps only count bytes from first (which lie within it), moved to the front; the rest of the
    // buffer is given back.
    void Keep(size_t first, size_t count);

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
    // no wave file the strict reader takes or Refusal finds against it.
    static std::optional<WaveSamples> Read(std::string_view bytes, OutputFormat out,
                                           std::string* why = nullptr);

    // What stops a wave of info's format, whose data chunk holds heldBytes, from being played in
    // out, worded as Read words it; "" when nothing does. Its encoding is not one decoded here,
    // its block alignment does not fit its channels and sample size, its sample rate lies outside
    // kLowestSoundRate to kHighestSoundRate, it holds no whole sample frame, it lasts longer than
    // kLongestSoundSeconds, or SDL cannot convert it to out. A file's header tells all of it, so
    // a file can be judged before its samples are read.
    static std::string Refusal(const wave::WaveInfo& info, uint64_t heldBytes, OutputFormat out);

    // What the samples decode to, as SDL's converters take them.
    SDL_AudioFormat format() const { return format_; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    size_t frames() const { return frames_; }
    // How long they play, in milliseconds.
    int64_t DurationMs() const;
    size_t DecodedBytes() const;
    // Writes the decoded samples of count frames from first (within frames()) to out.
    void DecodeFrames(size_t first, size_t count, uint8_t* out) const;

    // The frames the samples make at rate: as many as SDL's converter makes of them.
    size_t ConvertedFrames(int rate) const;
    // Decoded and converted to signed 16-bit samples at out's rate and channels, exactly as
    // SDL_mixer's own loader converts a wave (SDL_AudioCVT over the whole sound), into samples,
    // which holds ConvertedFrames(out.rate) frames. It converts a piece at a time in a working
    // buffer of about a megabyte (at a sample rate that shares few factors with out's, one of up
    // to two seconds of the sound). False when SDL cannot convert.
    bool ConvertInto(OutputFormat out, int16_t* samples) const;
    // The same into a buffer of their own; nullopt when SDL cannot convert or they make no frame.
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
