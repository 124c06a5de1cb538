#include "platform/location/track/track_replay.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "engine/log.h"

namespace platform {
namespace {

// Game time can land a hair short of a whole second after many float frame steps.
constexpr double kDueSlack = 1e-6;

// The offset at which each stamped point plays when its stamp is the newest so far: its distance
// in recorded time from the first stamped point, which plays after one second per unstamped point
// before it. Empty for an unstamped point and for one stamped earlier than a point before it.
std::vector<std::optional<double>> recorded_offsets(const Track& track) {
    std::vector<std::optional<double>> recorded(track.points.size());
    std::optional<double> first_stamp;
    double first_offset = 0.0;
    std::optional<double> newest;
    for (std::size_t i = 0; i < track.points.size(); ++i) {
        const std::optional<double>& stamp = track.points[i].time;
        if (!stamp) continue;
        if (!first_stamp) {
            first_stamp = stamp;
            first_offset = static_cast<double>(i);
        }
        if (newest && *stamp < *newest) continue;
        newest = stamp;
        recorded[i] = first_offset + (*stamp - *first_stamp);
    }
    return recorded;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// A point that cannot keep its recorded time (stamped before a point already played) plays in
// the order it arrived: one second after the point before it, or sooner when the points up to
// the next one with a usable stamp must share a shorter gap, so it never delays that one.
double step_in_arrival_order(const std::vector<std::optional<double>>& recorded, std::size_t index,
                             double previous) {
    for (std::size_t next = index + 1; next < recorded.size(); ++next) {
        if (recorded[next] && *recorded[next] > previous) {
            const double share =
                (*recorded[next] - previous) / static_cast<double>(next - index + 1);
            return std::min(1.0, share);
        }
    }
    return 1.0;
}

std::vector<double> playback_offsets(const Track& track) {
    const std::vector<std::optional<double>> recorded = recorded_offsets(track);
    std::vector<double> offsets;
    offsets.reserve(track.points.size());
    for (std::size_t i = 0; i < track.points.size(); ++i) {
        if (offsets.empty()) {
            offsets.push_back(0.0);
            continue;
        }
        const double previous = offsets.back();
        const TrackPoint& point = track.points[i];
        if (!point.time) {
            offsets.push_back(previous + 1.0);
        } else if (recorded[i] && *recorded[i] > previous) {
            offsets.push_back(*recorded[i]);
        } else {
            const double step = step_in_arrival_order(recorded, i, previous);
            engine::Log::warning("Track " + track.source + " line " + std::to_string(point.line) +
                                 ": time stamp earlier than the points before it, played in "
                                 "order of arrival " +
                                 seconds_text(step) + " s after the point before");
            offsets.push_back(previous + step);
        }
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
