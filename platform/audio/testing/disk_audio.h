#pragma once
// SDL's disk driver in place of a sound card for the length of a test: what a device plays is
// written, in the format it was opened with, to a file. The driver offers one device, "System
// audio output device", which one user at a time may open. SDL's audio must not be started when
// it begins: the driver is chosen as SDL's audio starts.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/testing/temp_folder.h"

namespace audio::testing {

class ScopedDiskAudio {
public:
    explicit ScopedDiskAudio(std::string file) : file_(std::move(file)) {
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0)
            throw std::logic_error("SDL's audio is already started");
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    ~ScopedDiskAudio() {
        if (savedDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    ScopedDiskAudio(const ScopedDiskAudio&) = delete;
    ScopedDiskAudio& operator=(const ScopedDiskAudio&) = delete;

    // Everything the device has played so far.
    std::string Played() const { return platform_testing::ReadBytes(file_); }

    // Waits, for ten seconds at most, until the device has written bytes more to the file: it
    // writes what the mixer mixed some buffers later.
    bool WaitForMore(uint64_t bytes) const {
        std::error_code error;
        const uint64_t from = std::filesystem::file_size(file_, error);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::filesystem::file_size(file_, error) < from + bytes) {
            if (error || std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    std::string file_;
    std::string savedDriver_;
};

}  // namespace audio::testing
