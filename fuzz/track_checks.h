// The promises a parsed Track makes to the replay and the location feed, checked by the track
// fuzz targets on whatever their parser reads: every point a valid coordinate with finite
// numbers, lines in file order inside the text. Runs on the fuzzer's thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/location/track/track.h"

inline void check_track(const platform::Track& track, std::string_view text) {
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;
    int previous_line = 0;
    for (const platform::TrackPoint& p : track.points) {
        FUZZ_CHECK(std::isfinite(p.latitude) && p.latitude >= -90 && p.latitude <= 90,
                   "latitude is a valid coordinate");
        FUZZ_CHECK(std::isfinite(p.longitude) && p.longitude >= -180 && p.longitude <= 180,
                   "longitude is a valid coordinate");
        FUZZ_CHECK(std::isfinite(p.altitude), "altitude is finite");
        FUZZ_CHECK(!p.time || std::isfinite(*p.time), "a time stamp is finite");
        FUZZ_CHECK(p.line >= 1 && p.line <= lines, "a point's line lies inside the text");
        FUZZ_CHECK(p.line >= previous_line, "points come in file order");
        previous_line = p.line;
    }
}

// One fuzz input through a track parser, checked.
inline int fuzz_track_parser(platform::Track (*parse)(std::string_view, std::string_view),
                             std::string_view source, const std::uint8_t* data, std::size_t size) {
    static const bool muted = mute_log();
    (void)muted;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_track(parse(text, source), text);
    return 0;
}
