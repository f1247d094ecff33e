#pragma once
// Sound files of the shapes a learner may drop in, made at run time for the tests: wave files of
// any rate, size and length, the long ones sparse (a file of gigabytes takes no disk and reads
// as silence), and a file whose header claims more than it holds. Also the process's peak memory,
// to show what loading them took.
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/wave/wave.h"

namespace audio::testing {

// A PCM wave at rate holding dataBytes of silence (sparse past its header); its data chunk claims
// claimedBytes when that is given, else dataBytes (a claim past 4 GiB is cut to 4 GiB - 1).
inline void WriteWave(const std::string& path, int rate, int bits, int channels, uint64_t dataBytes,
                      uint64_t claimedBytes = 0) {
    const uint64_t claim = claimedBytes ? claimedBytes : dataBytes;
    const std::string header =
        wave::PcmHeader(rate, bits, channels, static_cast<uint32_t>(std::min<uint64_t>(claim, UINT32_MAX)));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << header;
    std::filesystem::resize_file(path, header.size() + dataBytes);
}

// The most memory the process has held so far, in MiB.
inline int64_t PeakMemoryMiB() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

inline constexpr uint64_t kMiB = uint64_t{1} << 20;

}  // namespace audio::testing
