#pragma once
// A recording character host for tests: every call on the host and on its character is written
// to one log, in order, as a line of text ("Load JL /path/XM.acs", "Play Explain",
// "Speak text|wav", "MoveTo 400,250", "Show", "Hide", "Stop", "StopAll", "Unload jl").
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/character/host.h"

namespace agent {

class FakeCharacter : public Character {
public:
    FakeCharacter(std::string name, std::vector<std::string>& log, std::vector<std::string> animations)
        : name_(std::move(name)), log_(log), animations_(std::move(animations)) {}
    void Play(const std::string& animation) override { log_.push_back("Play " + animation); }
    void Speak(const std::string& text, const std::string& wav = {}) override {
        log_.push_back("Speak " + text + "|" + wav);
    }
    void MoveTo(int x, int y) override {
        log_.push_back("MoveTo " + std::to_string(x) + "," + std::to_string(y));
    }
    void Show() override {
        visible_ = true;
        log_.push_back("Show");
    }
    void Hide() override {
        visible_ = false;
        log_.push_back("Hide");
    }
    void Stop() override { log_.push_back("Stop"); }
    void StopAll() override { log_.push_back("StopAll"); }
    bool Visible() const override { return visible_; }
    std::string Name() const override { return name_; }
    int Width() const override { return 128; }
    int Height() const override { return 128; }
    std::vector<std::string> Animations() const override { return animations_; }

private:
    std::string name_;
    std::vector<std::string>& log_;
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
