/*
 * Converts PCM audio between sample formats, channel counts and rates through one SDL audio
 * stream. Put feeds input and counts its whole frames, and Take drains whatever SDL has converted
 * while adding to a running byte total. Finish pushes the held-back tail out and trims the output
 * so that the total matches the input's length at the target rate. Finish must come last, because
 * any Take after it would add output beyond the trimmed length. ConvertPcm runs Put, Take and
 * Finish in that order on a single buffer.
 */
#include "platform/speech/pcm_converter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/speech/speech_engine.h"

namespace speech {

PcmConverter::PcmConverter(SDL_AudioFormat srcFormat, int srcChannels, int srcRate, SDL_AudioFormat dstFormat,
                           int dstChannels, int dstRate)
    : stream_(SDL_NewAudioStream(srcFormat, static_cast<Uint8>(srcChannels), srcRate, dstFormat,
                                 static_cast<Uint8>(dstChannels), dstRate)),
      srcFrameBytes_(SDL_AUDIO_BITSIZE(srcFormat) / 8 * srcChannels),
      dstFrameBytes_(SDL_AUDIO_BITSIZE(dstFormat) / 8 * dstChannels),
      srcFormat_(srcFormat),
      srcRate_(srcRate),
      dstRate_(dstRate) {
    if (!stream_)
        throw SpeechError(std::string("cannot convert audio: ") + SDL_GetError());
}

PcmConverter::~PcmConverter() {
    SDL_FreeAudioStream(stream_);
}

void PcmConverter::Put(const void* bytes, size_t count) {
    if (count == 0)
        return;
    // The count is cast to int for SDL, which takes a signed byte count.
    if (SDL_AudioStreamPut(stream_, bytes, static_cast<int>(count)) != 0)
        throw SpeechError(std::string("cannot convert audio: ") + SDL_GetError());
    // Only whole frames are counted; any trailing partial frame adds nothing to the expected
    // length.
    inFrames_ += static_cast<int64_t>(count) / srcFrameBytes_;
}

std::string PcmConverter::Finish() {
    // Multiplying before dividing keeps the precision; for example, 22050 frames at 22050 Hz into
    // 44100 Hz mono 16-bit give 22050*44100/22050*2 = 88200 bytes.
    const int64_t wanted = inFrames_ * dstRate_ / srcRate_ * dstFrameBytes_;
    // Silence pushes the held-back tail through; what it adds is cut off again.
    const char zero = srcFormat_ == AUDIO_U8 ? '\x80' : '\0';
    // The silence is srcRate_/5 frames, a fifth of a second; unsigned 8-bit silence is the
    // midpoint 0x80, not zero.
    std::string silence(static_cast<size_t>(srcRate_ / 5 * srcFrameBytes_), zero);
    SDL_AudioStreamPut(stream_, silence.data(), static_cast<int>(silence.size()));
    SDL_AudioStreamFlush(stream_);
    std::string rest = Take();
    // outBytes_ already counts rest, so subtracting rest's size leaves the bytes handed out before
    // this call; the floor of 0 covers earlier Takes that already passed the wanted length.
    const int64_t keep = std::max<int64_t>(0, wanted - (outBytes_ - static_cast<int64_t>(rest.size())));
    if (static_cast<int64_t>(rest.size()) > keep)
        rest.resize(static_cast<size_t>(keep));
    return rest;
}

std::string PcmConverter::Take() {
    // The buffer is sized to what SDL reports is ready, so a single Get drains it.
    std::string out(static_cast<size_t>(SDL_AudioStreamAvailable(stream_)), '\0');
    if (out.empty())
        return out;
    const int got = SDL_AudioStreamGet(stream_, out.data(), static_cast<int>(out.size()));
    // A Get that fails or returns less shrinks the result, to nothing when the return is not
    // positive.
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    outBytes_ += static_cast<int64_t>(out.size());
    return out;
}

std::string ConvertPcm(const void* bytes, size_t count, SDL_AudioFormat srcFormat, int srcChannels,
                       int srcRate, SDL_AudioFormat dstFormat, int dstChannels, int dstRate) {
    PcmConverter c(srcFormat, srcChannels, srcRate, dstFormat, dstChannels, dstRate);
    c.Put(bytes, count);
    std::string out = c.Take();
    return out + c.Finish();
}

}  // namespace speech
