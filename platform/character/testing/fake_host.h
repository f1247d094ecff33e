#pragma once
// A recording character host for tests. Every request on a character is kept as a Request; a
// character the host loaded also writes each call, with the host's own calls, to the host's one
// log, in order, as a line of text ("Load JL /path/XM.acs", "Play Explain", "Speak text|wav",
// "MoveTo 400,250", "Show", "Hide", "Stop", "StopAll", "Unload jl").
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/character/host.h"

namespace agent {

class FakeCharacter : public Character {
public:
    struct Request {
        std::string Kind;  // "Play", "Speak", "MoveTo", "Show", "Hide", "Stop", "StopAll"
        std::string Text;  // animation name or spoken text
        std::string Wav;
        int X = 0, Y = 0;
    };

    // A character of its own, recording its requests only.
    explicit FakeCharacter(std::string name = "Merlin") : name_(std::move(name)) {}
    // A character that also writes every call to log.
    FakeCharacter(std::string name, std::vector<std::string>& log, std::vector<std::string> animations)
        : name_(std::move(name)), log_(&log), animations_(std::move(animations)) {}

    void Play(const std::string& animation) override {
        Record({"Play", animation, {}, 0, 0}, "Play " + animation);
    }
    void Speak(const std::string& text, const std::string& wav = {}) override {
        Record({"Speak", text, wav, 0, 0}, "Speak " + text + "|" + wav);
    }
    void MoveTo(int x, int y) override {
        Record({"MoveTo", {}, {}, x, y}, "MoveTo " + std::to_string(x) + "," + std::to_string(y));
    }
    void Show() override {
        visible_ = true;
        Record({"Show", {}, {}, 0, 0}, "Show");
    }
    void Hide() override {
        visible_ = false;
        Record({"Hide", {}, {}, 0, 0}, "Hide");
    }
    void Stop() override { Record({"Stop", {}, {}, 0, 0}, "Stop"); }
    void StopAll() override { Record({"StopAll", {}, {}, 0, 0}, "StopAll"); }
    bool Visible() const override { return visible_; }
    std::string Name() const override { return name_; }
    int Width() const override { return 128; }
    int Height() const override { return 128; }
    std::vector<std::string> Animations() const override { return animations_; }

    // The requests of one kind, in order.
    std::vector<Request> Of(const std::string& kind) const;

    std::vector<Request> Requests;

private:
    void Record(Request request, std::string line);

    std::string name_;
    std::vector<std::string>* log_ = nullptr;
    std::vector<std::string> animations_;
    bool visible_ = false;
};

class FakeHost : public Host {
public:
    bool Load(const std::string& id, const std::string& file, std::string* error) override;
    void Unload(const std::string& id) override;
    Character* Find(const std::string& id) override;

    // Raises the host's events as the learner would.
    void Click(int button, int x = 10, int y = 20);
    void Command(const std::string& name);

    std::vector<std::string> log;
    std::set<std::string> broken;  // files whose Load fails
    std::vector<std::string> animations = {"RestPose", "Explain", "Announce", "Suggest", "Read", "Idle1"};
    FakeCharacter* current() { return character_.get(); }

private:
    std::string id_;
    std::unique_ptr<FakeCharacter> character_;
};

}  // namespace agent
