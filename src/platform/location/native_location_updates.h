// NativeLocationUpdates: location updates pushed by the device through a callback, beside the
// polled service. Sources may produce fixes on any thread; they are queued and delivered by
// dispatch(), which the frame loop calls between frames, so the callback always runs on the
// main thread.
#pragma once

#include <functional>
#include <optional>

namespace platform {

struct NativeFix {
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
};

// Runs on the main thread, inside dispatch(). An empty optional means the device has no
// location to give (location off or unavailable).
using NativeFixCallback = std::function<void(std::optional<NativeFix>)>;

class NativeLocationUpdates {
  public:
    virtual ~NativeLocationUpdates() = default;

    // Asks for updates at most every `min_interval_ms` and only after moving `min_distance_m`.
    // A new request replaces the previous one (and its callback).
    virtual void request(int min_interval_ms, float min_distance_m, NativeFixCallback callback) = 0;
    virtual void stop() = 0;  // no callback runs after this returns

    // Delivers the fixes due by now to the callback. Main thread, between frames.
    virtual void dispatch() = 0;
};

}  // namespace platform
