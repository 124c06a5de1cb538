// TrackReplay: plays a recorded Track back as native location updates (`--track FILE`).
//
// Playback starts at the request: the first point at once, each later one when as much game
// time has passed as the recording shows between them (1 s for a point without a time stamp).
// A point stamped earlier than one already played plays in order of arrival, a short step after
// the point before it, and never moves the points after it off their recorded times. The request's
// minimum interval and distance are honoured on the recording's clock, so the same fixes pass at
// any frame rate. A new request plays the track again from its first point; after the last point
// the position stays where the walk ended.
//
// Main thread only: dispatch() runs between frames and calls the callback directly.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/location/native_location_updates.h"
#include "platform/location/track/track.h"
#include "platform/location/update_filter.h"

namespace platform {

class TrackReplay final : public NativeLocationUpdates {
  public:
    using GameClock = std::function<double()>;  // game seconds now, e.g. World::time().time

    TrackReplay(Track track, GameClock now);

    void request(int min_interval_ms, float min_distance_m, NativeFixCallback callback) override;
    void stop() override;
    void dispatch() override;

    bool finished() const { return next_ >= track_.points.size(); }

  private:
    Track track_;
    std::vector<double> offsets_;  // seconds after the first point at which each point plays
    GameClock now_;
    NativeFixCallback callback_;
    UpdateFilter filter_;
    double started_at_ = 0.0;
    std::size_t next_ = 0;
    bool requested_ = false;
    bool end_announced_ = false;
    int generation_ = 0;  // bumped by request() and stop(), so a callback that calls them ends
                          // the delivery loop it runs in
};

}  // namespace platform
