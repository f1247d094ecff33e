/*
 * A scripted Engine for tests that keeps voice, rate, volume, output and format in public fields a
 * test can set and read. It records each request in calls or speakCalls, and throws for operation
 * names listed in failing. Speak appends a short tone to a bound WaveFile and numbers its streams
 * from 1. When queueFileEvents is set, Speak queues StartStream and EndStream events in pending,
 * and DeliverPending hands them to the sink. Fire delivers any event at once.
 */
#include "platform/speech/testing/fake_engine.h"

#include <algorithm>

#include "platform/speech/wave_file.h"

namespace speech {

// Five voices are listed, and only the fourth is female.
FakeEngine::FakeEngine()
    : voices({{"English (America)", "en-US", false},
              {"English (Britain)", "en-GB", false},
              {"Mike (English male)", "en-US", false},
              {"Mary (English female)", "en-US", true},
              {"Chinese (Mandarin)", "zh-CN", false}}) {}

void FakeEngine::MaybeFail(const std::string& op) const {
    // A name listed in failing makes that operation throw before it changes or records anything.
    // GetAudioOutputs and SetOutputFile never check.
    if (failing.count(op))
        throw SpeechError(op + " failed");
}

std::vector<VoiceInfo> FakeEngine::GetVoices() const {
    MaybeFail("GetVoices");
    return voices;
}

std::vector<std::string> FakeEngine::GetAudioOutputs() const {
    return outputs;
}

void FakeEngine::SetVoice(int index) {
    MaybeFail("SetVoice");
    if (index < 0 || index >= static_cast<int>(voices.size()))
        throw SpeechError("no such voice");
    voice_ = index;
    calls.push_back("SetVoice " + std::to_string(index));
}

void FakeEngine::SetAudioOutput(int index) {
    MaybeFail("SetAudioOutput");
    // An index of -1 is accepted and selects the default output; choosing any output also drops
    // the bound file.
    if (index < -1 || index >= static_cast<int>(outputs.size()))
        throw SpeechError("no such audio output");
    output = index;
    boundFile = nullptr;
    calls.push_back("SetAudioOutput " + std::to_string(index));
}

void FakeEngine::SetAudioFormat(int code) {
    MaybeFail("SetAudioFormat");
    // Any code is stored as given; no range is checked here.
    format = code;
    calls.push_back("SetAudioFormat " + std::to_string(code));
}

void FakeEngine::SetOutputFile(WaveFile* file) {
    boundFile = file;
    calls.push_back(file ? "SetOutputFile" : "SetOutputFile none");
}

void FakeEngine::SetRate(int rate) {
    MaybeFail("SetRate");
    rate_ = std::clamp(rate, -10, 10);
}

void FakeEngine::SetVolume(int volume) {
    MaybeFail("SetVolume");
    volume_ = std::clamp(volume, 0, 100);
}

long FakeEngine::Speak(const std::string& text, int flags) {
    // beforeSpeak runs ahead of the failure check, so it sees calls that then throw, while
    // speakCalls holds only the calls that get past it.
    if (beforeSpeak)
        beforeSpeak({text, flags, boundFile != nullptr});
    MaybeFail("Speak");
    speakCalls.push_back({text, flags, boundFile != nullptr});
    if (boundFile && !text.empty()) {
        // A quarter of a second of a square wave: enough to pass the wave cache's size test.
        std::vector<int16_t> tone(22050 / 4);
        // The wave flips sign every 50 samples, giving a square wave with a 100-sample period;
        // 22050/4 gives 5512 samples.
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 50) % 2 ? 8000 : -8000;
        boundFile->AppendPcm16Mono(tone.data(), tone.size(), 22050);
    }
    // Empty text writes nothing, returns 0 and uses no stream number.
    if (text.empty())
        return 0;
    ++streams_;
    if (boundFile && queueFileEvents) {
        Event start;
        start.type = EventType::StartStream;
        start.stream = streams_;
        Event end = start;
        end.type = EventType::EndStream;
        // EndStream's position is the file's whole data length, so it includes anything written to
        // the file before this call.
        end.position = boundFile->DataBytes();
        pending.push_back(start);
        pending.push_back(end);
    }
    return streams_;
}

void FakeEngine::DeliverPending() {
    std::vector<Event> events;
    // Swapping the queue out first means any events queued while the sink runs go into a fresh
    // pending queue, not into the one being walked.
    events.swap(pending);
    for (const Event& e : events) Deliver(e);
}

void FakeEngine::Pause() {
    MaybeFail("Pause");
    paused = true;
    calls.push_back("Pause");
}

void FakeEngine::Resume() {
    MaybeFail("Resume");
    paused = false;
    calls.push_back("Resume");
}

long FakeEngine::Skip(const std::string& type, long count) {
    MaybeFail("Skip");
    calls.push_back("Skip " + type + " " + std::to_string(count));
    // Every requested count is reported as skipped, whatever the type.
    return count;
}

bool FakeEngine::WaitUntilDone(long timeoutMs) {
    MaybeFail("WaitUntilDone");
    calls.push_back("WaitUntilDone " + std::to_string(timeoutMs));
    // The timeout is only recorded; the wait always reports done.
    return true;
}

}  // namespace speech
