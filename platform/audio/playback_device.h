#pragma once
// The system's playback devices by name, and one of them opened beside the mixer's for a stream
// of PCM in a format the caller chooses (the speech window's chosen output and format). The
// device converts the stream to what the sound card plays. Everything else keeps playing through
// the mixer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// PCM as it is handed to a device: samples per second, 8 (unsigned) or 16 (signed,
// little-endian) bits, and one or two interleaved channels.
struct PcmSpec {
    int rate = 22050;
    int bits = 16;
    int channels = 1;
    bool operator==(const PcmSpec&) const = default;
};

// One opened device; closed when it goes.
class PlaybackDevice {
public:
    virtual ~PlaybackDevice() = default;
    // Drops what still waits to be played and plays pcm, in the format the device was opened with.
    // False when the device would not take it (it has gone): nothing plays.
    virtual bool Play(std::string_view pcm) = 0;
    // Whether the device has gone since it was opened (unplugged, or its sound server took it
    // away): it plays nothing more.
    virtual bool HasGone() const = 0;
    // Drops what still waits to be played.
    virtual void Stop() = 0;
    // Holds the playing where it is, and lets it go on.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

class PlaybackDevices {
public:
    virtual ~PlaybackDevices() = default;
    // The names of the playback devices, the system's default output first.
    virtual std::vector<std::string> Names() = 0;
    // Opens the named device for PCM in spec. Throws std::runtime_error, with the system's
    // reason, when it cannot.
    virtual std::unique_ptr<PlaybackDevice> Open(const std::string& name, const PcmSpec& spec) = 0;
};

// SDL's playback devices. Listing starts and stops SDL's audio when nothing else has it started;
// an opened device keeps it started while it lives.
class SdlPlaybackDevices : public PlaybackDevices {
public:
    std::vector<std::string> Names() override;
    std::unique_ptr<PlaybackDevice> Open(const std::string& name, const PcmSpec& spec) override;
};

// A system without playback devices: it lists none and opens none.
class NoPlaybackDevices : public PlaybackDevices {
public:
    std::vector<std::string> Names() override { return {}; }
    std::unique_ptr<PlaybackDevice> Open(const std::string& name, const PcmSpec& spec) override;
};

}  // namespace audio
