#pragma once
// Speech goes to the mixer a piece at a time, each piece a sound of its own that the mixer plays
// straight after the one before: so that no more than a couple of pieces are held converted, and
// making one (a few milliseconds) never holds the window up. Each piece is converted, to the
// chosen wave format and then to the mixer's, together with some of the samples either side of
// it, and cut out of the middle of what that makes: so the pieces, one after the other, are
// sample for sample what converting the speech whole, from where it starts playing, would make,
// with nothing skipped, repeated or changed where they meet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/speech/wave_format.h"

namespace audio {
class Mixer;
class Sound;
}  // namespace audio

namespace speech {

// About how long a piece plays.
inline constexpr int kPieceSeconds = 5;

// count of the synthesiser's samples (16-bit mono at rate) as a wave file of the format, for the
// mixer: converted as every sound is (audio::WaveSamples), 8-bit samples rounded from the 16-bit
// ones. "" when they cannot be converted.
std::string SpeechWave(const int16_t* samples, size_t count, int rate, const PcmFormat& format);

class MixerPieces {
public:
    // The synthesiser's samples (16-bit mono at rate), which must outlive it, from sample from on,
    // played in format through the mixer (which it opens).
    MixerPieces(audio::Mixer& mixer, const std::vector<int16_t>& samples, int rate, int64_t from,
                const PcmFormat& format);

    // The next piece; nullptr when every piece has been made, or the mixer cannot have one.
    std::unique_ptr<audio::Sound> Next();
    bool Done() const { return next_ >= static_cast<int64_t>(samples_.size()); }
    // The synthesiser's samples a piece holds, but the last: a whole number of steps.
    int64_t PieceSamples() const { return piece_; }

private:
    audio::Mixer& mixer_;
    const std::vector<int16_t>& samples_;
    int rate_;
    int64_t from_;
    PcmFormat format_;
    // Where each piece starts, counted from from_, is a whole number of steps: the conversions
    // place their samples there as a conversion from from_ places them.
    int64_t step_ = 1;
    int64_t piece_ = 0;
    int64_t margin_ = 0;  // converted either side of a piece
    int64_t next_;        // where the next piece starts
};

}  // namespace speech
