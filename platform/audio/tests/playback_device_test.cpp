#include "platform/audio/playback_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/audio/testing/disk_audio.h"

namespace audio {
namespace {

std::string TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid()) + ".raw"))
        .string();
}

TEST(SdlPlaybackDevices, ADeviceOpenedByNamePlaysInTheFormatItWasOpenedWith) {
    const std::string file = TempFile("played");
    {
        testing::ScopedDiskAudio disk(file);
        SdlPlaybackDevices devices;
        ASSERT_EQ(devices.Names(), std::vector<std::string>{"System audio output device"});

        // Half a second of an 8-bit ramp at 8 kHz, mono: played byte for byte.
        std::string ramp;
        for (int i = 0; i < 4000; ++i) ramp.push_back(static_cast<char>(i % 251));
        auto device = devices.Open("System audio output device", {8000, 8, 1});
        device->Play(ramp);
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        device.reset();
        const std::string played = disk.Played();
        EXPECT_NE(played.find(ramp), std::string::npos) << played.size() << " bytes played";
        // After it, the silence of unsigned 8-bit sound.
        EXPECT_EQ(played.back(), '\x80');
    }
    std::filesystem::remove(file);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // listing and the closed device left it stopped
}

}  // namespace
}  // namespace audio
