#pragma once
// A scripted speech engine for tests: it records what it is asked, fails where a test tells it
// to, writes a short tone into bound wave files, and delivers events only when Fire() is called.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/speech/speech_engine.h"

namespace speech {

class FakeEngine : public Engine {
public:
    struct SpeakCall {
        std::string text;
        int flags = 0;
        bool toFile = false;
    };

    FakeEngine();

    // The script.
    std::vector<VoiceInfo> voices;
    std::vector<std::string> outputs = {"Fake speakers"};
    std::set<std::string> failing;  // names of operations that throw, e.g. "Speak", "SetAudioOutput"
    // Runs at the start of each Speak, before anything is spoken or fails: a test looks on.
    std::function<void(const SpeakCall&)> beforeSpeak;

    // What happened.
    std::vector<SpeakCall> speakCalls;
    std::vector<std::string> calls;  // "Pause", "Resume", "Skip Sentence 2", "SetVoice 1", ...
    WaveFile* boundFile = nullptr;
    int output = -1;
    int format = 22;
    bool paused = false;

    // Delivers an event now, as the real engine's event loop would.
    void Fire(const Event& e) { Deliver(e); }

    // When set, speaking into a file queues its StartStream and EndStream events, as the real
    // engine leaves them for the event loop; DeliverPending hands them over.
    bool queueFileEvents = false;
    std::vector<Event> pending;
    void DeliverPending() override;

    std::vector<VoiceInfo> GetVoices() const override;
    std::vector<std::string> GetAudioOutputs() const override;
    int Voice() const override { return voice_; }
    void SetVoice(int index) override;
    void SetAudioOutput(int index) override;
    void SetAudioFormat(int code) override;
    int AudioFormat() const override { return format; }
    void SetOutputFile(WaveFile* file) override;
    int Rate() const override { return rate_; }
    void SetRate(int rate) override;
    int Volume() const override { return volume_; }
    void SetVolume(int volume) override;
    long Speak(const std::string& text, int flags) override;
    void Pause() override;
    void Resume() override;
    long Skip(const std::string& type, long count) override;
    bool WaitUntilDone(long timeoutMs) override;
    bool IsBusy() const override { return false; }

private:
    void MaybeFail(const std::string& op) const;
    int voice_ = 0;
    int rate_ = 0;
    int volume_ = 100;
    long streams_ = 0;
};

}  // namespace speech
