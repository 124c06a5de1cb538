// FramePacer: holds the window's loop to 60 frames a second of real time. When a frame runs
// late the schedule starts again from now instead of rushing frames to catch up. Also measures
// the real time between frames for real-time play. Main thread.
#pragma once

#include <chrono>

namespace client {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kFrameSeconds = 1.0 / 60;
    static constexpr double kMaxRealTimeStep = 0.1;  // a stall does not jump the game ahead

    // Sleeps until the next frame is due.
    void wait();
    // Seconds since the previous call (the first call answers one frame), at most kMaxRealTimeStep.
    float real_time_step();

  private:
    Clock::time_point next_{};
    Clock::time_point last_{};
};

}  // namespace client
