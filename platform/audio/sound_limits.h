#pragma once
// What one sound may take. A sound file is read whole and its samples are held whole in memory,
// converted to the output format, so each is bounded by what the program's sounds need: a sound
// effect lasts a second or two, so does a spoken word, and the speech window plays a spoken
// sentence or a short passage from a wave file. A minute covers each of them many times over and
// takes 10 MB once converted to the mixer's format (44.1 kHz stereo); a longer wave is music or a
// recording, which the program does not play. Every sound is judged from the samples its file
// really holds before anything is decoded (platform/audio/wave_samples.h), and converted a piece
// at a time, so that converting it takes the file, the result and one piece of fixed size.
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

// The longest sound played: a minute.
inline constexpr int kLongestSoundSeconds = 60;

// The largest sound file read: 16 MiB, which holds a minute of 48 kHz 16-bit stereo (11.5 MB)
// or of 44.1 kHz 24-bit stereo (15.9 MB), and is read in a few milliseconds. A minute of the
// richest wave read (192 kHz, eight channels of 32 bits) would take 368 MB; such a file is
// refused from its size before anything is read.
inline constexpr uint64_t kMostSoundFileBytes = uint64_t{16} << 20;

}  // namespace audio
