#pragma once
// A RIFF wave file being written in one of the speech window's formats. The header is written
// when the file is opened and completed by Close() (or the destructor), so the file is whole
// as soon as Close() returns.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/speech/wave_format.h"

namespace speech {

class PcmConverter;

class WaveFile {
public:
    // Throws SpeechError for a code outside 4..39.
    explicit WaveFile(int formatCode);
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // Creates or replaces the file; throws SpeechError when it cannot be written.
    void Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }

    // Appends signed 16-bit mono samples taken at rate, converted to the file's format.
    void AppendPcm16Mono(const int16_t* samples, size_t count, int rate);
    // Data bytes written (or about to be written) so far.
    int64_t DataBytes() const { return dataBytes_; }

    // Writes what is pending and the final header, and closes the file. Throws SpeechError when
    // the data cannot be written; the file is closed either way. Does nothing when not open.
    void Close();

    int formatCode() const { return code_; }
    const PcmFormat& format() const { return format_; }
    const std::string& path() const { return path_; }

private:
    void WriteBytes(const std::string& bytes);
    void WriteHeader();

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    int code_;
    PcmFormat format_;
    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<PcmConverter> converter_;
    int converterRate_ = 0;
    int64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace speech
