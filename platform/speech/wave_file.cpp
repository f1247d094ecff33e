/*
 * Writes a RIFF wave file in one of the listed PCM formats. Open creates the file and writes a
 * header with a zero data length. AppendPcm16Mono runs 16-bit mono samples through a PcmConverter
 * to the file's rate, width and channel count, then appends the result. Close drains the converter
 * and rewrites the header with the final byte count. Write errors collect in failed_ and surface
 * as SpeechError at the end of AppendPcm16Mono or Close.
 */
#include "platform/speech/wave_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/speech/pcm_converter.h"
#include "platform/speech/speech_engine.h"
#include "platform/wave/wave.h"

namespace speech {

// The code is checked here so that every later method can rely on format_.
WaveFile::WaveFile(int formatCode) : code_(formatCode) {
    auto f = FormatFromCode(formatCode);
    if (!f)
        throw SpeechError("unknown wave format " + std::to_string(formatCode));
    format_ = *f;
}

WaveFile::~WaveFile() {
    try {
        // Catching keeps the exception from leaving the destructor, which would end the program.
        Close();
    } catch (const SpeechError&) {
        // The file is closed; a destructor has no one to tell.
    }
}

void WaveFile::Open(const std::string& path) {
    // Any earlier file and converter are dropped and the counters reset, so each Open starts from
    // an empty state.
    file_.reset();
    converter_.reset();
    dataBytes_ = 0;
    failed_ = false;
    path_ = path;
    // Opened without waiting and kept only when it is a regular file: a FIFO in place of a word's
    // wave file (opening it would wait for a reader for ever) is refused like a file that
    // cannot be made.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    // Both refusal messages begin with "cannot create " and the path.
    if (fd < 0)
        throw SpeechError("cannot create " + path + ": " + std::strerror(errno));
    struct stat st {};
    std::FILE* f = nullptr;
    // Clearing the flags with F_SETFL 0 makes later writes block normally. fdopen hands the
    // descriptor to a FILE that fclose will own, so on any failure the descriptor is closed here
    // by hand.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0 ||
        !(f = ::fdopen(fd, "wb"))) {
        ::close(fd);
        throw SpeechError("cannot create " + path + ": not a regular file");
    }
    file_.reset(f);
    WriteHeader();
}

void WaveFile::WriteHeader() {
    // Built from the current dataBytes_: 0 right after Open, the full count at Close.
    const std::string h =
        wave::PcmHeader(format_.rate, format_.bits, format_.channels, static_cast<uint32_t>(dataBytes_));
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0 ||
        std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size())
        failed_ = true;
    // Returning to the end makes later data follow the samples instead of overwriting the header.
    std::fseek(file_.get(), 0, SEEK_END);
}

void WaveFile::WriteBytes(const std::string& bytes) {
    if (bytes.empty())
        return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        failed_ = true;
    // Counted even when fwrite fell short; failed_ carries the error.
    dataBytes_ += static_cast<int64_t>(bytes.size());
}

void WaveFile::AppendPcm16Mono(const int16_t* samples, size_t count, int rate) {
    if (!file_)
        throw SpeechError("the wave file is not open");
    if (count == 0)
        return;
    // The converter is made on the first append and remade when the input rate changes. The old
    // converter's buffered tail is finished first, so it lands before samples taken at the new
    // rate.
    if (!converter_ || converterRate_ != rate) {
        if (converter_)
            WriteBytes(converter_->Finish());
        // RIFF PCM stores 8-bit samples unsigned and 16-bit samples signed little-endian.
        const SDL_AudioFormat dst = format_.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        converter_ =
            std::make_unique<PcmConverter>(AUDIO_S16SYS, 1, rate, dst, format_.channels, format_.rate);
        converterRate_ = rate;
    }
    converter_->Put(samples, count * sizeof(int16_t));
    WriteBytes(converter_->Take());
    // failed_ may also hold an earlier failure, including one from the header written by Open.
    if (failed_)
        throw SpeechError("cannot write " + path_);
}

void WaveFile::Close() {
    if (!file_)
        return;
    if (converter_) {
        WriteBytes(converter_->Finish());
        converter_.reset();
    }
    // Rewritten after the converter is drained, so the header's size includes the converter's last
    // bytes.
    WriteHeader();
    const bool flushed = std::fflush(file_.get()) == 0;
    file_.reset();
    if (failed_ || !flushed)
        throw SpeechError("cannot write " + path_);
}

}  // namespace speech
