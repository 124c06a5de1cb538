#include "platform/location/track/track_replay.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log.h"

namespace platform {
namespace {

// Game time can land a hair short of a whole second after many float frame steps.
constexpr double kDueSlack = 1e-6;

std::vector<double> playback_offsets(const Track& track) {
    std::vector<double> offsets;
    offsets.reserve(track.points.size());
    std::optional<double> last_stamp;  // newest recorded time seen
    double last_stamp_offset = 0.0;    // the offset it was played at
    for (const TrackPoint& point : track.points) {
        double offset = 0.0;
        if (!offsets.empty()) {
            const double previous = offsets.back();
            if (point.time && last_stamp) {
                offset = last_stamp_offset + (*point.time - *last_stamp);
                if (offset < previous) {
                    engine::Log::warning("Track " + track.source + " line " +
                                         std::to_string(point.line) +
                                         ": time stamp earlier than the point before, played "
                                         "right after it");
                    offset = previous;
                }
            } else {
                offset = previous + 1.0;
            }
        }
        if (point.time) {
            last_stamp = point.time;
            last_stamp_offset = offset;
        }
        offsets.push_back(offset);
    }
    return offsets;
}

}  // namespace

TrackReplay::TrackReplay(Track track, GameClock now)
    : track_(std::move(track)), offsets_(playback_offsets(track_)), now_(std::move(now)) {
    next_ = track_.points.size();  // nothing plays before a request
}

void TrackReplay::request(int min_interval_ms, float min_distance_m, NativeFixCallback callback) {
    ++generation_;
    callback_ = std::move(callback);
    filter_ = UpdateFilter(UpdateLimits{std::max(0, min_interval_ms) / 1000.0,
                                        std::max(0.0f, min_distance_m), std::nullopt});
    started_at_ = now_();
    next_ = 0;
    requested_ = true;
    end_announced_ = false;
    engine::Log::info("Track " + track_.source + ": replay of " +
                      std::to_string(track_.points.size()) + " points started");
}

void TrackReplay::stop() {
    ++generation_;
    requested_ = false;
    callback_ = nullptr;
}

void TrackReplay::dispatch() {
    if (!requested_) return;
    const int generation = generation_;
    const double elapsed = now_() - started_at_;
    while (next_ < track_.points.size() && offsets_[next_] <= elapsed + kDueSlack) {
        const std::size_t index = next_++;
        const TrackPoint& point = track_.points[index];
        if (!is_valid_coordinate(point.latitude, point.longitude)) {
            engine::Log::warning("Track " + track_.source + " line " + std::to_string(point.line) +
                                 ": dropped a fix with an invalid coordinate (" +
                                 coordinate_text(point.latitude, point.longitude) + ")");
            continue;
        }
        LocationFix fix;
        fix.latitude = point.latitude;
        fix.longitude = point.longitude;
        if (!filter_.accept(fix, offsets_[index])) continue;
        const NativeFixCallback callback = callback_;  // the callback may replace itself
        if (callback) callback(NativeFix{point.latitude, point.longitude});
        if (generation != generation_) return;
    }
    if (finished() && !end_announced_) {
        end_announced_ = true;
        engine::Log::info("Track " + track_.source +
                          ": replay finished, staying at the last point");
    }
}

}  // namespace platform
