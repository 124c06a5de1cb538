// Time: game time of the frame loop. Written by the World at the start of each frame (main
// thread); components only read it. Scaled time stops when `time_scale` is 0.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float delta_time = 0;           // scaled seconds since the previous frame
    float unscaled_delta_time = 0;  // real frame step
    double time = 0;                // scaled seconds since the run started
    double unscaled_time = 0;       // unscaled seconds since the run started
    double realtime_since_startup = 0;
    float time_scale = 1;
    float fixed_delta_time = 0.02f;  // physics step
    std::int64_t frame_count = 0;
};

}  // namespace engine
