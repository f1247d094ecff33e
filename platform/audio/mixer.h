#pragma once
// All sound of the application goes through SDL2_mixer, started for audio only. The process's
// mixer is the one its root object holds and hands to the parts that play. It opens on first use;
// with no audio device it stays closed and every call is a quiet no-op, so the application carries
// on silently.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/sound_limits.h"
#include "platform/audio/wave_samples.h"

struct Mix_Chunk;

namespace audio {

class Mixer;

// One loaded sound, converted to the output format of the mixer that loads it (which it opens when
// it is not open yet), in a buffer of its own that the mixer plays from. Freed (and stopped) on
// destruction.
class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // nullptr when the mixer cannot open, SoundFile refuses the file (which it judges from its
    // header before reading it) or its samples, converted, would take more than mostBytes.
    static std::unique_ptr<Sound> FromFile(Mixer& mixer, const std::string& path,
                                           uint64_t mostBytes = UINT64_MAX);
    // A whole wave file held in memory: nullptr when the mixer cannot open, the bytes are more
    // than kMostSoundFileBytes, or WaveSamples::Read refuses them for the mixer's output (any
    // file that is not a wave of the encodings it decodes). Given firstFrame or frames, the sound
    // is that part of what the wave makes in the mixer's output format: up to frames of them from
    // firstFrame on (nullptr when none lies there), each as converting the whole wave makes it.
    static std::unique_ptr<Sound> FromBytes(Mixer& mixer, std::string_view bytes, size_t firstFrame = 0,
                                            size_t frames = SIZE_MAX);
    // Signed 16-bit samples, interleaved when channels is 2.
    static std::unique_ptr<Sound> FromPcm16(Mixer& mixer, const int16_t* samples, size_t frames, int rate,
                                            int channels);

    // Playing time in milliseconds.
    int DurationMs() const;
    // What its samples take.
    size_t Bytes() const { return samples_.size(); }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    Sound(PcmBuffer samples, const Mixer& mixer);
    // The samples converted for the mixer's output, of which up to frames from firstFrame on are
    // kept: nullptr when converting them would take more than mostBytes, or fails, or none are
    // kept.
    static std::unique_ptr<Sound> Converted(Mixer& mixer, const WaveSamples& samples, uint64_t mostBytes,
                                            size_t firstFrame = 0, size_t frames = SIZE_MAX);
    PcmBuffer samples_;  // the chunk plays from it: freed after the chunk
    Mix_Chunk* chunk_;
    // The mixer's output format, which the chunk is in.
    int frequency_;
    int channels_;
};

class Mixer {
public:
    // The process's mixer until it goes, when it closes the device. One at a time: a second while
    // the first lives throws std::logic_error.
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

    // Plays the sound on the channel (cutting off what played there, and dropping the sound that
    // waited there). False when silent.
    bool Play(int channel, const Sound& sound, int loops = 0);
    // Plays the sound on the channel the moment what plays there ends, in the same pass of the
    // mixer, so that not a sample comes between them; at once when nothing plays there. One sound
    // waits on a channel: queueing another puts it in the first one's place. Play and Stop drop
    // it, and so does its own end (a sound that goes is never played); Pause and Resume keep it.
    // False when silent.
    bool Queue(int channel, const Sound& sound);
    // How many sounds queued on the channel have started playing, counted over the process's
    // life: read before queueing, it tells when the sound queued has started, by when the one
    // before it has played out and may go.
    uint64_t QueuedStarts(int channel) const;
    // Stops the channel and drops the sound that waited there.
    void Stop(int channel);
    // Pausing a channel holds the sound that waits there until it resumes and plays out.
    void Pause(int channel);
    void Resume(int channel);
    bool IsPlaying(int channel) const;
    // 0 to 128.
    void SetVolume(int channel, int volume);
    // The channel's volume; 0 while the mixer is closed.
    int Volume(int channel) const;

    int frequency() const { return frequency_; }
    int channels() const { return outChannels_; }
    // The format sounds are converted to: the device's while open, else the one it asks for.
    OutputFormat Output() const;

private:
    // Makes room for channels up to channel; false when the mixer cannot have it.
    bool Allocate(int channel);

    bool open_ = false;
    bool triedAndFailed_ = false;
    int nextChannel_ = 0;
    int allocated_ = 0;
    int frequency_ = 0;
    int outChannels_ = 0;
};

}  // namespace audio
