#pragma once
// What one sound may take. A sound is held whole in memory, decoded and converted to the output
// format, so its size there follows from its length and the output's rate: a long file, or one at
// a sample rate no sound file uses (converting 1 Hz to 44.1 kHz makes it 176,400 times longer),
// would take more memory than the machine has. Every sound is judged from the samples its file
// really holds before anything is decoded (platform/audio/wave_samples.h).
#include <cstdint>

namespace audio {

// The format sounds are played in: signed 16-bit samples at rate, channels interleaved.
struct OutputFormat {
    int rate = 44100;
    int channels = 2;
};

// The sample rates sound files really use.
inline constexpr int kLowestSoundRate = 4000;
inline constexpr int kHighestSoundRate = 192000;

// The most one sound may take, as its file, its decoded samples or its samples converted to the
// output format: 128 MiB, over twelve minutes of CD-quality stereo (the battle's longest carried
// sound lasts under a second, a spoken word a second or two).
inline constexpr uint64_t kMostSoundBytes = uint64_t{128} << 20;

}  // namespace audio
