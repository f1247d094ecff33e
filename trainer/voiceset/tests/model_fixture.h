#pragma once
// A speech window model over the fake engine and host.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/speech/testing/fake_engine.h"
#include "trainer/voiceset/testing/fake_voice_set_host.h"
#include "trainer/voiceset/voice_set_model.h"

namespace trainer::testing {

class ModelTest : public ::testing::Test {
public:  // cases of a table reach into the fixture
    // Runs on each engine the model makes, before the model uses it.
    std::function<void(speech::FakeEngine&)> script = [](speech::FakeEngine&) {};
    bool factoryFails = false;
    speech::FakeEngine* fake = nullptr;  // the engine of the current load
    int enginesMade = 0;
    FakeHost host;
    VoiceSetModel model{[this]() -> std::unique_ptr<speech::Engine> {
                            if (factoryFails)
                                throw speech::SpeechError("espeak-ng could not be started");
                            auto e = std::make_unique<speech::FakeEngine>();
                            script(*e);
                            fake = e.get();
                            ++enginesMade;
                            return e;
                        },
                        host};

    // The log's lines without their CR LF.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> out;
        const std::string& t = model.debugText();
        size_t start = 0;
        for (size_t at; (at = t.find("\r\n", start)) != std::string::npos; start = at + 2)
            out.push_back(t.substr(start, at - start));
        return out;
    }
    speech::Event Ev(speech::EventType type, long stream = 1, int64_t pos = 0) {
        speech::Event e;
        e.type = type;
        e.stream = stream;
        e.position = pos;
        return e;
    }
};

}  // namespace trainer::testing
