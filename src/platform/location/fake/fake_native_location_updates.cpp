/*
 * Hands manually set fixes to a callback through a queue that dispatch() empties from the front.
 * request() and stop() both advance a generation counter, which is how a dispatch in progress
 * notices that the request it was serving has ended.
 */
#include "platform/location/fake/fake_native_location_updates.h"

#include <utility>

#include "engine/log.h"
#include "platform/location/location_fix.h"

namespace platform {

// Fixes already queued stay in place and go to the new callback.
void FakeNativeLocationUpdates::request(int min_interval_ms, float min_distance_m,
                                        NativeFixCallback callback) {
    ++generation_;
    callback_ = std::move(callback);
    requested_ = true;
    min_interval_ms_ = min_interval_ms;
    min_distance_m_ = min_distance_m;
}

void FakeNativeLocationUpdates::stop() {
    ++generation_;
    requested_ = false;
    callback_ = nullptr;
    queue_.clear();
}

void FakeNativeLocationUpdates::dispatch() {
    const int generation = generation_;
    while (requested_ && !queue_.empty()) {
        const std::optional<NativeFix> fix = queue_.front();
        // Popped before the call, since a callback that calls stop() clears the queue.
        queue_.pop_front();
        const NativeFixCallback callback = callback_;  // the callback may replace itself
        if (callback) callback(fix);
        // After a request() from inside the callback, the fixes left wait for the next dispatch().
        if (generation != generation_) return;
    }
}

void FakeNativeLocationUpdates::set_fix(double latitude, double longitude) {
    if (!is_valid_coordinate(latitude, longitude)) {
        engine::Log::warning("Fake native location: ignored a fix with an invalid coordinate (" +
                             coordinate_text(latitude, longitude) + ")");
        return;
    }
    if (requested_) queue_.push_back(NativeFix{latitude, longitude});
}

void FakeNativeLocationUpdates::set_no_fix() {
    if (requested_) queue_.push_back(std::nullopt);
}

}  // namespace platform
