/*
 * Keeps next_ as the deadline of the coming frame. Wait sleeps until that deadline and then moves
 * it one interval on.
 */
#include "platform/display/frame_pacer.h"

#include <thread>

namespace display {

void FramePacer::SetRate(double hz) {
    // Rates outside 20 to 500 fall back to 60, so 0 gives an interval of about 16.67 ms.
    hz_ = (hz >= 20.0 && hz <= 500.0) ? hz : 60.0;
    interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz_));
}

void FramePacer::Wait() {
    const Clock::time_point now = Clock::now();
    // On the first call, or when the loop is more than an interval late, the schedule restarts
    // from now without sleeping.
    if (!started_ || now > next_ + interval_) {
        started_ = true;
        next_ = now + interval_;
        return;
    }
    std::this_thread::sleep_until(next_);
    next_ += interval_;
}

}  // namespace display
