#pragma once
// Paces a loop at the display's refresh: each Wait returns one frame interval after the last.
#include <chrono>

namespace display {

class FramePacer {
public:
    // Frames per second; 60 when the rate is unknown (0, negative or absurd).
    explicit FramePacer(double hz = 60.0) { SetRate(hz); }
    void SetRate(double hz);
    double rate() const { return hz_; }
    // Sleeps until the next frame is due. A loop that falls more than a frame behind starts
    // afresh instead of racing to catch up.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    double hz_ = 60.0;
    Clock::duration interval_{};
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace display
