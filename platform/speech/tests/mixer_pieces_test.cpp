#include "platform/speech/mixer_pieces.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/testing/recording.h"
#include "platform/speech/pcm_converter.h"
#include "platform/testing/test_process.h"
#include "platform/wave/wave.h"

namespace speech {
namespace {

std::string Bytes(const audio::Sound& sound) {
    return std::string(reinterpret_cast<const char*>(sound.chunk()->abuf), sound.chunk()->alen);
}

// Eleven seconds of speech, from its start or from within, in a wave format of each rate (8- and
// 16-bit, mono and stereo among them), cut into pieces: played one after the other, the pieces
// are sample for sample what the mixer makes of the whole speech from there converted to the
// format at once; each piece but the last plays about five seconds.
TEST(MixerPieces, OneAfterTheOtherThePiecesAreTheWholeSpeechConverted) {
    audio::Mixer& mixer = testprocess::Mixer();
    if (!mixer.Open())
        GTEST_SKIP() << "no audio device";
    const int rate = 22050;
    const std::vector<int16_t> speech = audio::testing::Sweep(11.0 + 3.0 / rate, rate, 1);
    const audio::OutputFormat out = mixer.Output();
    const size_t frameBytes = static_cast<size_t>(out.channels) * 2;
    const int codes[] = {4, 11, 13, 18, 22, 24, 31, 33, 39};
    for (const int code : codes)
        for (const int64_t from : {int64_t{0}, int64_t{7}, int64_t{23456}}) {
            SCOPED_TRACE(FormatName(code) + " from " + std::to_string(from));
            const PcmFormat format = *FormatFromCode(code);
            const auto whole = audio::Sound::FromBytes(
                mixer,
                SpeechWave(speech.data() + from, speech.size() - static_cast<size_t>(from), rate, format));
            ASSERT_TRUE(whole);
            MixerPieces pieces(mixer, speech, rate, from, format);
            EXPECT_NEAR(static_cast<double>(pieces.PieceSamples()) / rate, kPieceSeconds, 0.2);
            std::string played;
            std::vector<size_t> frames;
            while (std::unique_ptr<audio::Sound> piece = pieces.Next()) {
                played += Bytes(*piece);
                frames.push_back(piece->chunk()->alen / frameBytes);
            }
            EXPECT_TRUE(pieces.Done());
            const int64_t samples = static_cast<int64_t>(speech.size()) - from;
            EXPECT_EQ(frames.size(),
                      static_cast<size_t>((samples + pieces.PieceSamples() - 1) / pieces.PieceSamples()));
            const auto pieceFrames = static_cast<size_t>(pieces.PieceSamples() * out.rate / rate);
            for (size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i], pieceFrames) << i;
            ASSERT_EQ(played.size(), whole->chunk()->alen);
            const audio::testing::Heard heard = audio::testing::Follow(played, Bytes(*whole), out.channels);
            EXPECT_TRUE(heard.breaks.empty()) << audio::testing::Describe(heard, out.rate);
            EXPECT_TRUE(played == Bytes(*whole));
        }
}

// The speech as the mixer is handed it is the speech in the chosen format, as long as SDL's
// stream makes it, and within two steps of rounding of what the stream makes, up to where the
// stream, fed the end of what it converts in a call of its own, makes it otherwise.
TEST(MixerPieces, TheSpeechIsHandedToTheMixerInTheChosenFormat) {
    const int rate = 22050;
    const std::vector<int16_t> speech = audio::testing::Sweep(1, rate, 1);
    for (int code = kFirstFormatCode; code <= kLastFormatCode; ++code) {
        SCOPED_TRACE(FormatName(code));
        const PcmFormat format = *FormatFromCode(code);
        const std::string wave = SpeechWave(speech.data(), speech.size(), rate, format);
        const std::string sdl =
            ConvertPcm(speech.data(), speech.size() * 2, AUDIO_S16SYS, 1, rate,
                       format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, format.channels, format.rate);
        const std::string header =
            wave::PcmHeader(format.rate, format.bits, format.channels, static_cast<uint32_t>(sdl.size()));
        ASSERT_EQ(wave.size(), header.size() + sdl.size());
        EXPECT_EQ(wave.substr(0, header.size()), header);
        const size_t bytes = static_cast<size_t>(format.bits / 8);
        auto sample = [bytes](const std::string& s, size_t at) {
            const auto* b = reinterpret_cast<const uint8_t*>(s.data() + at);
            return bytes == 1 ? int{b[0]} : int{static_cast<int16_t>(b[0] | b[1] << 8)};
        };
        int most = 0;
        for (size_t i = 0; i < sdl.size() * 9 / 10; i += bytes)
            most = std::max(most, std::abs(sample(wave, header.size() + i) - sample(sdl, i)));
        EXPECT_LE(most, 2);
    }
}

}  // namespace
}  // namespace speech
