#include "platform/audio/sound_file.h"

#include <sys/stat.h>
#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <istream>

#include "platform/files/read_file.h"
#include "platform/wave/wave.h"

namespace audio {
namespace {

std::optional<SoundFile> Refuse(std::string* why, std::string reason) {
    if (why)
        *why = std::move(reason);
    return std::nullopt;
}

// What the header of the file at path finds against playing it in out (WaveSamples::Refusal);
// "" when nothing, or when the header cannot be walked (the whole file's reading then gives the
// reason).
std::string HeaderRefusal(const std::string& path, OutputFormat out) {
    files::ReadResult<int> fd = files::OpenFileToRead(path, kMostSoundFileBytes);
    if (!fd)
        return {};
    struct stat st {};
    const bool sized = ::fstat(*fd, &st) == 0;
    __gnu_cxx::stdio_filebuf<char> file(*fd, std::ios::in);  // closes the descriptor
    std::istream in(&file);
    const std::optional<wave::WaveInfo> info = wave::ReadHeader(in);
    const std::streamoff dataStart = in.tellg();
    if (!sized || !info || dataStart < 0)
        return {};
    const uint64_t left = static_cast<uint64_t>(std::max<std::streamoff>(st.st_size - dataStart, 0));
    return WaveSamples::Refusal(*info, std::min<uint64_t>(info->dataBytes, left), out);
}

}  // namespace

std::optional<SoundFile> SoundFile::Read(const std::string& path, OutputFormat out, std::string* why) {
    if (std::string refusal = HeaderRefusal(path, out); !refusal.empty())
        return Refuse(why, std::move(refusal));
    files::FileBytes read = files::ReadFileBytes(path, kMostSoundFileBytes);
    if (!read)
        return Refuse(why, read.why);
    auto bytes = std::make_unique<const std::string>(std::move(*read));
    const std::optional<WaveSamples> samples = WaveSamples::Read(*bytes, out, why);
    if (!samples)
        return std::nullopt;
    return SoundFile(std::move(bytes), *samples);
}

int64_t PlayingTimeMs(const std::string& path) {
    const std::optional<SoundFile> file = SoundFile::Read(path, OutputFormat{});
    return file ? file->samples().DurationMs() : 0;
}

}  // namespace audio
