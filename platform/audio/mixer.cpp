#include "platform/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>
#include <stdexcept>
#include <utility>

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

}  // namespace

Sound::Sound(PcmBuffer samples, const Mixer& mixer)
    : samples_(std::move(samples)),
      chunk_(Mix_QuickLoad_RAW(samples_.data(), static_cast<Uint32>(samples_.size()))),
      frequency_(mixer.frequency()),
      channels_(mixer.channels()) {}

Sound::~Sound() {
    // Stops the channels that play it before its samples go.
    if (chunk_)
        Mix_FreeChunk(chunk_);
}

std::unique_ptr<Sound> Sound::FromFile(Mixer& mixer, const std::string& path, uint64_t mostBytes) {
    if (!mixer.Open())
        return nullptr;
    // Read through the file reader, which takes regular files only: a FIFO is never waited on.
    const std::optional<SoundFile> file = SoundFile::Read(path, mixer.Output());
    return file ? Converted(mixer, file->samples(), mostBytes) : nullptr;
}

std::unique_ptr<Sound> Sound::FromBytes(Mixer& mixer, std::string_view bytes) {
    if (!mixer.Open() || bytes.size() > kMostSoundFileBytes)
        return nullptr;
    const std::optional<WaveSamples> samples = WaveSamples::Read(bytes, mixer.Output());
    return samples ? Converted(mixer, *samples, UINT64_MAX) : nullptr;
}

std::unique_ptr<Sound> Sound::Converted(Mixer& mixer, const WaveSamples& samples, uint64_t mostBytes) {
    const OutputFormat out = mixer.Output();
    const uint64_t bytes =
        uint64_t{samples.ConvertedFrames(out.rate)} * static_cast<uint64_t>(out.channels) * 2;
    if (bytes > mostBytes)
        return nullptr;
    std::optional<PcmBuffer> pcm = samples.ConvertTo(out);
    if (!pcm)
        return nullptr;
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
    open_ = true;
    return true;
}

void Mixer::Close() {
    if (!open_)
        return;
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

bool Mixer::Play(int channel, const Sound& sound, int loops) {
    if (!open_ || !sound.chunk())
        return false;
    if (channel >= allocated_)
        allocated_ = Mix_AllocateChannels(channel + 8);
    return Mix_PlayChannel(channel, sound.chunk(), loops) >= 0;
}

void Mixer::Stop(int channel) {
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
