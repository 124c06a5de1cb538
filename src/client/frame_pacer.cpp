/*
 * Sleeps to a schedule of due times on a steady clock; the step measurement keeps its own time
 * point, so neither method disturbs the other.
 */
#include "client/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace client {

void FramePacer::wait() {
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    auto now = Clock::now();
    // A zero next_ marks the first call. Up to four frames late, about 67 ms, the schedule is kept
    // and caught up by not sleeping; beyond that it restarts.
    if (next_ == Clock::time_point{} || now > next_ + 4 * frame) next_ = now;
    if (next_ > now) std::this_thread::sleep_until(next_);
    next_ += frame;
}

float FramePacer::real_time_step() {
    auto now = Clock::now();
    double seconds = last_ == Clock::time_point{}
                         ? kFrameSeconds
                         : std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return float(std::clamp(seconds, 0.0, kMaxRealTimeStep));
}

}  // namespace client
