/*
 * Tests WaveFile by writing a tone or silence into a temporary directory and reading the file back
 * with testing::ReadWave. The tests check the header fields against the PcmFormat of each code,
 * the data length, 8-bit silence, the refusal of a FIFO, completion by the destructor, and the
 * SpeechError failures. Each test gets a fresh QTemporaryDir from the fixture. Every write goes
 * through Open, then AppendPcm16Mono, then Close or destruction, in that order.
 */
#include "platform/speech/wave_file.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "platform/speech/speech_engine.h"
#include "platform/speech/testing/wave_reader.h"
#include "platform/testing/child_process.h"
#include "platform/testing/fifo.h"

namespace speech {
namespace {

// A 440 Hz sine sampled at 22050 Hz with the given peak, so 22050 samples last one second; the
// amplitude must stay within 32767 to fit an int16_t.
std::vector<int16_t> Tone(size_t count, int amplitude) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 440.0 * double(i) / 22050.0));
    return out;
}

class WaveFileTest : public ::testing::Test {
protected:
    // Joins the name onto the temporary directory, which is removed along with the fixture.
    std::string Path(const char* name) { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(WaveFileTest, EveryFormatGivesAHeaderThatMatchesItsData) {
    const auto tone = Tone(22050, 8000);  // one second
    // One path serves every code, since each Open truncates the file written by the previous pass.
    for (int code = kFirstFormatCode; code <= kLastFormatCode; ++code) {
        SCOPED_TRACE(FormatName(code));
        const auto fmt = *FormatFromCode(code);
        const std::string path = Path("tone.wav");
        {
            WaveFile f(code);
            f.Open(path);
            f.AppendPcm16Mono(tone.data(), tone.size(), 22050);
            f.Close();
        }
        auto w = testing::ReadWave(path);
        ASSERT_TRUE(w);
        // Tag 1 is integer PCM in a RIFF wave header.
        EXPECT_EQ(w->formatTag, 1);
        EXPECT_EQ(w->channels, fmt.channels);
        EXPECT_EQ(w->rate, static_cast<uint32_t>(fmt.rate));
        EXPECT_EQ(w->bits, fmt.bits);
        EXPECT_EQ(w->blockAlign, fmt.BlockAlign());
        EXPECT_EQ(w->byteRate, static_cast<uint32_t>(fmt.BytesPerSecond()));
        EXPECT_EQ(w->dataSize, w->data.size());
        // The RIFF size counts everything after the 8 bytes of the "RIFF" id and the size field
        // itself.
        EXPECT_EQ(w->riffSize, w->fileSize - 8);
        // One second of sound, give or take the resampler's edges.
        EXPECT_NEAR(double(w->data.size()), double(fmt.BytesPerSecond()), fmt.BytesPerSecond() * 0.02);
    }
}

TEST_F(WaveFileTest, EightBitSamplesAreUnsignedAroundTheMiddle) {
    const std::vector<int16_t> silence(4000, 0);
    const std::string path = Path("silence.wav");
    // Silence at 22050 Hz is resampled down to 8 kHz and widened to unsigned bytes.
    WaveFile f(4);  // 8 kHz, 8-bit, mono
    f.Open(path);
    f.AppendPcm16Mono(silence.data(), silence.size(), 22050);
    f.Close();
    auto w = testing::ReadWave(path);
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->data.empty());
    // Unsigned 8-bit samples have their zero level at 0x80.
    for (unsigned char c : w->data) ASSERT_NEAR(c, 0x80, 1);  // the resampler may round to 127
}

// A FIFO in place of the file is refused at once: opening it for writing would wait for a reader
// for ever (in a child process, which an alarm ends should it wait).
TEST_F(WaveFileTest, AFifoInPlaceOfTheFileIsRefusedAtOnce) {
    const std::string fifo = Path("fifo.wav");
    ASSERT_TRUE(platform_testing::MakeFifo(fifo));
    // The first callable arms a five-second alarm so that an open that blocks cannot hang the
    // test. The second callable returns an empty string on success, or a message describing what
    // went wrong.
    const auto result = platform_testing::RunInChild(
        [] {
            ::alarm(5);
            return true;
        },
        [&]() -> std::string {
            try {
                WaveFile f(22);
                f.Open(fifo);
            } catch (const SpeechError& e) {
                // An rfind at position 0 tests for a prefix, so both of Open's refusal messages
                // ("cannot create <path>: ...") pass; any other error text is handed back so the
                // failure shows it.
                return std::string(e.what()).rfind("cannot create " + fifo, 0) == 0 ? "" : e.what();
            }
            return "the FIFO was taken as a wave file";
        });
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "");
}

TEST_F(WaveFileTest, TheDestructorCompletesAFileLeftOpen) {
    const auto tone = Tone(5000, 1000);
    const std::string path = Path("left-open.wav");
    {
        WaveFile f(22);
        f.Open(path);
        f.AppendPcm16Mono(tone.data(), tone.size(), 22050);
    }
    auto w = testing::ReadWave(path);
    ASSERT_TRUE(w);
    // Code 22 is 22050 Hz, 16-bit mono, so no rate change is needed and 5000 samples give 5000 × 2
    // = 10000 bytes; the header's count comes from the Close that the destructor runs.
    EXPECT_EQ(w->dataSize, 10000u);
    EXPECT_EQ(w->data.size(), 10000u);
}

TEST_F(WaveFileTest, FailuresAreReportedAsSpeechErrors) {
    // 3 is one below the first format code.
    EXPECT_THROW(WaveFile(3), SpeechError);
    WaveFile f(22);
    // Open fails because the folder does not exist, leaving the object closed; AppendPcm16Mono
    // then throws because nothing is open, and Close does nothing.
    EXPECT_THROW(f.Open(Path("no-such-folder/x.wav")), SpeechError);
    EXPECT_FALSE(f.IsOpen());
    const int16_t s[2] = {0, 0};
    EXPECT_THROW(f.AppendPcm16Mono(s, 2, 22050), SpeechError);
    EXPECT_NO_THROW(f.Close());
}

}  // namespace
}  // namespace speech
