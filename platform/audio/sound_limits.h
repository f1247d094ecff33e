#pragma once
// What one sound may take. A sound is held whole in memory, decoded and converted to the output
// format, so its size there follows from its length and the output's rate: a long file, or one at
// a sample rate no sound file uses (converting 1 Hz to 44.1 kHz makes it 176,400 times longer),
// would take more memory than the machine has, and SDL_mixer's conversion overflows on some.
// Every sound is judged by its header before it is decoded.
#include <cstdint>
#include <string>
#include <string_view>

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

// Why the wave file held in bytes would not be loaded to play in the output format: its encoding
// is not one that can be decoded, its sample rate lies outside kLowestSoundRate to
// kHighestSoundRate, or its samples, decoded or converted, would take more than kMostSoundBytes.
// Empty when it would be loaded. The data counted is what the header claims, however little the
// file holds: room for all of it is made before it is read.
std::string WaveRefusal(std::string_view bytes, OutputFormat out);

// The bytes of samples lasting seconds in the output format.
uint64_t OutputBytes(double seconds, OutputFormat out);

}  // namespace audio
