#include "platform/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/audio/sound_file.h"
#include "platform/wave/wave.h"

namespace audio {
namespace {

// What the mixer asks of the device.
constexpr OutputFormat kAskedOutput{44100, 2};

// Raw samples as a wave file, so that they are read and converted as sound files are.
std::string WaveBytes(const int16_t* samples, size_t frames, int rate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::string out = wave::PcmHeader(rate, 16, channels, dataBytes);
    out.append(reinterpret_cast<const char*>(samples), dataBytes);
    return out;
}

// The sounds queued on the channels, which the callback SDL_mixer calls when a channel ends
// starts. SDL_mixer calls it with the audio device locked: from its mixing pass, or from a call
// that stops a channel or plays on it. The table's own lock is held only while the table is read
// or changed, never across a call into SDL_mixer, so the two locks are never taken in turn the
// other way round.
class ChannelQueues {
public:
    void Put(int channel, Mix_Chunk* chunk) {
        std::lock_guard lock(mutex_);
        if (static_cast<size_t>(channel) >= waiting_.size()) {
            waiting_.resize(static_cast<size_t>(channel) + 1, nullptr);
            starts_.resize(waiting_.size(), 0);
        }
        waiting_[static_cast<size_t>(channel)] = chunk;
    }
    // The chunk waiting on the channel, taken off it; nullptr when none waits.
    Mix_Chunk* Take(int channel) {
        std::lock_guard lock(mutex_);
        return Has(channel) ? std::exchange(waiting_[static_cast<size_t>(channel)], nullptr) : nullptr;
    }
    void Drop(int channel) { Take(channel); }
    void DropAll() {
        std::lock_guard lock(mutex_);
        std::fill(waiting_.begin(), waiting_.end(), nullptr);
    }
    // Takes the chunk off every channel where it waits.
    void Forget(const Mix_Chunk* chunk) {
        std::lock_guard lock(mutex_);
        std::replace(waiting_.begin(), waiting_.end(), const_cast<Mix_Chunk*>(chunk),
                     static_cast<Mix_Chunk*>(nullptr));
    }
    void CountStart(int channel) {
        std::lock_guard lock(mutex_);
        if (Has(channel))
            ++starts_[static_cast<size_t>(channel)];
    }
    uint64_t Starts(int channel) const {
        std::lock_guard lock(mutex_);
        return Has(channel) ? starts_[static_cast<size_t>(channel)] : 0;
    }

private:
    bool Has(int channel) const { return channel >= 0 && static_cast<size_t>(channel) < waiting_.size(); }

    mutable std::mutex mutex_;
    std::vector<Mix_Chunk*> waiting_;  // by channel
    std::vector<uint64_t> starts_;
};

// The process's: SDL_mixer's device and its callback are. Never destroyed, so that a sound freed
// late in the process's exit still finds it.
ChannelQueues& Queues() {
    static ChannelQueues* const queues = new ChannelQueues;
    return *queues;
}

// Starts the chunk queued on the channel, if any, where the one before ended: in the mixing pass,
// SDL_mixer goes on mixing the channel into the same buffer.
void SDLCALL StartQueued(int channel) {
    if (Mix_Chunk* next = Queues().Take(channel); next && Mix_PlayChannel(channel, next, 0) >= 0)
        Queues().CountStart(channel);
}

}  // namespace

Sound::Sound(PcmBuffer samples, const Mixer& mixer)
    : samples_(std::move(samples)),
      chunk_(Mix_QuickLoad_RAW(samples_.data(), static_cast<Uint32>(samples_.size()))),
      frequency_(mixer.frequency()),
      channels_(mixer.channels()) {}

Sound::~Sound() {
    // Never started from a queue after this, and stops the channels that play it, before its
    // samples go.
    if (chunk_) {
        Queues().Forget(chunk_);
        Mix_FreeChunk(chunk_);
    }
}

std::unique_ptr<Sound> Sound::FromFile(Mixer& mixer, const std::string& path, uint64_t mostBytes) {
    if (!mixer.Open())
        return nullptr;
    // Read through the file reader, which takes regular files only: a FIFO is never waited on.
    const std::optional<SoundFile> file = SoundFile::Read(path, mixer.Output());
    return file ? Converted(mixer, file->samples(), mostBytes) : nullptr;
}

std::unique_ptr<Sound> Sound::FromBytes(Mixer& mixer, std::string_view bytes, size_t firstFrame,
                                        size_t frames) {
    if (!mixer.Open() || bytes.size() > kMostSoundFileBytes)
        return nullptr;
    const std::optional<WaveSamples> samples = WaveSamples::Read(bytes, mixer.Output());
    return samples ? Converted(mixer, *samples, UINT64_MAX, firstFrame, frames) : nullptr;
}

std::unique_ptr<Sound> Sound::Converted(Mixer& mixer, const WaveSamples& samples, uint64_t mostBytes,
                                        size_t firstFrame, size_t frames) {
    const OutputFormat out = mixer.Output();
    const size_t converted = samples.ConvertedFrames(out.rate);
    const uint64_t bytes = uint64_t{converted} * static_cast<uint64_t>(out.channels) * 2;
    if (bytes > mostBytes || firstFrame >= converted || frames == 0)
        return nullptr;
    std::optional<PcmBuffer> pcm = samples.ConvertTo(out);
    if (!pcm)
        return nullptr;
    const size_t frameBytes = static_cast<size_t>(out.channels) * 2;
    if (firstFrame > 0 || frames < converted)
        pcm->Keep(firstFrame * frameBytes, std::min(frames, converted - firstFrame) * frameBytes);
    std::unique_ptr<Sound> sound(new Sound(std::move(*pcm), mixer));
    return sound->chunk_ ? std::move(sound) : nullptr;
}

std::unique_ptr<Sound> Sound::FromPcm16(Mixer& mixer, const int16_t* samples, size_t frames, int rate,
                                        int channels) {
    if (frames == 0)
        return nullptr;
    return FromBytes(mixer, WaveBytes(samples, frames, rate, channels));
}

int Sound::DurationMs() const {
    if (!chunk_ || frequency_ == 0)
        return 0;
    const int bytesPerFrame = 2 * channels_;  // the mixer's output is 16-bit
    return static_cast<int>(static_cast<int64_t>(chunk_->alen) * 1000 / (bytesPerFrame * frequency_));
}

namespace {
// The mixer alive now, if any: SDL_mixer's device is the process's, so one mixer has it at a time.
const Mixer* g_live = nullptr;
}  // namespace

Mixer::Mixer() {
    if (g_live)
        throw std::logic_error("a second mixer while the first lives");
    g_live = this;
}

Mixer::~Mixer() {
    Close();
    if (g_live == this)
        g_live = nullptr;
}

OutputFormat Mixer::Output() const {
    return open_ ? OutputFormat{frequency_, outChannels_} : kAskedOutput;
}

bool Mixer::Open() {
    if (open_)
        return true;
    if (triedAndFailed_)
        return false;
    // The application reads no SDL events: leave SIGINT and SIGTERM to their default handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        triedAndFailed_ = true;
        return false;
    }
    if (Mix_OpenAudio(kAskedOutput.rate, AUDIO_S16SYS, kAskedOutput.channels, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        triedAndFailed_ = true;
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &outChannels_);
    allocated_ = Mix_AllocateChannels(32);
    Mix_ChannelFinished(StartQueued);
    open_ = true;
    return true;
}

void Mixer::Close() {
    if (!open_)
        return;
    Queues().DropAll();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

int Mixer::ReserveChannels(int count) {
    int first = nextChannel_;
    nextChannel_ += count;
    if (open_ && nextChannel_ > allocated_)
        allocated_ = Mix_AllocateChannels(nextChannel_ + 8);
    return first;
}

bool Mixer::Allocate(int channel) {
    if (channel >= allocated_)
        allocated_ = Mix_AllocateChannels(channel + 8);
    return channel >= 0 && channel < allocated_;
}

bool Mixer::Play(int channel, const Sound& sound, int loops) {
    if (!open_ || !sound.chunk() || !Allocate(channel))
        return false;
    // Playing on a channel ends what played there, which would start what waited.
    Queues().Drop(channel);
    return Mix_PlayChannel(channel, sound.chunk(), loops) >= 0;
}

bool Mixer::Queue(int channel, const Sound& sound) {
    if (!open_ || !sound.chunk() || !Allocate(channel))
        return false;
    Queues().Put(channel, sound.chunk());
    if (Mix_Playing(channel))
        return true;  // started when what plays ends (or started already, if that was now)
    // Nothing plays there to end: it starts now, unless it has just started and ended.
    Mix_Chunk* now = Queues().Take(channel);
    if (!now)
        return true;
    if (Mix_PlayChannel(channel, now, 0) < 0)
        return false;
    Queues().CountStart(channel);
    return true;
}

uint64_t Mixer::QueuedStarts(int channel) const {
    return Queues().Starts(channel);
}

void Mixer::Stop(int channel) {
    Queues().Drop(channel);
    if (open_ && channel < allocated_)
        Mix_HaltChannel(channel);
}

void Mixer::Pause(int channel) {
    if (open_ && channel < allocated_)
        Mix_Pause(channel);
}

void Mixer::Resume(int channel) {
    if (open_ && channel < allocated_)
        Mix_Resume(channel);
}

bool Mixer::IsPlaying(int channel) const {
    return open_ && channel < allocated_ && Mix_Playing(channel) != 0;
}

void Mixer::SetVolume(int channel, int volume) {
    if (open_ && channel < allocated_)
        Mix_Volume(channel, volume);
}

int Mixer::Volume(int channel) const {
    return open_ && channel < allocated_ ? Mix_Volume(channel, -1) : 0;
}

}  // namespace audio
