#pragma once
// All sound of the application goes through SDL2_mixer, started for audio only. The mixer opens
// on first use; with no audio device it stays closed and every call is a quiet no-op, so the
// application carries on silently.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace audio {

// One loaded sound, converted to the mixer's output format. Freed (and stopped) on destruction.
class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // nullptr when the file cannot be read or decoded, or the mixer is not open.
    static std::unique_ptr<Sound> FromFile(const std::string& path);
    // A whole RIFF wave (or any format SDL_mixer reads) held in memory.
    static std::unique_ptr<Sound> FromBytes(std::string_view bytes);
    // Signed 16-bit samples, interleaved when channels is 2.
    static std::unique_ptr<Sound> FromPcm16(const int16_t* samples, size_t frames, int rate, int channels);

    // Playing time in milliseconds.
    int DurationMs() const;
    Mix_Chunk* chunk() const { return chunk_; }

private:
    explicit Sound(Mix_Chunk* chunk) : chunk_(chunk) {}
    Mix_Chunk* chunk_;
};

class Mixer {
public:
    // The process's mixer: the one the application's root object holds. While none is alive the
    // application is silent, as it is without an audio device.
    static Mixer& Instance();

    // Becomes the process's mixer until it goes, when it closes the device. One at a time: a
    // second while the first lives throws std::logic_error.
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the device if it is not open yet; false when no audio device can be had.
    bool Open();
    bool IsOpen() const { return open_; }
    void Close();

    // Reserves count consecutive channels for one user (the battle's ring, the speech voice, the
    // character) and returns the first; channels are never shared between users.
    int ReserveChannels(int count);

    // Plays the sound on the channel (cutting off what played there). False when silent.
    bool Play(int channel, const Sound& sound, int loops = 0);
    void Stop(int channel);
    void Pause(int channel);
    void Resume(int channel);
    bool IsPlaying(int channel) const;
    // 0 to 128.
    void SetVolume(int channel, int volume);
    // The channel's volume; 0 while the mixer is closed.
    int Volume(int channel) const;

    int frequency() const { return frequency_; }
    int channels() const { return outChannels_; }

private:
    struct Silent {};
    explicit Mixer(Silent) : triedAndFailed_(true) {}

    bool live_ = false;  // the process's mixer, not the silent stand-in
    bool open_ = false;
    bool triedAndFailed_ = false;
    int nextChannel_ = 0;
    int allocated_ = 0;
    int frequency_ = 0;
    int outChannels_ = 0;
};

}  // namespace audio
