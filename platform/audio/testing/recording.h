#pragma once
// What a recording of the mixer's output (SDL's disk driver writes one) holds of the sound that
// should have been heard: where the sound begins in it, and every place where what follows in
// the recording is not what follows in the sound: samples skipped or played again, or changed in
// place. Both are signed 16-bit samples, interleaved. The sound must hold no stretch of
// silence, nor repeat itself, over kWindowFrames: a sweeping tone does.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace audio::testing {

struct Break {
    size_t at = 0;  // the frame of the sound where it breaks
    // Frames the recording holds there that are not the sound's next (a gap, or samples played
    // again); negative: frames of the sound skipped there.
    long shift = 0;
    size_t changed = 0;  // frames from there that were heard changed before it went on
    bool operator==(const Break&) const = default;
};

struct Heard {
    bool found = false;  // the sound begins somewhere in the recording
    size_t start = 0;    // the frame of the recording where it begins
    std::vector<Break> breaks;
    size_t frames = 0;  // frames of the sound heard, to its end or to where it was lost
};

// How many frames must match for the sound to be taken up again after a break.
inline constexpr size_t kWindowFrames = 64;
// How many frames after a break may be heard changed before the sound is taken up again.
inline constexpr size_t kMostChangedFrames = 4096;

// A tone sweeping from 100 Hz up to 4 kHz over the seconds, at rate, on channels channels (each
// a little quieter than the one before): no stretch of it repeats.
inline std::vector<int16_t> Sweep(double seconds, int rate, int channels) {
    const auto frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<int16_t> s(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double phase = 2 * M_PI * (100 * t + (4000.0 - 100) / (2 * seconds) * t * t);
        for (int c = 0; c < channels; ++c)
            s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround((12000 - 1000 * c) * std::cos(phase)));
    }
    return s;
}

namespace detail {

inline std::vector<int16_t> Samples(std::string_view bytes) {
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

}  // namespace detail

// Follows the sound through the recording. After a break it looks for the sound again within
// maxShift frames either side and up to kMostChangedFrames frames on (frame by frame at first,
// then in steps); where it cannot find it, the sound is lost there.
inline Heard Follow(std::string_view recorded, std::string_view sound, int channels, long maxShift = 88200) {
    const std::vector<int16_t> rec = detail::Samples(recorded);
    const std::vector<int16_t> exp = detail::Samples(sound);
    const auto n = static_cast<size_t>(channels);
    const long recFrames = static_cast<long>(rec.size() / n);
    const size_t expFrames = exp.size() / n;
    auto silent = [n](const std::vector<int16_t>& s, size_t frame) {
        for (size_t c = 0; c < n; ++c)
            if (s[frame * n + c] != 0)
                return false;
        return true;
    };
    // Frame i of the sound as frame r of the recording.
    auto same = [&](size_t i, long r) {
        return r >= 0 && r < recFrames &&
               std::memcmp(&exp[i * n], &rec[static_cast<size_t>(r) * n], n * sizeof(int16_t)) == 0;
    };
    auto window = [&](size_t i, long r) {
        for (size_t k = 0; k < kWindowFrames && i + k < expFrames; ++k)
            if (!same(i + k, r + static_cast<long>(k)))
                return false;
        return true;
    };
    Heard h;
    size_t first = 0;
    while (first < expFrames && silent(exp, first)) ++first;
    long r0 = 0;
    while (r0 < recFrames && silent(rec, static_cast<size_t>(r0))) ++r0;
    if (first == expFrames || r0 == recFrames || r0 < static_cast<long>(first))
        return h;
    h.found = true;
    h.start = static_cast<size_t>(r0) - first;
    long offset = static_cast<long>(h.start);  // recording frame = sound frame + offset
    size_t i = 0;
    while (i < expFrames) {
        if (same(i, static_cast<long>(i) + offset)) {
            ++i;
            continue;
        }
        bool again = false;
        for (size_t k = 0; k < kMostChangedFrames && !again && i + k < expFrames;
             k += k < kWindowFrames ? 1 : kWindowFrames / 2)
            for (long d = 0; d <= maxShift && !again; ++d)
                for (const long shift : {d, -d}) {
                    if (window(i + k, static_cast<long>(i + k) + offset + shift)) {
                        h.breaks.push_back(Break{i, shift, k});
                        offset += shift;
                        i += k;
                        again = true;
                        break;
                    }
                    if (d == 0)
                        break;
                }
        if (!again) {
            h.frames = i;
            return h;
        }
    }
    h.frames = expFrames;
    return h;
}

// The breaks, one a line, with the time of the sound at which each falls.
inline std::string Describe(const Heard& h, int rate) {
    std::string out;
    for (const Break& b : h.breaks) {
        char line[160];
        std::snprintf(line, sizeof line, "at %.3f s: %ld frames %s, %zu heard changed\n",
                      static_cast<double>(b.at) / rate, std::labs(b.shift),
                      b.shift < 0 ? "skipped" : "too many (a gap, or played again)", b.changed);
        out += line;
    }
    return out;
}

}  // namespace audio::testing
