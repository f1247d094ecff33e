#pragma once
// A character that records every request instead of acting: for tests and the window launcher.
#include <string>
#include <vector>

#include "platform/character/character.h"

namespace fakes {

class RecordingCharacter : public agent::Character {
public:
    struct Request {
        std::string Kind;  // "Play", "Speak", "MoveTo", "Show", "Hide", "Stop", "StopAll"
        std::string Text;  // animation name or spoken text
        std::string Wav;
        int X = 0, Y = 0;
    };

    explicit RecordingCharacter(std::string name = "Merlin") : name_(std::move(name)) {}

    void Play(const std::string& animation) override { Requests.push_back({"Play", animation, {}, 0, 0}); }
    void Speak(const std::string& text, const std::string& wavFile = {}) override {
        Requests.push_back({"Speak", text, wavFile, 0, 0});
    }
    void MoveTo(int x, int y) override { Requests.push_back({"MoveTo", {}, {}, x, y}); }
    void Show() override {
        visible_ = true;
        Requests.push_back({"Show", {}, {}, 0, 0});
    }
    void Hide() override {
        visible_ = false;
        Requests.push_back({"Hide", {}, {}, 0, 0});
    }
    void Stop() override { Requests.push_back({"Stop", {}, {}, 0, 0}); }
    void StopAll() override { Requests.push_back({"StopAll", {}, {}, 0, 0}); }
    bool Visible() const override { return visible_; }
    std::string Name() const override { return name_; }
    int Width() const override { return 128; }
    int Height() const override { return 128; }

    // The requests of one kind, in order.
    std::vector<Request> Of(const std::string& kind) const {
        std::vector<Request> out;
        for (const auto& r : Requests)
            if (r.Kind == kind)
                out.push_back(r);
        return out;
    }

    std::vector<Request> Requests;

private:
    std::string name_;
    bool visible_ = false;
};

}  // namespace fakes
