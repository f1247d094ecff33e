#pragma once
// Reads back a wave file the speech code wrote, for the tests: the header as platform/wave reads
// it, the data that follows, and what the file's own sizes say.
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "platform/testing/temp_folder.h"
#include "platform/wave/wave.h"

namespace speech::testing {

struct WaveInfo : wave::WaveInfo {
    uint32_t riffSize = 0;  // the size the RIFF header gives
    uint32_t dataSize = 0;  // the size the data chunk gives
    std::string data;       // the bytes after the data chunk's header
    size_t fileSize = 0;
};

// nullopt unless the file is a PCM wave with its data chunk right after the 44-byte header, as
// the speech code writes it.
inline std::optional<WaveInfo> ReadWave(const std::string& path) {
    const std::string bytes = platform_testing::ReadBytes(path);
    std::istringstream in(bytes);
    const auto header = wave::ReadHeader(in);
    if (!header || in.tellg() != std::streampos(44))
        return std::nullopt;
    WaveInfo w;
    static_cast<wave::WaveInfo&>(w) = *header;
    std::memcpy(&w.riffSize, bytes.data() + 4, 4);
    w.dataSize = header->dataBytes;
    w.data = bytes.substr(44);
    w.fileSize = bytes.size();
    return w;
}

}  // namespace speech::testing
