#pragma once
// The animated character as the trainer drives it: one loaded character that plays animations,
// speaks a text in a balloon while a wave file plays, moves, shows and hides. Requests are queued
// and never awaited. The host in this folder implements it; tests use a recording fake.
#include <functional>
#include <string>
#include <vector>

namespace agent {

class Character {
public:
    virtual ~Character() = default;
    // Animation names match without regard to case; an unknown name plays nothing.
    virtual void Play(const std::string& animation) = 0;
    // Shows the text in a balloon while the wave file plays (the balloon alone when the file is
    // empty or unreadable).
    virtual void Speak(const std::string& text, const std::string& wavFile = {}) = 0;
    // Screen position of the character's top-left corner, in pixels.
    virtual void MoveTo(int x, int y) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Stop() = 0;
    virtual void StopAll() = 0;
    virtual bool Visible() const = 0;
    virtual std::string Name() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The names of the character's animations, in the order of its file.
    virtual std::vector<std::string> Animations() const { return {}; }
};

}  // namespace agent
