/*
 * Runs one character's requests in model time. Each public request is queued, and StartNext starts
 * waiting requests until one needs time; Advance feeds time in steps of at most 10 ms that move
 * the animation, count down speech and balloon, and start the next request when the current one
 * completes. Only one request is current at a time, and anim_ points into the character data that
 * data_ keeps alive.
 */
#include "platform/character/character_model.h"

#include <algorithm>

namespace agent {

CharacterModel::CharacterModel(std::shared_ptr<const AcsCharacter> data, SoundPort& sound)
    : data_(std::move(data)), sound_(sound) {}

// Counts UTF-8 characters by skipping continuation bytes and line breaks, e.g. "你好" is 6 bytes but
// 2 characters: 1200 + 200 = 1400 ms; the 8000 ms cap is reached at 68 characters.
int CharacterModel::TextDurationMs(const std::string& text) {
    int chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80 && c != '\r' && c != '\n')
            ++chars;
    return std::min(8000, 1200 + 100 * chars);
}

void CharacterModel::Play(const std::string& animation) {
    Enqueue({Kind::Play, animation, {}, 0, 0});
}
void CharacterModel::Speak(const std::string& text, const std::string& wavFile) {
    Enqueue({Kind::Speak, text, wavFile, 0, 0});
}
void CharacterModel::MoveTo(int x, int y) {
    Enqueue({Kind::Move, {}, {}, x, y});
}
void CharacterModel::Show() {
    Enqueue({Kind::Show, {}, {}, 0, 0});
}
void CharacterModel::Hide() {
    Enqueue({Kind::Hide, {}, {}, 0, 0});
}

void CharacterModel::Enqueue(Request r) {
    queue_.push_back(std::move(r));
    StartNext();
}

void CharacterModel::StartNext() {
    // Loops so requests that complete at once (MoveTo, an unknown animation) run back to back in
    // this call until one is left running.
    while (!current_ && !queue_.empty()) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        if (Start(*current_))
            Complete();
    }
}

bool CharacterModel::Start(const Request& r) {
    switch (r.kind) {
        case Kind::Play:
            return !StartAnimation(r.text, false);
        case Kind::Speak: {
            balloon_ = r.text;
            balloonLeftMs_ = 0;
            // Without a wave file, or when PlayWave gives a negative length, the time comes from
            // the text; a played file lasts at least 300 ms.
            int ms = r.wav.empty() ? -1 : sound_.PlayWave(r.wav);
            speakLeftMs_ = ms < 0 ? TextDurationMs(r.text) : std::max(ms, 300);
            // Speech never completes at start; the talking loop may be missing, and Tick ends
            // speech by speakLeftMs_ alone.
            StartAnimation(data_->speaking, true);
            return false;
        }
        case Kind::Move:
            x_ = r.x;
            y_ = r.y;
            return true;
        case Kind::Show:
            visible_ = true;
            return !StartAnimation("Show", false);
        case Kind::Hide:
            // Hiding when already invisible, or without a "Hide" animation, completes at once, and
            // Complete clears visible_.
            return !visible_ || !StartAnimation("Hide", false);
    }
    return true;
}

void CharacterModel::Complete() {
    if (current_->kind == Kind::Hide)
        visible_ = false;
    if (current_->kind == Kind::Speak)
        balloonLeftMs_ = kBalloonHoldMs;
    anim_ = nullptr;
    current_.reset();
}

bool CharacterModel::StartAnimation(const std::string& name, bool loop) {
    anim_ = name.empty() ? nullptr : data_->Find(name);
    animLoop_ = loop;
    frame_ = 0;
    frameElapsed_ = 0;
    return anim_ != nullptr;
}

// No animation counts as ended. Example: one-shot frames of 100 and 100 ms with 250 ms elapsed
// pass both frames, clamp to the last and report the end with 50 ms left over.
bool CharacterModel::StepAnimation(int ms) {
    if (!anim_)
        return true;
    frameElapsed_ += ms;
    while (frameElapsed_ >= anim_->frames[frame_].durationMs) {
        frameElapsed_ -= anim_->frames[frame_].durationMs;
        if (++frame_ >= anim_->frames.size()) {
            if (!animLoop_) {
                frame_ = anim_->frames.size() - 1;
                return true;
            }
            frame_ = 0;
        }
    }
    return false;
}

void CharacterModel::Tick(int ms) {
    // The balloon counts down only while no speech is current; Complete set it to kBalloonHoldMs.
    if (!balloon_.empty() && (!current_ || current_->kind != Kind::Speak)) {
        balloonLeftMs_ -= ms;
        if (balloonLeftMs_ <= 0)
            balloon_.clear();
    }
    if (!current_)
        return;
    bool done;
    if (current_->kind == Kind::Speak) {
        StepAnimation(ms);
        speakLeftMs_ -= ms;
        done = speakLeftMs_ <= 0;
    } else {
        done = StepAnimation(ms);
    }
    if (done) {
        Complete();
        StartNext();
    }
}

void CharacterModel::Advance(int ms) {
    while (ms > 0) {
        // Small steps let a request that completes mid-span hand the rest of the time to the next
        // one.
        int step = std::min(ms, 10);
        Tick(step);
        ms -= step;
    }
}

void CharacterModel::Stop() {
    auto isTalk = [](const Request& r) { return r.kind == Kind::Play || r.kind == Kind::Speak; };
    if (current_ && isTalk(*current_)) {
        if (current_->kind == Kind::Speak)
            sound_.StopWave();
        anim_ = nullptr;
        current_.reset();
    }
    std::erase_if(queue_, isTalk);
    balloon_.clear();
    StartNext();
}

void CharacterModel::StopAll() {
    if (current_ && current_->kind == Kind::Speak)
        sound_.StopWave();
    // The current request goes back to the front so its move, show or hide applies in order with
    // those waiting.
    if (current_)
        queue_.push_front(*current_);
    current_.reset();
    for (const Request& r : queue_) {
        if (r.kind == Kind::Move) {
            x_ = r.x;
            y_ = r.y;
        } else if (r.kind == Kind::Show) {
            visible_ = true;
        } else if (r.kind == Kind::Hide) {
            visible_ = false;
        }
    }
    queue_.clear();
    anim_ = nullptr;
    balloon_.clear();
}

// Falls back to "RestPose", then to the first animation's first frame; ParseAcs guarantees an
// animation with a frame.
int CharacterModel::CurrentImage() const {
    if (anim_)
        return anim_->frames[frame_].image;
    const AcsAnimation* rest = data_->Find("RestPose");
    if (!rest)
        rest = &data_->animations.front();
    return rest->frames.front().image;
}

}  // namespace agent
