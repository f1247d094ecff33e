#pragma once
// The behaviour of one loaded character, without any window: its queue of requests, which frame
// shows, where it stands, whether it is visible and what its balloon says. Time moves only through
// Advance(), so tests drive it step by step; the host's window calls Advance() from a timer.
//
// Requests run one after another in the order they were made:
//   Play     plays the animation's frames once (an unknown name completes at once);
//   Speak    shows the balloon and plays the wave file while the talking loop runs; without a
//            playable wave file the balloon stays for a time that fits the text;
//   MoveTo   places the character;
//   Show     makes it visible and plays its "Show" animation;
//   Hide     plays its "Hide" animation and then makes it invisible.
// Stop drops the animations and speech (the current one and those waiting); StopAll drops every
// request, completing a waiting Show, Hide or MoveTo at once so the character ends where asked.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/character/acs_file.h"
#include "platform/character/sound_port.h"

namespace agent {

class CharacterModel {
public:
    CharacterModel(std::shared_ptr<const AcsCharacter> data, SoundPort& sound);

    void Play(const std::string& animation);
    void Speak(const std::string& text, const std::string& wavFile);
    void MoveTo(int x, int y);
    void Show();
    void Hide();
    void Stop();
    void StopAll();

    // Places the character at once, outside the queue (the learner dragging it).
    void SetPosition(int x, int y) {
        x_ = x;
        y_ = y;
    }

    // Lets ms milliseconds pass.
    void Advance(int ms);

    bool Visible() const { return visible_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    // Index of the image to draw (into data().images), -1 when there is nothing to draw.
    int CurrentImage() const;
    // The balloon's text; empty when no balloon shows.
    const std::string& Balloon() const { return balloon_; }
    // True while requests are running or waiting.
    bool Busy() const { return current_.has_value() || !queue_.empty(); }
    // Name of the animation on screen ("" at rest).
    std::string CurrentAnimation() const { return anim_ ? anim_->name : std::string(); }
    const AcsCharacter& data() const { return *data_; }

    // How long a balloon without sound stays, by the length of its text.
    static int TextDurationMs(const std::string& text);
    // How long a balloon stays after the speech has ended.
    static constexpr int kBalloonHoldMs = 2000;

private:
    enum class Kind { Play, Speak, Move, Show, Hide };
    struct Request {
        Kind kind;
        std::string text;  // animation name or spoken text
        std::string wav;
        int x = 0, y = 0;
    };

    void Enqueue(Request r);
    void StartNext();
    bool Start(const Request& r);  // true when the request is complete at once
    void Complete();
    bool StartAnimation(const std::string& name, bool loop);  // false when there is no such animation
    bool StepAnimation(int ms);                               // true when a one-shot animation has ended
    void Tick(int ms);

    std::shared_ptr<const AcsCharacter> data_;
    SoundPort& sound_;
    std::deque<Request> queue_;
    std::optional<Request> current_;
    bool visible_ = false;
    int x_ = 0, y_ = 0;
    std::string balloon_;
    int balloonLeftMs_ = 0;  // time left for the balloon once the current speech is over
    int speakLeftMs_ = 0;    // time left of the current speech
    const AcsAnimation* anim_ = nullptr;
    bool animLoop_ = false;
    size_t frame_ = 0;
    int frameElapsed_ = 0;
};

}  // namespace agent
