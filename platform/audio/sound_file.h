#pragma once
// A sound file read from disk for playing: judged from its header first, so that a wave too long
// to play, or of a kind never played, costs its header alone; read whole (at most
// kMostSoundFileBytes) only when that passes, and judged again, in full, by WaveSamples::Read.
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/sound_limits.h"
#include "platform/audio/wave_samples.h"

namespace audio {

class SoundFile {
public:
    // The wave file at path, judged for playing in out: nullopt, with the reason in why (worded to
    // follow "cannot play <file>: "), when it cannot be read (missing, no regular file, larger than
    // kMostSoundFileBytes) or WaveSamples refuses it.
    static std::optional<SoundFile> Read(const std::string& path, OutputFormat out,
                                         std::string* why = nullptr);

    const WaveSamples& samples() const { return samples_; }

private:
    SoundFile(std::unique_ptr<const std::string> bytes, WaveSamples samples)
        : bytes_(std::move(bytes)), samples_(samples) {}
    std::unique_ptr<const std::string> bytes_;
    WaveSamples samples_;  // views into *bytes_
};

// How long the wave file at path plays, in milliseconds: from the samples it holds, as the mixer
// would play them; 0 when it would not play.
int64_t PlayingTimeMs(const std::string& path);

}  // namespace audio
