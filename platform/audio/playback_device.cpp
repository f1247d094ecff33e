#include "platform/audio/playback_device.h"

#include <SDL.h>

#include <stdexcept>

namespace audio {
namespace {

// Keeps SDL's audio started for as long as it lives.
class AudioStarted {
public:
    AudioStarted() {
        // The application reads no SDL events: leave SIGINT and SIGTERM to their default handling.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw std::runtime_error(std::string("no audio: ") + SDL_GetError());
    }
    ~AudioStarted() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
    AudioStarted(const AudioStarted&) = delete;
    AudioStarted& operator=(const AudioStarted&) = delete;
};

class SdlPlaybackDevice : public PlaybackDevice {
public:
    SdlPlaybackDevice(const std::string& name, const PcmSpec& spec) {
        SDL_AudioSpec want{};
        want.freq = spec.rate;
        want.format = spec.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(spec.channels);
        // Buffers of about 20 ms: the speech starts, pauses and stops at once, and closing the
        // device waits no longer than that.
        want.samples = 64;
        while (want.samples < spec.rate / 50) want.samples = static_cast<Uint16>(want.samples * 2);
        // No changes allowed: SDL converts this format to the device's own.
        id_ = SDL_OpenAudioDevice(name.c_str(), 0, &want, nullptr, 0);
        if (id_ == 0)
            throw std::runtime_error("cannot open " + name + ": " + SDL_GetError());
        SDL_PauseAudioDevice(id_, 0);
    }
    ~SdlPlaybackDevice() override { SDL_CloseAudioDevice(id_); }
    SdlPlaybackDevice(const SdlPlaybackDevice&) = delete;
    SdlPlaybackDevice& operator=(const SdlPlaybackDevice&) = delete;

    bool Play(std::string_view pcm) override {
        SDL_ClearQueuedAudio(id_);
        if (HasGone())
            return false;
        return pcm.empty() || SDL_QueueAudio(id_, pcm.data(), static_cast<Uint32>(pcm.size())) == 0;
    }
    // SDL stops a device it has lost (it never stops one of ours otherwise: pausing is not
    // stopping); a queue would still take sound that nothing plays.
    bool HasGone() const override { return SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED; }
    void Stop() override { SDL_ClearQueuedAudio(id_); }
    void Pause() override { SDL_PauseAudioDevice(id_, 1); }
    void Resume() override { SDL_PauseAudioDevice(id_, 0); }

private:
    AudioStarted started_;  // first in, last out
    SDL_AudioDeviceID id_ = 0;
};

}  // namespace

std::vector<std::string> SdlPlaybackDevices::Names() {
    std::vector<std::string> names;
    try {
        AudioStarted started;
        const int n = SDL_GetNumAudioDevices(0);
        for (int i = 0; i < n; ++i) {
            if (const char* name = SDL_GetAudioDeviceName(i, 0))
                names.emplace_back(name);
        }
        // The system's default output stands first, whatever its place in the list.
        char* defaultName = nullptr;
        SDL_AudioSpec spec{};
        if (SDL_GetDefaultAudioInfo(&defaultName, &spec, 0) == 0 && defaultName) {
            const std::string name(defaultName);
            SDL_free(defaultName);
            std::erase(names, name);
            names.insert(names.begin(), name);
        }
    } catch (const std::runtime_error&) {
        // No audio at all: no device to list.
    }
    return names;
}

std::unique_ptr<PlaybackDevice> SdlPlaybackDevices::Open(const std::string& name, const PcmSpec& spec) {
    return std::make_unique<SdlPlaybackDevice>(name, spec);
}

std::unique_ptr<PlaybackDevice> NoPlaybackDevices::Open(const std::string& name, const PcmSpec&) {
    throw std::runtime_error("no playback device " + name);
}

}  // namespace audio
