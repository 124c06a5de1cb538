// LocationService: the polled location service. The game starts it, then reads its status and
// last fix whenever it likes; a source that works on a worker thread hands its news over in
// poll(), which the frame loop calls once per frame.
//
// Main thread only. poll() is cheap and never blocks.
#pragma once

#include <string_view>

#include "platform/location/location_fix.h"

namespace platform {

enum class LocationServiceStatus {
    Stopped = 0,       // not started, or stopped
    Initializing = 1,  // started, no usable fix yet (or the fix was lost)
    Running = 2,       // fixes are arriving
    Failed = 3,        // the source cannot be reached
};

std::string_view to_string(LocationServiceStatus status);

class LocationService {
  public:
    virtual ~LocationService() = default;

    // Begins delivering fixes. `desired_accuracy_m` is the accuracy the game wants; the last fix
    // changes only once the position moved `update_distance_m` or more (or the fix crossed the
    // desired accuracy). Starting a started service restarts it with the new figures.
    virtual void start(float desired_accuracy_m, float update_distance_m) = 0;
    virtual void stop() = 0;

    virtual LocationServiceStatus status() const = 0;
    virtual bool is_enabled_by_user() const = 0;  // the player's location switch for the game
    // All zero until the first fix; the last fix stays readable after a stop.
    virtual LocationFix last_fix() const = 0;

    // Takes over what arrived since the last frame (status, fix, log lines). Called by the frame
    // loop at the start of every frame.
    virtual void poll() = 0;
};

}  // namespace platform
